#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Object.h"
#include "engine/TypeRegistration.h"
#include "game/player/Combat/CombatFixture.h"
#include "gameplay/player/Currency.h"
#include "monetisation/Bonus/BonusData.h"
#include "ui/World/LifeBar.h"
#include "monetisation/Bonus/PermaBonusData.h"

using combattest::StandInTarget;
using engine::Vector3;
using playertest::ExpectNear;

OUTPOST_REGISTER_COMPONENT(StandInTarget)

namespace {

class BulletTest : public combattest::CombatTest {
protected:
    // The target starts on the player's team and is not entered in the attack registry; a test
    // that needs either changes it itself.
    StandInTarget* Target(Vector3 _Position) {
        auto* target = engine::GameObject::Create("Target")->AddComponent<StandInTarget>();
        target->GetTransform()->SetPosition(_Position);
        return target;
    }
    // A bullet from the origin, 0.5 up like an attack target, at 10 units a second.
    Bullet* Fire(StandInTarget* _Target, int32_t _Damage = 7) {
        Bullet* bullet = engine::Instantiate(engine::TemplateRef<Bullet>(Template("Templates/Combat/Bullet")),
                                             Vector3(0.0f, 0.5f, 0.0f), engine::Quaternion::Identity());
        // Kept as a Ref, which turns false once the bullet is destroyed. The tests use that to see
        // when the bullet is gone, which a plain pointer could not tell them.
        m_Bullet = bullet;
        bullet->Launch(nullptr, _Target, 10.0f, _Damage);
        return bullet;
    }
    engine::Ref<Bullet> m_Bullet;
};

}  // namespace

TEST_F(BulletTest, AStillTargetIsHitOnceWhenTheBulletPassesWithinItsTolerance) {
    StandInTarget* target = Target({0.0f, 0.0f, 4.0f});
    Fire(target);
    Frames(1);
    EXPECT_TRUE(target->m_Hits.empty());
    // 4 units at 10 per second, less the tolerance of 0.6: hit after about 0.34 s.
    Seconds(0.3);
    EXPECT_TRUE(target->m_Hits.empty());
    // The checks surround the expected 0.34 s: about 0.32 s has passed before this wait and about
    // 0.42 s after it.
    Seconds(0.1);
    EXPECT_EQ(target->m_Hits, std::vector<float>{7.0f});
    EXPECT_FALSE(m_Bullet);
    Seconds(1.0);
    EXPECT_EQ(target->m_Hits.size(), 1u);
}

TEST_F(BulletTest, AtTheEndOfItsLineTheBulletIsTestedOnceMoreAtTheAimPoint) {
    struct Case {
        float sideStep;   // how far the target steps aside right after the launch
        bool hit;
    };
    // With a tolerance of 0.6, a step of 3 units aside puts the target out of reach of the whole
    // line, while 0.3 keeps it within reach.
    for (Case c : {Case{3.0f, false}, Case{0.3f, true}}) {
        SCOPED_TRACE(c.sideStep);
        StandInTarget* target = Target({0.0f, 0.0f, 4.0f});
        Fire(target);
        target->GetTransform()->SetPosition({c.sideStep, 0.0f, 4.0f});
        // Twice the distance, 8 units: 0.8 s; the bullet never lives longer.
        Seconds(0.7);
        // The missing bullet has flown about 7 of its 8 units here and must still exist. The
        // hitting one may be gone already, so nothing is asked of it yet.
        if (!c.hit) {
            EXPECT_TRUE(m_Bullet);
        }
        Seconds(0.2);
        EXPECT_FALSE(m_Bullet);
        EXPECT_EQ(target->m_Hits.size(), c.hit ? 1u : 0u);
        engine::Object::Destroy(target->GetGameObject());
    }
}

TEST_F(BulletTest, ABulletWhoseTargetIsGoneOrDeadDealsNothing) {
    StandInTarget* gone = Target({0.0f, 0.0f, 4.0f});
    Fire(gone);
    engine::Object::Destroy(gone->GetGameObject());
    Frames(2);
    EXPECT_FALSE(m_Bullet);

    StandInTarget* dead = Target({0.0f, 0.0f, 1.0f});
    // From 1 unit away the bullet would come within the tolerance after 0.4 units, about 0.04 s,
    // so the half second is ample for a hit if the dead could be hit.
    Fire(dead);
    dead->m_Dead = true;
    Seconds(0.5);
    EXPECT_FALSE(m_Bullet);
    EXPECT_TRUE(dead->m_Hits.empty());
}

