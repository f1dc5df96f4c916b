#pragma once

#include <cstdint>
#include <vector>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "framework/Singleton/SingletonMB.h"

class CurrencyData;
class PlayerStack;

// The selling side of the desk: a row per sellable resource of the planet, whose slider
// chooses how many of the carried units to sell (slider 0 sells one, slider 1 all), a
// button selling everything and one selling everything at triple value after a rewarded
// video or for a ticket.
class BagManager : public SingletonMB<BagManager> {
public:
    static constexpr const char* c_RVSellTrigger = "SellEverything";
    static constexpr int32_t c_RVSellMultiplier = 3;

    // Designer-set.
    engine::Ref<CurrencyData> m_MoneyData;
    int32_t m_MinRvSellAmount = 50;

    // Run time.
    std::vector<engine::Ref<CurrencyData>> m_Currencies;
    std::vector<int32_t> m_CurrencySellAmounts;
    std::vector<float> m_CurrencySliderValues;
    bool m_IsRVAvailable = false;
    engine::Vector3 m_FromUIPos;

    // Listens to this stack (the astronaut's), building the rows once it is loaded.
    void Bind(PlayerStack* _Stack);
    void OnCurrencyLoaded();
    void OnCurrencyChanged() { Refresh(); }
    void OnDeskViewOpened();
    void Refresh();
    // The chosen amount of the row from its slider; true when the resource is carried.
    bool RefreshCurrency(int32_t _Index);
    void OnSliderChanged(int32_t _Index, float _Value);
    void OnSellButton(int32_t _Index, engine::Vector3 _FromUIPos);
    void OnSellEverythingButton(engine::Vector3 _FromUIPos);
    void OnRVSellEverythingButton(engine::Vector3 _FromUIPos);
    void OnRVRewardGranted();
    bool CanUseRvSell();
    void OnRVAvailable(bool _Available);
    // Every row hides: nothing sellable is carried.
    bool IsBagEmpty() const { return m_IsBagEmpty; }
    bool HasRows() const { return m_HasRows; }

    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    std::vector<CurrencyData*> Rows() const;
    void PlaySell();

    engine::Ref<PlayerStack> m_Stack;
    bool m_HasRows = false;
    bool m_IsBagEmpty = true;
    engine::Subscription m_Loaded;
    engine::Subscription m_Changed;
    engine::Subscription m_RVAvailability;
};
