#pragma once

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/player/ITrigger.h"

class GoalStep;
class Level;
class Player;
class Revivable;

// A hint zone on a world element that later missions need: entering it before those
// missions tells the astronaut "Reach Mission n". It follows its element and switches
// itself off once every listed mission is behind.
class GoalDependency : public engine::Behaviour, public ITrigger {
public:
    // Designer-set.
    std::vector<engine::Ref<GoalStep>> m_GoalSteps;
    engine::Ref<Revivable> m_LinkedElement;
    // The zone guards a worker to rescue.
    bool m_IsAstronauts = false;

    // Positions in the level's step list still ahead, in list order.
    std::vector<int32_t> m_GoalIndex;

    bool IsActive() override;
    void OnEnter() override;
    void OnStopInside() override {}
    void OnExit() override {}
    bool IsSafeZone() override { return false; }

    // Drops the positions before `_Current`; switches the zone off once none is left.
    void DisableObj(int32_t _Current);
    bool NeedToDisplayMessage();
    int32_t GetGoalRequired(int32_t _Current) const;

    void Start() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Ref<Level> m_Level;
    engine::Ref<Player> m_Player;
};
