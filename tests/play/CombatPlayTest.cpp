#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/UI/Text.h"
#include "engine/rendering/Screen.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/Combat/Enemy.h"
#include "gameplay/player/Combat/EnemyCollectible.h"
#include "gameplay/player/Combat/EnemySpot.h"
#include "gameplay/player/Combat/NewEnemy.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "support/game/GameSceneFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Planet 1 of the game's own content, played with the scripted finger on the HUD's joystick:
// the zone enemy of the spot at (-8, 0, -10), west of the south bubble, and the two guards of
// the west pass.
class CombatPlayTest : public outpost::gametest::GameSceneTest {
protected:
    static constexpr Vector2 c_Ring{540.0f, 400.0f};

    void SetUp() override {
        GameSceneTest::SetUp();
        m_Finger = PhoneTouches();
        RemoteReady();
        StartPlanet();
    }
    void StartPlanet() {
        LoadGameScene();
        ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
        RunFrames(2);
        m_Player = SingletonMB<Player>::Instance();
        ASSERT_NE(m_Player, nullptr);
        std::vector<EnemySpot*> spots = engine::Object::FindObjectsOfType<EnemySpot>(false);
        ASSERT_EQ(spots.size(), 1u);
        m_Spot = spots[0];
        std::vector<EnemyCollectible*> blockers = engine::Object::FindObjectsOfType<EnemyCollectible>(false);
        m_Blocker = blockers.empty() ? nullptr : blockers[0];
    }
    Vector3 Position() const { return m_Player->GetTransform()->Position(); }
    // Holds the joystick towards the world point (screen up is world +z) until the astronaut
    // is within `_Stop` of it, for at most `_MaxSeconds`; then releases it.
    void WalkTowards(Vector3 _Point, float _Stop, double _MaxSeconds = 8.0) {
        Vector3 delta = _Point - Position();
        Vector2 direction = Vector2(delta.x, delta.z).Normalized();
        m_Finger->TouchDown(c_Ring).DragTo(c_Ring + direction * 200.0f, 2);
        RunFrames(3);
        for (int32_t frame = 0; frame < static_cast<int32_t>(_MaxSeconds * 60.0); ++frame) {
            Vector3 d = _Point - Position();
            if (std::sqrt(d.x * d.x + d.z * d.z) <= _Stop) break;
            m_Finger->Wait(1);
            RunFrames(1);
        }
        m_Finger->TouchUp();
        RunFrames(2);
    }
    void Seconds(double _Seconds) {
        int32_t frames = static_cast<int32_t>(_Seconds * 60.0);
        m_Finger->Wait(frames);
        RunFrames(frames);
    }
    std::vector<Currency*> LooseMoney() const {
        std::vector<Currency*> found;
        for (Currency* item : engine::Object::FindObjectsOfType<Currency>(false))
            if (!item->IsCollected() && item->m_CurrencyData && item->m_CurrencyData->m_SaveKey == "Money") found.push_back(item);
        return found;
    }

    std::shared_ptr<engine::ScriptedInput> m_Finger;
    EnemySpot* m_Spot = nullptr;
    EnemyCollectible* m_Blocker = nullptr;
    std::vector<float> m_PlayerDrops;
};

}  // namespace

TEST_F(CombatPlayTest, TheZoneEnemyChasesTheAstronautInItsZoneAndGivesUpWhenItLeaves) {
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    NewEnemy* enemy = m_Spot->GetEnemy();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetState(), NewEnemy::State::IDLE);
    m_Player->m_FirePower = 0;  // only the enemy fights here

    WalkTowards(enemy->GetTransform()->Position(), 4.6f);
    EXPECT_TRUE(enemy->GetState() == NewEnemy::State::GO_TO_TARGET || enemy->GetState() == NewEnemy::State::ATTACKING);
    EXPECT_FALSE(m_Player->m_AttackTargets.empty());
    Seconds(1.0);
    EXPECT_EQ(enemy->GetState(), NewEnemy::State::ATTACKING);

    // Away east, out of its out range of 9: it returns to its spot and waits there.
    WalkTowards({10.0f, 0.0f, -9.0f}, 0.2f);
    Seconds(0.2);
    EXPECT_TRUE(enemy->GetState() == NewEnemy::State::RETURN_TO_SPOT || enemy->GetState() == NewEnemy::State::IDLE);
    EXPECT_TRUE(m_Player->m_AttackTargets.empty());
    Seconds(4.0);
    EXPECT_EQ(enemy->GetState(), NewEnemy::State::IDLE);
    EXPECT_LT(Vector3::Distance(enemy->GetTransform()->Position(), m_Spot->GetTransform()->Position()), 0.01f);
}

