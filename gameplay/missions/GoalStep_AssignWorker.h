#pragma once

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/missions/GoalStep.h"

class Revivable_HUBWorkerHouse;

// Choose what a HUB worker house's worker gathers. A house whose worker already has an
// assignment completes the step at once. No resource lines, no fog hole.
class GoalStep_AssignWorker : public GoalStep {
public:
    // Designer-set.
    engine::Ref<Revivable_HUBWorkerHouse> m_WorkerHouse;

    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override;

private:
    void OnWorkerAffectation();
    void End();

    engine::Subscription m_Affectation;
};
