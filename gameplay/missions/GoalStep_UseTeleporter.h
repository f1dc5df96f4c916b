#pragma once

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/missions/GoalStep.h"

class Revivable_Teleporter;

// Travel once through a teleporter. Always played, even by an astronaut who has used it
// before: the step ends on the next trip from that pad. No fog hole.
class GoalStep_UseTeleporter : public GoalStep {
public:
    // Designer-set.
    engine::Ref<Revivable_Teleporter> m_Teleporter;

    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override;

private:
    void End();

    engine::Subscription m_Teleportation;
};