TEST_F(BulletTest, AnArcedBulletRisesByItsCurveOverTheFlownFraction) {
    StandInTarget* target = Target({0.0f, 0.0f, 4.0f});
    target->m_Tolerance = 0.01f;
    target->GetTransform()->SetPosition({5.0f, 0.0f, 4.0f});  // off the line: no early hit
    Bullet* bullet = engine::Instantiate(engine::TemplateRef<Bullet>(Template("Templates/Combat/EnemyBullet")),
                                         Vector3(0.0f, 0.5f, 0.0f), engine::Quaternion::Identity());
    ASSERT_TRUE(bullet->m_HasHeight);
    bullet->m_HeightFactor = 0.25f;
    // With a straight curve the height factor applies to the flown fraction itself. The rise is
    // 0.25 times the fraction times the full distance, which is 0.25 times the distance flown:
    // after 2 units the bullet is at 0.5 + 0.5 = 1.0.
    bullet->m_HeightCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bullet->Launch(nullptr, target, 10.0f, 1);
    // Twenty frames cover about 3.3 units of a path of about 6.4, so the bullet is still in flight
    // at the last check.
    for (int32_t frame = 0; frame < 20; ++frame) {
        Frames(1);
        // Aim and start at the same height: the rise is the factor times the distance flown.
        Vector3 at = bullet->GetTransform()->Position();
        float flown = std::sqrt(at.x * at.x + at.z * at.z);
        EXPECT_NEAR(at.y, 0.5f + 0.25f * flown, 1e-3f);
    }
}

TEST_F(BulletTest, TheNearestParticipantOfAnotherTeamWithinRange) {
    // The fixture has registered the astronaut too. It is moved 50 units away so that it cannot be
    // the answer to the search made for the enemy team.
    PlaceAstronaut({0.0f, 0.0f, -50.0f});
    StandInTarget* a = Target({3.0f, 0.0f, 0.0f});
    StandInTarget* b = Target({0.0f, 0.0f, 3.0f});
    StandInTarget* ally = Target({1.0f, 0.0f, 0.0f});
    StandInTarget* dead = Target({0.0f, 0.0f, 1.0f});
    for (StandInTarget* t : {a, b, dead}) t->m_Team = IAttack::c_EnemyTeam;
    dead->m_Dead = true;
    for (StandInTarget* t : {a, b, ally, dead}) m_Attacks->RegisterAttack(t);

    // Equal distances keep the earlier registered; exactly at the range qualifies.
    EXPECT_EQ(m_Attacks->FindNearestAttack(0, Vector3::Zero(), 3.0f), a);
    EXPECT_EQ(m_Attacks->FindNearestAttack(0, Vector3::Zero(), 2.99f), nullptr);
    // From this point b is 2 away and a about 3.2. The dead one stands exactly here and would win
    // if the dead were not skipped.
    EXPECT_EQ(m_Attacks->FindNearestAttack(0, {0.0f, 0.0f, 1.0f}, 10.0f), b);
    EXPECT_EQ(m_Attacks->FindNearestAttack(1, Vector3::Zero(), 10.0f), ally);
    // Removal takes the first occurrence only: a is now listed after b.
    m_Attacks->RegisterAttack(a);
    m_Attacks->UnregisterAttack(a);
    EXPECT_EQ(m_Attacks->FindNearestAttack(0, Vector3::Zero(), 3.0f), b);
}

// --- The zone enemy against the astronaut ----------------------------------------------

