#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "gameplay/player/CurrencyData.h"

class Currency;
class HUB;
class HUBCurrencyUI;
class Revivable_HUBWorkerHouse;

// A HUB worker's bag: one resource type up to a capacity set by its house. The amount is
// saved under the house, so a worker keeps its bag across loads. The send routine pours it
// into the HUB step by step while the HUB has room.
class HUB_WorkerStack : public engine::Behaviour {
public:
    static constexpr const char* c_SaveKey = "HUBWorker";
    static constexpr float c_SendPeriod = 0.05f;

    // Designer-set.
    int32_t m_NbCurrencyGivenMax = 4;
    engine::Ref<HUBCurrencyUI> m_CurrencyLine;

    // Run time.
    engine::Ref<CurrencyData> m_CurrencyType;
    int32_t m_CurrencyAmount = 0;
    int32_t m_MaxCapacity = 1;
    bool m_PlayingMood = false;
    engine::Ref<Revivable_HUBWorkerHouse> m_Home;
    engine::Ref<HUB> m_Hub;

    // The bag changed (after saving).
    engine::Event<> onCurrencyChanged;
    // A send routine ended.
    engine::Event<> onCurrencySendDone;

    // Reads the saved amount of the house and shows the resource's icon and count.
    void InitWorkerStack(Revivable_HUBWorkerHouse* _Home, CurrencyData* _Type);
    // One harvested unit: the item plays its collect and is gone.
    void CollectCurrency(Currency* _Item);
    void SpendCurrency(int32_t _Amount);
    void ClearCurrency();
    void SaveStack();
    void SendCurrencyToHub();
    bool IsMaxCapacity() const { return m_CurrencyAmount >= m_MaxCapacity; }
    bool HasCurrency() const { return m_CurrencyAmount > 0; }
    int32_t GetCurrencyCount() const { return m_CurrencyAmount; }
    float GetBagPercent() const;
    void SetMaxCapacity(int32_t _Capacity) { m_MaxCapacity = _Capacity; }
    void ChangeCurrencyLineVisibleState(bool _Visible);
    bool IsSending() const { return m_Sending; }
    // Units per send step for that room left in the HUB and that bag.
    static int32_t SendStep(int32_t _RoomLeft, int32_t _Divisor, int32_t _Bag);

    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine GiveCurrencyCoroutine();
    void RefreshLine();
    bool m_Sending = false;
};
