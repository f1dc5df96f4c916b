#pragma once

#include <string>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "framework/Flow/GamePhase.h"
#include "gameplay/missions/GoalStep.h"

class Revivable_SpaceShip;

// The last step of a planet whose ship is repaired in one payment: the panel lists what the
// ship still needs ("%i" the designer's ship icon) and the step runs until take-off (the
// game entering LAUNCH), also once the ship is paid and while the game waits to launch.
class GoalStep_RepairSpaceShip : public GoalStep_NeedResources {
public:
    // Height of the arrow above the ship.
    static constexpr float c_ArrowHeight = 3.0f;

    // Designer-set.
    engine::Ref<Revivable_SpaceShip> m_SpaceShip;
    std::string m_SpaceShipIcon;

    NeedCurrency* GetNeedCurrency() const override;
    void Awake() override;
    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override;
    bool IsTargetRevived() const override;

private:
    void OnGamePhaseChanged(GamePhase _New);
    void End();

    engine::Subscription m_PhaseChanged;
};
