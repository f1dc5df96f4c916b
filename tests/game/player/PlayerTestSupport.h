#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/CurrencyWallet.h"

namespace playertest {

// A resource made in code, named like its save key.
inline std::unique_ptr<CurrencyData> MakeCurrency(const std::string& _SaveKey, bool _InBag = true) {
    auto data = std::make_unique<CurrencyData>();
    data->SetName(_SaveKey);
    data->m_SaveKey = _SaveKey;
    data->m_IsInBag = _InBag;
    return data;
}

// A carrier of resources with given amounts; installs itself as the wallet while awake.
class TestWallet : public engine::Behaviour, public ICurrencyWallet {
public:
    std::map<const CurrencyData*, int32_t> m_Amounts;
    std::vector<std::tuple<std::string, int32_t>> m_Spent;  // save key, amount

    void Awake() override { CurrencyWallet::Set(this); }
    void OnDestroy() override {
        if (CurrencyWallet::Get() == this) CurrencyWallet::Set(nullptr);
    }
    bool HasCurrency(const CurrencyData* _Data, int32_t _Amount) override { return m_Amounts[_Data] >= _Amount; }
    void SpendCurrency(const CurrencyData* _Data, int32_t _Amount) override {
        m_Amounts[_Data] -= _Amount;
        m_Spent.emplace_back(_Data->m_SaveKey, _Amount);
    }
};

inline TestWallet* CreateWallet() { return engine::GameObject::Create("Wallet")->AddComponent<TestWallet>(); }

}  // namespace playertest