namespace {

// Starts with the game in play, an idle enemy at the origin and the astronaut outside its zone.
// Tests provoke the enemy by moving the astronaut along the z axis, so distances can be read
// straight from the coordinates.
class ZoneEnemyTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        StartPlaying();
        // The astronaut is moved before the enemy exists: the level's player spot at (2, 0, 0)
        // lies inside the zone of radius 5 and could start a chase at once.
        PlaceAstronaut({0.0f, 0.0f, -10.0f});
        m_Enemy = ZoneEnemy({0.0f, 0.0f, 0.0f});
        Frames(2);
    }
    engine::GameObject* Disc() const { return m_Enemy->m_TriggerZoneInstance.Get(); }
    // Tells whether the astronaut currently counts this attacker among its targets, by identity
    // and not by position or state.
    bool Lists(IAttack* _Attacker) const {
        return std::any_of(m_Player->m_AttackTargets.begin(), m_Player->m_AttackTargets.end(),
                           [_Attacker](const engine::Ref<IAttack>& _A) { return _A.Get() == _Attacker; });
    }
    NewEnemy* m_Enemy = nullptr;
};

}  // namespace

TEST_F(ZoneEnemyTest, AtStartItWaitsWithItsZoneShownAndItsLifeHidden) {
    EXPECT_EQ(m_Enemy->GetState(), NewEnemy::State::IDLE);
    ASSERT_NE(Disc(), nullptr);
    EXPECT_TRUE(Disc()->ActiveInHierarchy());
    // The disc hangs under the level and not under the enemy, so it does not move along when the
    // enemy walks off.
    EXPECT_EQ(Disc()->GetTransform()->Parent(), m_Level->GetTransform());
    // The scale is the zone's diameter: twice the radius of 5.
    ExpectNear(Disc()->GetTransform()->LocalScale(), Vector3::One() * 10.0f);
    EXPECT_FLOAT_EQ(m_Enemy->m_TriggerCollider->Radius(), 5.0f);
    EXPECT_FALSE(m_Enemy->m_LifeBar->m_CanvasGroup->Alpha() > 0.5f);
    EXPECT_FLOAT_EQ(m_Enemy->m_Life, 60.0f);
    EXPECT_FALSE(Lists(m_Enemy));
}

TEST_F(ZoneEnemyTest, ItChasesWhenTheAstronautEntersItsZoneAndGivesUpWhenItLeaves) {
    PlaceAstronaut({0.0f, 0.0f, -4.5f});
    Frames(2);
    EXPECT_EQ(m_Enemy->GetState(), NewEnemy::State::GO_TO_TARGET);
    EXPECT_TRUE(Lists(m_Enemy));
    EXPECT_FALSE(Disc()->ActiveInHierarchy());
    EXPECT_FALSE(m_Enemy->m_TriggerCollider->Enabled());
    EXPECT_TRUE(m_Enemy->m_LifeBar->m_CanvasGroup->Alpha() > 0.5f);

    // It walks until it is within its range less half a unit, then attacks.
    Seconds(0.5);
    EXPECT_EQ(m_Enemy->GetState(), NewEnemy::State::ATTACKING);
    EXPECT_LT(m_Enemy->GetTransform()->Position().z, -1.0f);
    EXPECT_GT(m_Enemy->GetTransform()->Position().z, -2.5f);

    // Beyond the out range it walks back to its spot and waits there again.
    PlaceAstronaut({0.0f, 0.0f, -14.0f});
    Frames(1);
    EXPECT_EQ(m_Enemy->GetState(), NewEnemy::State::RETURN_TO_SPOT);
    EXPECT_FALSE(Lists(m_Enemy));
    // The way back is about 2 units, half a second at its speed, which leaves time to spare.
    Seconds(1.0);
    EXPECT_EQ(m_Enemy->GetState(), NewEnemy::State::IDLE);
    ExpectNear(m_Enemy->GetTransform()->Position(), Vector3::Zero());
    EXPECT_TRUE(Disc()->ActiveInHierarchy());
    EXPECT_TRUE(m_Enemy->m_TriggerCollider->Enabled());
}

