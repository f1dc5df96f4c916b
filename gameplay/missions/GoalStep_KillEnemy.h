#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/missions/GoalStep.h"

class Enemy;
class GoalArrow;

// Kill a number of the listed enemies: each living one carries an arrow, and the camera
// tours them in list order before it comes back to the astronaut.
class GoalStep_KillEnemy : public GoalStep {
public:
    // Designer-set. m_Amount must not exceed the enemies that can die.
    std::vector<engine::Ref<Enemy>> m_Enemies;
    int32_t m_Amount = 1;

    // Run time.
    int32_t m_CurrentEnemy = 0;
    int32_t m_NbKilled = 0;

    void Awake() override;
    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

    size_t ArrowCount() const { return m_GoalArrows.size(); }

protected:
    void PlayCamera(bool _Replay) override;

private:
    void CameraOnEnemies();
    void OnEnemyKilled(Enemy* _Enemy);
    void RefreshText();
    void RemoveDeadEnemies();
    void End();

    std::map<const Enemy*, engine::Ref<GoalArrow>> m_GoalArrows;
    std::map<const Enemy*, engine::Subscription> m_Deaths;
    engine::Subscription m_ReplayPan;
};
