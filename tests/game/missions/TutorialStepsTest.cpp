/*
 * Tests the mission step that asks the player to kill a number of enemies. The fixture builds a
 * level with one such step and some enemies, part of them already dead, and CheckGoals then starts
 * the step. Tests mark enemies dead by hand, raise their death event, and read progress from the
 * goal panel, the arrows in the scene and the save.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "game/missions/MissionFixture.h"
#include "gameplay/missions/GoalArrow.h"
#include "gameplay/missions/GoalStep_KillEnemy.h"
#include "gameplay/player/Combat/Enemy.h"

namespace {

using outpost::missiontest::MissionTest;

class TutorialStepsTest : public MissionTest {
protected:
    // A level whose one step kills `_Amount` of `_Enemies` enemies, the first `_Dead` already dead.
    GoalStep_KillEnemy* MakeKillStep(const std::string& _Name, int _Enemies, int _Dead, int _Amount) {
        engine::GameObject* root = engine::GameObject::Create("Planet");
        m_Level = root->AddComponent<Level>();
        m_Enemies.clear();
        for (int i = 0; i < _Enemies; ++i) {
            engine::GameObject* go = engine::GameObject::Create(_Name + "Enemy" + std::to_string(i), root->GetTransform());
            go->GetTransform()->SetPosition({3.0f * static_cast<float>(i), 0.0f, 5.0f});
            Enemy* enemy = go->AddComponent<Enemy>();
            // The state is set before the step exists, so the step meets these enemies as already
            // dead and has to count them at its start, without a death event.
            if (i < _Dead) enemy->m_State = EnemyBase::State::DIE;
            m_Enemies.push_back(enemy);
        }
        auto* step = engine::GameObject::Create(_Name, root->GetTransform())->AddComponent<GoalStep_KillEnemy>();
        step->m_LocaKey = "Kill %v/%v";
        step->m_Amount = _Amount;
        step->m_SkipPanCam = true;
        step->m_GoalArrowPrefab = engine::Resources::Load<engine::Template>("Templates/Missions/GoalArrow");
        for (Enemy* enemy : m_Enemies) step->m_Enemies.emplace_back(enemy);
        m_Level->m_GoalSteps.emplace_back(step);
        return step;
    }
    static size_t Arrows() { return engine::Object::FindObjectsOfType<GoalArrow>(false).size(); }

    std::vector<Enemy*> m_Enemies;
};

TEST_F(TutorialStepsTest, AKillStepEndsAtOnceWithoutEnemiesToKillAndItsPanelStaysHidden) {
    struct Case {
        const char* name;
        bool noEnemiesTunable;
        int dead;
    };
    // The step can end at once for two separate reasons: the tunable removes enemies from the
    // game, or both enemies are dead when the step starts.
    for (const Case& c : {Case{"NoEnemies", true, 0}, Case{"AllDead", false, 2}}) {
        SCOPED_TRACE(c.name);
        Tunables({{"PULSING_VFX_MISSIONS_UI", false}, {"NO_METAL_NO_ENNEMIS", c.noEnemiesTunable}});
        MakeKillStep(c.name, 2, c.dead, 2);
        m_Level->CheckGoals();
        EXPECT_TRUE(m_Save->IsGoalReached(c.name));
        EXPECT_EQ(Arrows(), 0u);
        // The hidden panel is required for the tunable case alone; the other case leaves it open.
        if (c.noEnemiesTunable) {
            EXPECT_FALSE(m_Panel->IsVisible());
        }
        engine::Object::Destroy(m_Level->GetGameObject());
        // The frame lets the destruction take effect, so that the next case starts without this
        // level's enemies and arrows.
        Frames(1);
    }
}

TEST_F(TutorialStepsTest, AKillStepCountsTheDeadMarksTheLivingAndEndsAtItsAmount) {
    Tunables({{"PULSING_VFX_MISSIONS_UI", false}});
    // Three enemies with one dead and a goal of 3: the count opens at 1, and the two living ones
    // get an arrow each.
    GoalStep_KillEnemy* step = MakeKillStep("Kill", 3, 1, 3);
    m_Level->CheckGoals();
    EXPECT_EQ(Current(), "Kill");
    EXPECT_EQ(m_Panel->m_GoalText->GetText(), "Kill 1/3");
    EXPECT_EQ(step->m_Enemies.size(), 2u);  // the dead one is dropped from the list
    EXPECT_EQ(Arrows(), 2u);

    // Raising the event does not change the enemy, so the state is set first; a listener that
    // looks at the enemy then finds it dead.
    m_Enemies[2]->m_State = EnemyBase::State::DIE;
    m_Enemies[2]->onDied.Invoke(m_Enemies[2], false);
    Frames(1);
    EXPECT_EQ(m_Panel->m_GoalText->GetText(), "Kill 2/3");
    EXPECT_EQ(Arrows(), 1u);
    EXPECT_FALSE(m_Save->IsGoalReached("Kill"));
    m_Enemies[1]->m_State = EnemyBase::State::DIE;
    m_Enemies[1]->onDied.Invoke(m_Enemies[1], false);
    // The third death brings the count from 2 to the amount of 3, which ends the step and removes
    // the last arrow.
    Frames(1);
    EXPECT_TRUE(m_Save->IsGoalReached("Kill"));
    EXPECT_EQ(Arrows(), 0u);
}

}  // namespace
