/*
 * Checks how single enemies fight, die, pay and are remembered, and how a blocker follows a group
 * of them. An enemy's death reaches the save store, the money stack and the blocker's counter, and
 * the tests read it at those ends. Guards have to be built before their blocker, which is placed
 * in the same group and takes pointers to them. Rebuilding the group under equal names stands for
 * a reload, because the saved deaths are found again by the new objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/UI/Text.h"
#include "game/player/Combat/CombatFixture.h"
#include "gameplay/player/Combat/Enemy.h"
#include "gameplay/player/Combat/EnemyCollectible.h"

using engine::Vector3;

namespace {

// Older enemies placed in a group "Guards" of the level, in a row along x at z = 0, and a
// blocker over them with its counter and its barrier.
class EnemyTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        StartPlaying();
        // 12 units lie beyond the astronaut's reach of 6, so no fight starts before a test moves
        // it closer.
        PlaceAstronaut({0.0f, 0.0f, -12.0f});
        Seconds(0.5);  // the astronaut's gun is ready
    }
    // Replaces m_Group on each call, so a test that rebuilds must destroy the old group first. The
    // names depend only on the index, which lets a second build meet the states saved by the
    // first. A guard pays 5 + 3 = 8 money in two packs.
    std::vector<Enemy*> Guards(int32_t _Count) {
        engine::AwakeBatch batch;
        m_Group = engine::GameObject::Create("Guards", m_Level->GetTransform());
        std::vector<Enemy*> guards;
        for (int32_t i = 0; i < _Count; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Guard_" + std::to_string(i), m_Group->GetTransform());
            go->GetTransform()->SetPosition({2.0f * static_cast<float>(i), 0.0f, 0.0f});
            Enemy* enemy = go->AddComponent<Enemy>();
            enemy->m_BulletPrefab = Template("Templates/Combat/EnemyBullet");
            enemy->m_LifeBase = 40.0f;
            enemy->m_AttackRange = 3.0f;
            enemy->m_AttackOutRange = 9.0f;
            enemy->m_BulletSpeed = 40.0f;
            enemy->m_BulletDamage = 5;
            enemy->m_Rewards = {CurrencyPack{m_Money, 5}, CurrencyPack{m_Money, 3}};
            guards.push_back(enemy);
        }
        return guards;
    }
    EnemyCollectible* Blocker(const std::vector<Enemy*>& _Guards) {
        // The guards, counter and barrier are assigned before the batch closes, so the blocker
        // wakes with its references complete.
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("Blocker", m_Group->GetTransform());
        engine::GameObject* counter = engine::GameObject::Create("Counter", go->GetTransform());
        engine::GameObject* barrier = engine::GameObject::Create("Barrier", go->GetTransform());
        barrier->GetTransform()->SetLocalScale({4.0f, 2.0f, 1.0f});
        auto* blocker = go->AddComponent<EnemyCollectible>();
        for (Enemy* guard : _Guards) blocker->m_Enemies.emplace_back(guard);
        blocker->m_CounterContainer = counter;
        blocker->m_CounterText = counter->AddComponent<engine::UI::Text>();
        blocker->m_BlockerTr = barrier->GetTransform();
        blocker->m_DestroyDuration = 0.5f;
        blocker->m_DestroyCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        m_Barrier = barrier;
        return blocker;
    }
    static std::string Counter(EnemyCollectible* _Blocker) { return _Blocker->m_CounterText->GetText(); }
    int32_t Money() const { return m_Stack->GetCurrencyCount(m_Money); }

    engine::GameObject* m_Group = nullptr;
    // A Ref, not a plain pointer, because the tests ask whether the barrier still exists after the
    // blocker has destroyed it.
    engine::Ref<engine::GameObject> m_Barrier;
};

}  // namespace

TEST_F(EnemyTest, WithinTheAstronautsReachItIsShotFightsBackAndPaysItsRewardList) {
    Enemy* guard = Guards(1)[0];
    Frames(2);
    EXPECT_FALSE(guard->IsListedByPlayer());
    EXPECT_EQ(guard->GetState(), Enemy::State::IDLE);
    int32_t money = Money();

    // Within the astronaut's range of 6 it is listed and shot at; the first hit makes it fight.
    PlaceAstronaut({0.0f, 0.0f, -5.5f});
    Frames(2);
    EXPECT_TRUE(guard->IsListedByPlayer());
    EXPECT_TRUE(m_Player->m_IsAttacking);
    // 0.3 s leaves time for one hit only: 40 - 20 = 20 life.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(guard->m_Life, 20.0f);
    EXPECT_EQ(guard->GetState(), Enemy::State::GO_TO_TARGET);
    EXPECT_EQ(guard->m_AttackTarget.Get(), static_cast<IAttack*>(m_Player));

    // The second hit kills it: the packs are paid 0.2 s apart and the death is saved.
    for (int32_t frame = 0; frame < 60 && !guard->IsDead(); ++frame) Frames(1);
    ASSERT_EQ(guard->GetState(), Enemy::State::DIE);
    // The first pack of 5 is paid at the death itself. At 0.15 s nothing has been added, and at
    // 0.25 s the second pack of 3 has followed.
    EXPECT_EQ(Money(), money + 5);
    Seconds(0.15);
    EXPECT_EQ(Money(), money + 5);
    Seconds(0.1);
    EXPECT_EQ(Money(), money + 8);
    EXPECT_EQ(SingletonMB<SaveManager>::Instance()->GetObjectState("Enemy", guard->GetGameObject(), true), 1);
    // The astronaut's target list is checked a frame after the death, once the guard has had a
    // chance to withdraw from it.
    Frames(1);
    EXPECT_FALSE(guard->IsListedByPlayer());
    EXPECT_TRUE(m_Player->m_AttackTargets.empty());
}

TEST_F(EnemyTest, LeftAloneItStaysOfferedOnlyWhileTheAstronautIsWithinReach) {
    m_Player->m_FirePower = 0;
    Enemy* guard = Guards(1)[0];
    PlaceAstronaut({0.0f, 0.0f, -5.5f});
    Frames(2);
    EXPECT_TRUE(guard->IsListedByPlayer());
    // A hit of nothing still makes it fight; out of its out range it gives up and withdraws.
    Seconds(0.3);
    EXPECT_EQ(guard->GetState(), Enemy::State::GO_TO_TARGET);
    // 15 units exceed the guard's out range of 9, so it breaks off even though it was never hurt.
    PlaceAstronaut({0.0f, 0.0f, -15.0f});
    Frames(2);
    EXPECT_EQ(guard->GetState(), Enemy::State::RETURN_TO_SPOT);
    EXPECT_FALSE(guard->IsListedByPlayer());
    Seconds(2.0);
    EXPECT_EQ(guard->GetState(), Enemy::State::IDLE);
}

TEST_F(EnemyTest, TheBlockerCountsItsEnemiesAndFlattensAwayAfterTheLast) {
    std::vector<Enemy*> guards = Guards(3);
    EnemyCollectible* blocker = Blocker(guards);
    int32_t killed = 0;
    // The subscription is held in a local so that it lasts until the test ends.
    engine::Subscription s = blocker->onEnemyKilled.Subscribe([&] { ++killed; });
    Frames(1);
    EXPECT_EQ(Counter(blocker), "0/3");
    // 100 damage exceeds the life of 40, so one call kills. The counter is read with no frame in
    // between, so it must be updated by the death event itself.
    guards[0]->TakeDamage(nullptr, 100.0f);
    EXPECT_EQ(Counter(blocker), "1/3");
    guards[1]->TakeDamage(nullptr, 100.0f);
    EXPECT_EQ(Counter(blocker), "2/3");
    EXPECT_EQ(blocker->GetNumberKilled(), 2);
    EXPECT_TRUE(blocker->m_CounterContainer->ActiveSelf());
    guards[2]->TakeDamage(nullptr, 100.0f);
    EXPECT_EQ(Counter(blocker), "3/3");
    EXPECT_EQ(killed, 3);
    EXPECT_FALSE(blocker->m_CounterContainer->ActiveSelf());

    // Half of the 0.5 s has passed. On the linear curve the height of 2 is then about 1, and the
    // wide bounds allow for frame steps. Width is untouched, as only y shrinks.
    Seconds(0.25);
    ASSERT_TRUE(m_Barrier);
    float height = m_Barrier->GetTransform()->LocalScale().y;
    EXPECT_LT(height, 1.6f);
    EXPECT_GT(height, 0.6f);
    EXPECT_FLOAT_EQ(m_Barrier->GetTransform()->LocalScale().x, 4.0f);
    // 0.25 s + 0.3 s = 0.55 s, past the end of the flattening.
    Seconds(0.3);
    EXPECT_FALSE(m_Barrier);
}

TEST_F(EnemyTest, OnReloadEnemiesSavedAsDeadStayDeadWithoutRewardAndTheirBlockerGoesAtOnce) {
    std::vector<Enemy*> guards = Guards(3);
    Blocker(guards);
    Frames(1);
    guards[0]->TakeDamage(nullptr, 100.0f);
    guards[2]->TakeDamage(nullptr, 100.0f);
    // Gives both dead guards time to pay their second packs, so that late payments are not
    // mistaken for rewards after the reload.
    Seconds(1.0);
    int32_t money = Money();

    // The level is built again with the same names.
    engine::Object::Destroy(m_Group);
    Frames(1);
    guards = Guards(3);
    // Saved deaths are announced during the frame after the build, not while the guards wake, so
    // handlers added here still hear them. Guards 0 and 2 each add one true, and the living guard
    // 1 adds nothing.
    std::vector<bool> immediate;
    for (Enemy* guard : guards)
        guard->onDied.Subscribe([&immediate](Enemy*, bool _Immediate) { immediate.push_back(_Immediate); }).Release();
    EnemyCollectible* blocker = Blocker(guards);
    // Refs are taken before the frame runs, since it destroys the guards saved as dead and their
    // plain pointers in the list can no longer be used.
    engine::Ref<Enemy> alive = guards[1];
    engine::Ref<Enemy> dead = guards[0];
    Frames(1);
    EXPECT_EQ(immediate, (std::vector<bool>{true, true}));
    EXPECT_FALSE(dead);
    EXPECT_EQ(Counter(blocker), "2/3");
    EXPECT_TRUE(m_Barrier);

    alive->TakeDamage(nullptr, 100.0f);
    EXPECT_EQ(Counter(blocker), "3/3");
    Seconds(1.0);
    EXPECT_FALSE(m_Barrier);
    // Only the guard killed just now pays, 5 + 3 = 8. The two restored deaths add nothing.
    EXPECT_EQ(Money(), money + 8);

    // Once all are saved dead, the next build removes the barrier at once.
    engine::Object::Destroy(m_Group);
    Frames(1);
    guards = Guards(3);
    blocker = Blocker(guards);
    // A single frame is far shorter than the 0.5 s flattening, so the barrier can only have gone
    // without it.
    Frames(1);
    EXPECT_FALSE(m_Barrier);
    EXPECT_FALSE(blocker->m_CounterContainer->ActiveSelf());
    EXPECT_EQ(Money(), money + 8);
}
