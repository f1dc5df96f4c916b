/*
 * Drives an enemy spot through its cycle: it holds an enemy, pays a ring of items when that enemy
 * dies, waits out a delay and brings the enemy back. The fixture builds the spot with the level
 * running and the astronaut parked 20 units off, outside the zone. The tests then kill through the
 * enemy's own damage call, move the astronaut in and out of the zone, and step simulated time just
 * short of or just past a configured duration. Settings kept in the save manager are changed
 * before the kill or event that should pick them up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/LayerMask.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "game/player/Combat/CombatFixture.h"
#include "gameplay/player/Combat/EnemySpot.h"
#include "gameplay/player/Currency.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/PermaBonusData.h"

using engine::Vector3;

namespace {

// A spot at the origin with its own zone (radius 3 on the layer "Trigger"), respawning after
// 4 s, its reward items landing 1 to 2 units away after a jump of 0.5 s.
class EnemySpotTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        StartPlaying();
        PlaceAstronaut({0.0f, 0.0f, -20.0f});
        engine::GameObject* go = engine::GameObject::Create("EnemySpot", m_Level->GetTransform());
        go->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        {
            // The batch stays open while the fields are filled, so that the components wake with
            // their prefab, delay and jump settings in place. Closing it before the frames below
            // is part of the set-up order.
            engine::AwakeBatch batch;
            auto* zone = go->AddComponent<engine::SphereCollider>();
            zone->SetIsTrigger(true);
            zone->SetRadius(3.0f);
            m_Spot = go->AddComponent<EnemySpot>();
            m_Spot->m_EnemyPrefab = Template("Templates/Combat/ZoneEnemy");
            m_Spot->m_RespawnDelay = 4.0f;
            m_Spot->m_RewardJumpDuration = 0.5f;
            m_Spot->m_RewardJumpHeight = 1.0f;
            m_Spot->m_RewardJumpRadiusRange = {1.0f, 2.0f};
            // Up and down again.
            m_Spot->m_RewardJumpCurve.AddKey(0.0f, 0.0f);
            m_Spot->m_RewardJumpCurve.AddKey(0.5f, 1.0f);
            m_Spot->m_RewardJumpCurve.AddKey(1.0f, 0.0f);
        }
        Frames(2);
    }
    // Leaves out items already collected, which may still exist as objects, so that a size check
    // counts what is left to pick up.
    std::vector<Currency*> Items() const {
        std::vector<Currency*> items = engine::Object::FindObjectsOfType<Currency>(false);
        std::erase_if(items, [](Currency* _C) { return _C->IsCollected(); });
        return items;
    }
    void Kill(NewEnemy* _Enemy) { _Enemy->TakeDamage(nullptr, 1000.0f); }
    EnemySpot* m_Spot = nullptr;
};

}  // namespace

TEST_F(EnemySpotTest, TheSpotKeepsItsEnemyUnderTheLevelAtItsPlace) {
    NewEnemy* enemy = m_Spot->GetEnemy();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetTransform()->Parent(), m_Level->GetTransform());
    playertest::ExpectNear(enemy->GetTransform()->Position(), Vector3::Zero());
    EXPECT_FLOAT_EQ(m_Spot->m_RuntimeRespawnDelay, 4.0f);
}

TEST_F(EnemySpotTest, AKillPaysARingOfItemsThatCanOnlyBePickedOnceLanded) {
    // The zone enemy's reward is 6 money; the save store's offset adds to it.
    SingletonMB<SaveManager>::Instance()->SetEnemyRewardOffset(-2);
    // No frame runs between the kill and the checks below, so clearing the enemy, starting the
    // wait and creating the items must happen within the damage call.
    Kill(m_Spot->GetEnemy());
    EXPECT_EQ(m_Spot->GetEnemy(), nullptr);
    EXPECT_TRUE(m_Spot->m_IsWaitingRespawn);
    std::vector<Currency*> items = Items();
    // One item per unit of money: 6 - 2 = 4.
    ASSERT_EQ(items.size(), 4u);
    for (Currency* item : items) {
        EXPECT_EQ(item->m_CurrencyData.Get(), m_Money);
        EXPECT_FALSE(item->m_Trigger->Enabled());
        EXPECT_TRUE(item->m_HasTimeout);
        EXPECT_FLOAT_EQ(item->m_Timeout, 30.0f);
    }
    // 0.45 s is just short of the 0.5 s jump, so the triggers are still off. The further 0.1 s
    // makes 0.55 s, past the landing.
    Seconds(0.45);
    for (Currency* item : items) EXPECT_FALSE(item->m_Trigger->Enabled());
    Seconds(0.1);
    std::vector<float> angles;
    for (Currency* item : items) {
        EXPECT_TRUE(item->m_Trigger->Enabled());
        Vector3 at = item->GetTransform()->Position();
        float distance = std::sqrt(at.x * at.x + at.z * at.z);
        EXPECT_GE(distance, 1.0f - 1e-4f);
        EXPECT_LE(distance, 2.0f + 1e-4f);
        EXPECT_NEAR(at.y, 0.0f, 1e-4f);
        angles.push_back(std::atan2(at.x, at.z) * engine::Mathf::Rad2Deg);
    }
    // The items come in no promised order, so the angles are sorted before neighbours are
    // compared. Four items stand 360 / 4 = 90 degrees apart, whatever angle the ring starts at.
    std::sort(angles.begin(), angles.end());
    for (size_t i = 1; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], 90.0f, 1e-2f);
}

TEST_F(EnemySpotTest, EveryRingSpreadsEvenlyRoundTheWholeCircle) {
    struct Case {
        int32_t reward;
        size_t items;
    };
    // A reward of 0 or below gives no items, so the gap loop does not run and 360 is never divided
    // by zero. A single item is its own neighbour: angle + 360 - angle = 360 / 1.
    for (Case c : {Case{7, 7}, Case{3, 3}, Case{1, 1}, Case{0, 0}, Case{-2, 0}}) {
        SCOPED_TRACE(c.reward);
        // Items of the previous case are destroyed and a frame is run before the next ring is
        // made, or they would be counted with it.
        for (Currency* item : Items()) engine::Object::Destroy(item->GetGameObject());
        Frames(1);
        m_Spot->GiveReward(m_Money, c.reward, {5.0f, 0.0f, 5.0f});
        Seconds(0.6);
        std::vector<Currency*> items = Items();
        ASSERT_EQ(items.size(), c.items);
        std::vector<float> angles;
        for (Currency* item : items) {
            Vector3 at = item->GetTransform()->Position() - Vector3(5.0f, 0.0f, 5.0f);
            angles.push_back(std::atan2(at.x, at.z) * engine::Mathf::Rad2Deg);
        }
        std::sort(angles.begin(), angles.end());
        // Gaps between neighbours, the last one closing the circle: all 360 / n.
        for (size_t i = 0; i < angles.size(); ++i) {
            float gap = i + 1 < angles.size() ? angles[i + 1] - angles[i] : angles[0] + 360.0f - angles[i];
            EXPECT_NEAR(gap, 360.0f / static_cast<float>(c.reward), 1e-2f);
        }
    }
}

TEST_F(EnemySpotTest, TheEnemyComesBackAfterTheDelayButNotWhileTheAstronautIsInTheSpotsZone) {
    // The multiplier has to be stored before the bonus event is sent, since the delay is worked
    // out again from it: 4 s * 0.5 = 2 s.
    SingletonMB<SaveManager>::Instance()->SetEnemyRespawnTimeMultiplier(0.5f);
    PermaBonusData_ChestValue bonus;
    bonus.m_BonusKey = "PermaBonus_EnemyRespawnTime";
    m_Bonuses->onPermaBonusActivated.Invoke(&bonus);
    EXPECT_FLOAT_EQ(m_Spot->m_RuntimeRespawnDelay, 2.0f);

    // Without fire power the astronaut's own shots cannot take life from the enemy that comes
    // back.
    m_Player->m_FirePower = 0;
    Kill(m_Spot->GetEnemy());
    PlaceAstronaut({0.0f, 0.0f, -2.0f});
    Frames(2);
    EXPECT_TRUE(m_Spot->m_PlayerIsInTrigger);
    // 3 s outlasts the 2 s delay while the astronaut stands 2 units from the centre of a zone of
    // radius 3. The timer runs on below zero and the enemy is held back.
    Seconds(3.0);
    EXPECT_EQ(m_Spot->GetEnemy(), nullptr);
    EXPECT_LT(m_Spot->m_RemainingRespawnTime, 0.0f);

    // At 8 units the astronaut is out of the zone. The delay has already run out, so the enemy
    // returns within two frames and no new wait begins.
    PlaceAstronaut({0.0f, 0.0f, -8.0f});
    Frames(2);
    EXPECT_FALSE(m_Spot->m_PlayerIsInTrigger);
    ASSERT_NE(m_Spot->GetEnemy(), nullptr);
    EXPECT_FALSE(m_Spot->m_IsWaitingRespawn);
}

TEST_F(EnemySpotTest, AnAstronautKilledInTheZoneAndRespawnedElsewhereLetsTheEnemyComeBack) {
    // The astronaut respawns one unit behind the origin when no bubble is revived: move the
    // spot away so that the respawn point lies outside its zone.
    m_Spot->GetTransform()->SetPosition({0.0f, 0.0f, 10.0f});
    Kill(m_Spot->GetEnemy());
    PlaceAstronaut({0.0f, 0.0f, 9.0f});
    Frames(2);
    ASSERT_TRUE(m_Spot->m_PlayerIsInTrigger);
    m_Player->TakeDamage(nullptr, 1000.0f);
    // The astronaut never walks out of the zone here, so its death or respawn must clear the flag.
    // If the flag stayed set, the enemy would be held back for good.
    Seconds(3.2);
    EXPECT_EQ(m_Player->GetState(), Player::State::SPAWN);
    EXPECT_FALSE(m_Spot->m_PlayerIsInTrigger);
    // 3.2 s + 1 s = 4.2 s since the kill, just past the unchanged delay of 4 s.
    Seconds(1.0);
    EXPECT_NE(m_Spot->GetEnemy(), nullptr);
}
