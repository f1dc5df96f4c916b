#pragma once

#include <cstdint>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "gameplay/missions/GoalStep.h"

class DeskManager;
class DeskView;
class UpgradeData;

// Buy an astronaut upgrade up to a level at the character desk. A tutorial step narrows the
// desk to that one upgrade until it ends; the desk's row for it carries an arrow.
class GoalStep_UpgradeCharacter : public GoalStep {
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
    void OnUpgrade(UpgradeData* _Data, int32_t _Level);
    void End();

    engine::Ref<DeskManager> m_DeskManager;
    engine::Ref<DeskView> m_DeskView;
    engine::Subscription m_Upgraded;
    bool m_IsFiltering = false;
};