TEST_F(ZoneEnemyTest, BothSidesShootAtTheirRhythmAndLifeDropsByTheDamage) {
    // The fixture's shots of 20 would kill an enemy with 60 life in three hits. At 5 a hit it
    // takes twelve, so it lives long enough for its own rhythm to be measured.
    m_Player->m_FirePower = 5;
    std::vector<float> shots;
    PlaceAstronaut({0.0f, 0.0f, -2.0f});
    Frames(1);
    float entered = engine::Time::GameTime();
    float last = m_Enemy->m_AttackTime;
    EXPECT_EQ(m_Enemy->GetState(), NewEnemy::State::ATTACKING);
    while (engine::Time::GameTime() < entered + 3.2f) {
        Frames(1);
        // A change of m_AttackTime is taken as a shot, and the new value as the time at which it
        // was fired.
        if (m_Enemy->m_AttackTime != last) shots.push_back(last = m_Enemy->m_AttackTime);
    }
    // First shot the start delay after the entry, then every time more than a second passed.
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(shots[0] - entered, 0.5f, 1.5f / 60.0f);
    EXPECT_NEAR(shots[1] - shots[0], 1.0f, 1.5f / 60.0f);
    EXPECT_NEAR(shots[2] - shots[1], 1.0f, 1.5f / 60.0f);
    // Gives the third bullet time to land: 2 units at 40 a second take about 0.05 s.
    Frames(10);
    EXPECT_FLOAT_EQ(m_Player->m_Life, 100.0f - 3 * 8.0f);

    // The astronaut shoots back at 5 a hit every 0.4 s or a little more (a frame's step).
    EXPECT_TRUE(m_Player->m_IsAttacking);
    float taken = 60.0f - m_Enemy->m_Life;
    // The damage must be a whole number of hits of 5. The bounds below allow seven to nine of
    // them, since the exact number depends on how shots fall on frames.
    EXPECT_FLOAT_EQ(std::fmod(taken, 5.0f), 0.0f);
    EXPECT_GE(taken, 35.0f);
    EXPECT_LE(taken, 45.0f);
    // Between 15 and 25 life is left, which three to five more hits take away.
    Seconds(2.0);
    EXPECT_EQ(m_Enemy->GetState(), NewEnemy::State::DIE);
    EXPECT_FALSE(m_Enemy->m_LifeBar);
}

TEST_F(ZoneEnemyTest, TheAstronautDyingDuringAChaseSendsTheEnemyBackToShowItsZone) {
    // With no fire power the astronaut cannot wound the enemy, so the change of state comes from
    // the astronaut's death alone.
    m_Player->m_FirePower = 0;
    PlaceAstronaut({0.0f, 0.0f, -2.0f});
    Frames(2);
    m_Player->TakeDamage(nullptr, 1000.0f);
    Frames(1);
    EXPECT_EQ(m_Enemy->GetState(), NewEnemy::State::RETURN_TO_SPOT);
    Seconds(1.0);
    EXPECT_EQ(m_Enemy->GetState(), NewEnemy::State::IDLE);
    EXPECT_TRUE(Disc()->ActiveInHierarchy());
}

TEST_F(ZoneEnemyTest, TheEnemyLifeBonusRefillsAWoundedEnemy) {
    m_Enemy->TakeDamage(nullptr, 25.0f);
    EXPECT_FLOAT_EQ(m_Enemy->m_Life, 35.0f);
    EXPECT_FLOAT_EQ(m_Enemy->m_LifeBar->m_LifeFill->FillAmount(), 35.0f / 60.0f);
    // Storing the multiplier does not touch living enemies. The life stays at 35 through the
    // unrelated bonus and changes when the bonus with the enemy life key is announced.
    SingletonMB<SaveManager>::Instance()->SetEnemyLifeMultiplier(1.5f);
    PermaBonusData_ChestValue other;
    other.m_BonusKey = "PermaBonus_EnemyRespawnTime";
    m_Bonuses->onPermaBonusActivated.Invoke(&other);
    EXPECT_FLOAT_EQ(m_Enemy->m_Life, 35.0f);
    PermaBonusData_ChestValue life;
    life.m_BonusKey = "PermaBonus_EnemyLife";
    m_Bonuses->onPermaBonusActivated.Invoke(&life);
    // The total becomes 60 times 1.5 = 90, and the wounded enemy is filled up to it instead of
    // having its 35 scaled.
    EXPECT_FLOAT_EQ(m_Enemy->m_Life, 90.0f);
    EXPECT_FLOAT_EQ(m_Enemy->m_TotalLife, 90.0f);
}

