#pragma once

#include <cstdint>
#include <string>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "gameplay/missions/GoalStep.h"

class BubbleSpot;
class GoalCurrencySpot;

// An asteroid falls onto a marked spot and bursts into a ring of resource items: pick up
// an amount of them. The text shows the items picked and the amount ("%v" twice, or the
// amount only with m_DisplayGoalOnly) and the resource's icon ("%i"); while the bag cannot
// take what is still missing it asks to sell first. The asteroid brings the resources for
// a bubble: once that bubble is inflated the step has nothing left to ask.
class GoalStep_CollectFromAsteroid : public GoalStep_Collect {
public:
    // Designer-set.
    engine::Ref<CurrencyData> m_CurrencyData;
    engine::Ref<GoalCurrencySpot> m_AsteroidSpot;
    engine::Ref<BubbleSpot> m_BubbleSpot;
    int32_t m_Amount = 0;
    bool m_DisplayGoalOnly = false;
    std::string m_SellLocaKey;

    // Run time: the items picked since the asteroid burst (the spot's count).
    int32_t m_AmountPicked = 0;

    CurrencyData* GetCurrencyData() const override { return m_CurrencyData.Get(); }
    int32_t GetAmount() const override { return m_Amount; }

    void Awake() override;
    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

    // Whether the asteroid is still waiting for the desk screen to close.
    bool IsWaitingForDesk() const { return m_Fall.IsRunning(); }

protected:
    engine::Transform* GetTargetTransform() const override;

private:
    bool IsDeskHidden() const;
    engine::Routine FallWhenDeskHidden();
    void RefreshText();
    void OnCurrencyCollected(int32_t _Count);
    void End();
    void Unsubscribe();

    engine::RoutineHandle m_Fall;
    engine::Subscription m_Collected;
    engine::Subscription m_StackChanged;
    engine::Subscription m_ReplayPan;
};