TEST_F(CombatPlayTest, BothSidesShootAndAKilledEnemyPaysItsRingAndComesBackWhenTheAstronautIsAway) {
    NewEnemy* enemy = m_Spot->GetEnemy();
    ASSERT_NE(enemy, nullptr);
    float totalLife = enemy->m_TotalLife;
    WalkTowards(enemy->GetTransform()->Position(), 4.0f);

    // The astronaut's shots take its fire power each; the enemy's take its damage.
    std::vector<float> enemyLife{enemy->m_Life};
    engine::Ref<NewEnemy> alive = enemy;
    float playerLife = m_Player->m_Life;
    for (int32_t frame = 0; frame < 60 * 20 && alive && !alive->IsDead(); ++frame) {
        m_Finger->Wait(1);
        RunFrames(1);
        if (alive && alive->m_Life != enemyLife.back()) enemyLife.push_back(alive->m_Life);
        if (m_Player->m_Life < playerLife - 2.0f) m_PlayerDrops.push_back(playerLife - m_Player->m_Life);
        playerLife = m_Player->m_Life;
    }
    ASSERT_TRUE(alive && alive->IsDead());
    ASSERT_GE(enemyLife.size(), 2u);
    for (size_t i = 1; i < enemyLife.size(); ++i)
        EXPECT_FLOAT_EQ(enemyLife[i - 1] - enemyLife[i], static_cast<float>(m_Player->m_FirePower));
    EXPECT_LE(enemyLife.front(), totalLife);
    // Each enemy hit took its damage from the astronaut's life (beside a frame's drain).
    ASSERT_FALSE(m_PlayerDrops.empty());
    for (float drop : m_PlayerDrops) EXPECT_NEAR(drop, static_cast<float>(alive->m_BulletDamage), 0.5f);

    // Its ring: 6 money items, picked up only once landed.
    std::vector<Currency*> ring = LooseMoney();
    EXPECT_EQ(ring.size(), 6u);
    for (Currency* item : ring) EXPECT_FALSE(item->m_Trigger->Enabled());
    Seconds(0.7);
    for (Currency* item : LooseMoney()) EXPECT_TRUE(item->m_Trigger->Enabled());

    // Away from the spot, the enemy comes back after the respawn delay.
    WalkTowards({0.0f, 0.0f, 0.0f}, 0.3f);
    EXPECT_EQ(m_Spot->GetEnemy(), nullptr);
    Seconds(m_Spot->m_RuntimeRespawnDelay);
    ASSERT_NE(m_Spot->GetEnemy(), nullptr);
    EXPECT_EQ(m_Spot->GetEnemy()->GetState(), NewEnemy::State::IDLE);
}

TEST_F(CombatPlayTest, TheAstronautDiesInAFightRespawnsAndOnlyThenTheSpotBringsItsEnemyBack) {
    NewEnemy* enemy = m_Spot->GetEnemy();
    ASSERT_NE(enemy, nullptr);
    m_Spot->m_RuntimeRespawnDelay = 3.0f;
    // Into the spot's own zone: the astronaut kills the enemy there and stays, out of every
    // bubble, until its life is gone.
    WalkTowards(m_Spot->GetTransform()->Position(), 1.0f);
    ASSERT_TRUE(m_Spot->m_PlayerIsInTrigger);
    int32_t frames = 0;
    while (!m_Player->IsDead() && frames++ < 60 * 30) Seconds(1.0 / 60.0);
    ASSERT_TRUE(m_Player->IsDead());
    ASSERT_EQ(m_Spot->GetEnemy(), nullptr);
    EXPECT_TRUE(m_Spot->m_PlayerIsInTrigger);
    EXPECT_LE(m_Spot->m_RemainingRespawnTime, 0.0f);  // due, but the astronaut is inside

    // Respawned at the start bubble: the engine reports leaving the zone, the enemy comes.
    Seconds(3.2);
    EXPECT_FALSE(m_Player->IsDead());
    EXPECT_LT(Position().Magnitude(), 1.5f);
    EXPECT_FALSE(m_Spot->m_PlayerIsInTrigger);
    EXPECT_NE(m_Spot->GetEnemy(), nullptr);
}

TEST_F(CombatPlayTest, TheGuardedPassOpensAtItsCountAndStaysOpenAfterAReload) {
    ASSERT_NE(m_Blocker, nullptr);
    engine::UI::Text* counter = m_Blocker->m_CounterText.Get();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetText(), "0/2");
    engine::Ref<engine::Transform> barrier = m_Blocker->m_BlockerTr;
    ASSERT_TRUE(barrier);
    CurrencyData* money = engine::Resources::Load<CurrencyData>("Currencies/Money");
    int32_t moneyBefore = m_Player->m_Stack->GetCurrencyCount(money);

    // Within reach of both guards, the astronaut shoots until the pass is open.
    WalkTowards({-8.5f, 0.0f, 6.0f}, 0.3f);
    for (int32_t frame = 0; frame < 60 * 30 && m_Blocker->m_RemainingCount > 0; ++frame) Seconds(1.0 / 60.0);
    EXPECT_EQ(counter->GetText(), "2/2");
    EXPECT_FALSE(m_Blocker->m_CounterContainer->ActiveSelf());
    Seconds(1.0);
    EXPECT_FALSE(barrier);
    // Each guard paid 15 money and 5 wood, each pack reported as a kill reward.
    EXPECT_EQ(m_Player->m_Stack->GetCurrencyCount(money), moneyBefore + 30);
    EXPECT_EQ(m_Log.Count("[Tracking] Send resource event  Source,Soft, 15, Ennemies, Money"), 2u);
    EXPECT_EQ(m_Log.Count("[Tracking] Send resource event  Source,Soft, 5, Ennemies, Wood"), 2u);

    // The planet is loaded again: the guards stay dead, the pass open at once, the zone
    // enemy is back.
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    RunFrames(2);
    std::vector<EnemyCollectible*> blockers = engine::Object::FindObjectsOfType<EnemyCollectible>(false);
    ASSERT_EQ(blockers.size(), 1u);
    EXPECT_EQ(blockers[0]->m_RemainingCount, 0);
    EXPECT_FALSE(blockers[0]->m_BlockerTr);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<Enemy>(false).empty());
    std::vector<EnemySpot*> spots = engine::Object::FindObjectsOfType<EnemySpot>(false);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_NE(spots[0]->GetEnemy(), nullptr);
}