TEST_F(ZoneEnemyTest, ADeadEnemyIsAnnouncedOnceLiesThenShrinksAwayAndLeavesTheRegistry) {
    int died = 0;
    bool deadWhenAnnounced = false;
    engine::Subscription s = m_Enemy->onDied.Subscribe([&](NewEnemy* _E, bool _Immediate) {
        ++died;
        deadWhenAnnounced = _E->IsDead() && !_Immediate;
    });
    // The enemy and its disc are destroyed during this test, so their end is checked through Refs.
    // m_Enemy is a plain pointer and must not be used after that.
    engine::Ref<NewEnemy> enemy = m_Enemy;
    engine::Ref<engine::GameObject> disc = Disc();
    m_Enemy->TakeDamage(nullptr, 60.0f);
    // Checked without running a frame, so the announcement has to come from within TakeDamage
    // itself.
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(deadWhenAnnounced);
    EXPECT_FALSE(m_Enemy->m_BagModel->ActiveSelf());
    Seconds(2.4);
    // At 2.4 s the body still has its full size; by 3.1 s in total it must have shrunk and been
    // destroyed together with its disc.
    ExpectNear(m_Enemy->GetTransform()->LocalScale(), Vector3::One());
    Seconds(0.7);
    EXPECT_FALSE(enemy);
    EXPECT_FALSE(disc);
    EXPECT_EQ(m_Attacks->FindNearestAttack(0, Vector3::Zero(), 100.0f), nullptr);
    EXPECT_EQ(died, 1);
}

// --- The astronaut's side -------------------------------------------------------------

TEST_F(BulletTest, TheAstronautShootsItsNearestAttackerAtItsRateAndOnlyWithinRange) {
    StartPlaying();
    PlaceAstronaut(Vector3::Zero());
    Seconds(0.5);  // the gun is ready
    StandInTarget* far = Target({0.0f, 0.0f, 9.0f});
    StandInTarget* near = Target({0.0f, 0.0f, 4.0f});
    far->m_Team = near->m_Team = IAttack::c_EnemyTeam;
    // The target is entered in the astronaut's own list of attackers directly, so neither the
    // attack registry nor an enemy's zone takes part in this test.
    m_Player->RegisterAttacker(far);
    Frames(1);
    // Beyond the range of 6: the attack is raised and lowered in the same frame, no shot.
    EXPECT_EQ(m_Player->m_CurrentAttackTarget.Get(), far);
    EXPECT_FALSE(m_Player->m_IsAttacking);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<Bullet>(false).empty());

    // The nearer target is added second, so being chosen shows that distance decides and not the
    // order of entry.
    m_Player->RegisterAttacker(near);
    std::vector<float> shots;
    float last = m_Player->m_AttackTime;
    float start = engine::Time::GameTime();
    // One second holds shots at about 0, 0.4 and 0.8 s; the fourth is due after the loop has
    // ended.
    while (engine::Time::GameTime() < start + 1.0f) {
        Frames(1);
        if (m_Player->m_AttackTime != last) shots.push_back(last = m_Player->m_AttackTime);
    }
    EXPECT_EQ(m_Player->m_CurrentAttackTarget.Get(), near);
    EXPECT_TRUE(m_Player->m_IsAttacking);
    ASSERT_EQ(shots.size(), 3u);  // at once, then each time more than 0.4 s passed
    EXPECT_NEAR(shots[1] - shots[0], 0.4f, 1.5f / 60.0f);
    EXPECT_NEAR(shots[2] - shots[1], 0.4f, 1.5f / 60.0f);
    // The third bullet needs about 0.13 s for 4 units at 30 a second, so it lands within this
    // wait. A fourth, fired at about 1.2 s, is still in flight when the hits are counted.
    Seconds(0.3);
    // Each bullet takes the fire power (the "FireRate" upgrade's value) from the nearest.
    EXPECT_EQ(near->m_Hits, (std::vector<float>{20.0f, 20.0f, 20.0f}));
    EXPECT_TRUE(far->m_Hits.empty());

    // The dead are dropped from the list; the next live one is targeted.
    near->m_Dead = true;
    Frames(1);
    // Two attackers were listed and the dead one is removed. The one left is still chosen as
    // target although it stands beyond the range of 6.
    EXPECT_EQ(m_Player->m_AttackTargets.size(), 1u);
    EXPECT_EQ(m_Player->m_CurrentAttackTarget.Get(), far);
}
