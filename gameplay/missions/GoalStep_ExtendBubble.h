#pragma once

#include <cstdint>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "gameplay/missions/GoalStep.h"

class BubbleSpot;

// Pay a bubble: its first inflation (m_InflateUnlock) or up to an inflate level (counted
// from 0 for the first inflation).
class GoalStep_ExtendBubble : public GoalStep_NeedResources {
public:
    // Designer-set.
    engine::Ref<BubbleSpot> m_BubbleSpot;
    bool m_InflateUnlock = true;
    int32_t m_InflateLevel = 0;

    NeedCurrency* GetNeedCurrency() const override;
    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override;
    bool IsTargetRevived() const override;

private:
    bool IsObjectiveMet() const;
    void OnTargetRevived(bool _Revive, bool _Immediate);
    engine::Routine WaitForRevival();
    bool IsBubbleRevived() const { return IsTargetRevived(); }
    void OnInflateBubble(int32_t _Level);
    void End();

    engine::Subscription m_Inflate;
    engine::RoutineHandle m_WaitRevival;
};
