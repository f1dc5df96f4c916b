/*
 * Declares the step that supplies a repairable as target and payer of the shared need lines, and
 * adds its own wait for a revival that takes time.
 */
#pragma once

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "gameplay/missions/GoalStep.h"

class Revivable_Repairable;

// Pay a repairable (bridge, barricade, worker house...) until its need set is validated.
class GoalStep_Repair : public GoalStep_NeedResources {
public:
    // Designer-set.
    engine::Ref<Revivable_Repairable> m_Repairable;

    NeedCurrency* GetNeedCurrency() const override;
    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override;
    bool IsTargetRevived() const override;

private:
    void OnTargetRevived(bool _Revive, bool _Immediate);
    engine::Routine WaitForRevival();
    // Gives WaitUntil a plain member predicate to poll.
    bool IsRepairableRevived() const { return IsTargetRevived(); }
    void End();

    engine::Subscription m_Validated;
    // Set by OnTargetRevived; End stops it if it is still waiting.
    engine::RoutineHandle m_WaitRevival;
};
