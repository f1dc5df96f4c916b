#pragma once

#include <cstdint>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "gameplay/missions/GoalStep.h"

class Desk_Character;
class UpgradeData;

// Go to the character desk (skipped when the upgrade it leads to is already bought).
class GoalStep_GoToDesk : public GoalStep {
public:
    // Designer-set.
    engine::Ref<engine::Transform> m_DeskTr;
    engine::Ref<UpgradeData> m_UpgradeData;
    int32_t m_UpgradeLevel = 1;

    void Awake() override;
    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override { return m_DeskTr.Get(); }

private:
    void End();

    engine::Ref<Desk_Character> m_Desk;
    engine::Subscription m_Reached;
};
