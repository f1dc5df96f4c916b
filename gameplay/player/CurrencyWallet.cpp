/*
 * Checks and carries out payments through the wallet that Get() returns. Pay refuses with a logged
 * error when the resource is null or the amount is not held, and otherwise announces the spending
 * and then has the wallet take it.
 */
#include "gameplay/player/CurrencyWallet.h"

#include "engine/Debug.h"
#include "gameplay/player/CurrencyData.h"

bool CurrencyWallet::HasCurrency(const CurrencyData* _CurrencyData, int32_t _Amount) {
    ICurrencyWallet* wallet = Get();
    // A missing wallet or a null resource counts as not having the amount.
    return wallet && _CurrencyData && wallet->HasCurrency(_CurrencyData, _Amount);
}

bool CurrencyWallet::Pay(const CurrencyData* _CurrencyData, int32_t _Amount, const std::string& _ItemType,
                         const std::string& _ItemId) {
    if (!_CurrencyData) {
        engine::Debug::LogError("[CurrencyWallet] " + _ItemType + " " + _ItemId + " has no paying resource");
        return false;
    }
    if (!HasCurrency(_CurrencyData, _Amount)) {
        engine::Debug::LogError("[CurrencyWallet] " + _ItemType + " " + _ItemId + " cannot be paid: " +
                                std::to_string(_Amount) + " " + _CurrencyData->m_SaveKey + " not carried");
        return false;
    }
    onResourceSpent.Invoke("Soft", _Amount, _ItemType, _ItemId);
    // Get() needs no null check here, since HasCurrency has just returned true, which requires a
    // wallet.
    Get()->SpendCurrency(_CurrencyData, _Amount);
    return true;
}
