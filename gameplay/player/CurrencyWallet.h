#pragma once

#include <cstdint>
#include <string>

#include "engine/Event.h"
#include "engine/Ref.h"

class CurrencyData;

// What paying a price asks of whoever carries the player's resources (the astronaut and its
// stack). The carrier installs itself with CurrencyWallet::Set while it exists.
class ICurrencyWallet {
public:
    virtual ~ICurrencyWallet() = default;
    // The carried amount of that resource is at least `_Amount`.
    virtual bool HasCurrency(const CurrencyData* _CurrencyData, int32_t _Amount) = 0;
    // Removes that amount (callers test HasCurrency first).
    virtual void SpendCurrency(const CurrencyData* _CurrencyData, int32_t _Amount) = 0;
};

// The carrier of the player's resources as the progressions reach it, and the analytics of
// what they spend. Without a carrier nothing is carried: HasCurrency is false and a payment
// is refused with an error line.
class CurrencyWallet {
public:
    // A resource spent on an upgrade: (currency kind, amount, item type, item id), raised
    // before the amount is taken; the analytics tracker listens and reports it as a sink.
    static inline engine::Event<const std::string&, int32_t, const std::string&, const std::string&> onResourceSpent;

    // The carrier must be a component (it reads null once destroyed); null removes it.
    static void Set(ICurrencyWallet* _Wallet) { s_Wallet = _Wallet; }
    static ICurrencyWallet* Get() { return s_Wallet.Get(); }

    static bool HasCurrency(const CurrencyData* _CurrencyData, int32_t _Amount);
    // Sends the analytics line, then takes the amount. False (nothing taken) without a
    // carrier or when it does not hold the amount.
    static bool Pay(const CurrencyData* _CurrencyData, int32_t _Amount, const std::string& _ItemType,
                    const std::string& _ItemId);

private:
    static inline engine::Ref<ICurrencyWallet> s_Wallet;
};
