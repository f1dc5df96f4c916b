#pragma once

#include <cstdint>
#include <string>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "gameplay/missions/GoalStep.h"

class Revivable_NewSpaceship;

// Pay one repair step of a spaceship repaired in steps. The panel lists what the step still
// needs; the text shows the ship's icon ("%i"). A step already paid completes at once; the
// step ends when the ship reports a repair step reached.
class GoalStep_RepairSpaceShipStep : public GoalStep_NeedResources {
public:
    // The arrow floats this high above the ship.
    static constexpr float c_ArrowHeight = 3.0f;

    // Designer-set.
    engine::Ref<Revivable_NewSpaceship> m_SpaceShip;
    int32_t m_StepIndex = 0;
    std::string m_SpaceShipIcon;

    NeedCurrency* GetNeedCurrency() const override;

    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override;
    bool IsTargetRevived() const override;

private:
    // One line per need of the step, refreshed while the set has needs.
    void RefreshLines();
    void OnShipRevived();
    engine::Routine RefreshLinesNextFrame();
    void End();

    engine::Subscription m_StepReached;
};
