/*
 * Steps a game clock by hand and checks how a single item spins, stands passive, times out, flies
 * and is collected. MakeItem builds one with round-number settings, Frames advances time, and the
 * tests then read the item's fields and transform directly. A flight takes its first step inside
 * MoveTo with the length of the last frame, so the flight tests run a frame before they call it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/player/Currency.h"
#include "support/game/GameTestFixture.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

class CurrencyTest : public outpost::gametest::GameTest {
protected:
    // An item lying free at `_Position`, its model tilted by 30 degrees.
    Currency* MakeItem(Vector3 _Position = Vector3::Zero()) {
        engine::GameObject* go = engine::GameObject::Create("Currency_Wood");
        // The object stays inactive while it gets its components and settings, so the item first
        // becomes active with its model, base and trigger assigned.
        go->SetActive(false);
        go->GetTransform()->SetPosition(_Position);
        engine::GameObject* model = engine::GameObject::Create("Model", go->GetTransform());
        model->GetTransform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f));
        engine::GameObject* base = engine::GameObject::Create("Base", go->GetTransform());
        auto* trigger = go->AddComponent<engine::SphereCollider>();
        trigger->SetIsTrigger(true);
        auto* item = go->AddComponent<Currency>();
        item->m_ModelTr = model->GetTransform();
        item->m_BaseModel = base;
        item->m_Trigger = trigger;
        item->m_RotationDuration = 2.0f;
        item->m_MoveDuration = 0.4f;
        item->m_MoveHeight = 2.0f;
        // A curve that is zero from start to end keeps flights flat, so a test that wants an arc
        // sets its own.
        item->m_HeightCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
        go->SetActive(true);
        return item;
    }
    void Frames(int _Count, double _Dt = 0.1) {
        for (int i = 0; i < _Count; ++i) Rt().Step(_Dt);
    }
    static void ExpectNear(const Vector3& _Actual, const Vector3& _Expected) {
        EXPECT_NEAR(_Actual.x, _Expected.x, 1e-4f);
        EXPECT_NEAR(_Actual.y, _Expected.y, 1e-4f);
        EXPECT_NEAR(_Actual.z, _Expected.z, 1e-4f);
    }
};

}  // namespace

// With a turn of 2 s, five frames of 0.1 s make 360 * 0.5 / 2 = 90 degrees. The spin stands on the
// left of the product, so it turns the tilted model about the vertical and not about its own
// leaning axis.
TEST_F(CurrencyTest, AFreeItemSpinsAboutTheVerticalOnTopOfItsStartRotation) {
    Currency* item = MakeItem();
    Frames(5);  // 0.5 s of a 2 s turn
    EXPECT_NEAR(item->m_RotAngle, 90.0f, 1e-3f);
    Quaternion expected = Quaternion::AngleAxis(90.0f, Vector3::Up()) * Quaternion::Euler(0.0f, 0.0f, 30.0f);
    EXPECT_LT(Quaternion::Angle(item->m_ModelTr->LocalRotation(), expected), 0.01f);
}

TEST_F(CurrencyTest, APassiveItemStandsStillWithoutBaseOrTrigger) {
    Currency* item = MakeItem();
    Frames(2);
    item->SetPassive();
    const float angle = item->m_RotAngle;
    Frames(5);
    EXPECT_EQ(item->m_RotAngle, angle);
    // Passive also drops the 30 degree tilt: the model goes back to identity instead of freezing
    // in its last pose.
    EXPECT_LT(Quaternion::Angle(item->m_ModelTr->LocalRotation(), Quaternion::Identity()), 0.01f);
    EXPECT_FALSE(item->m_BaseModel->ActiveSelf());
    EXPECT_FALSE(item->m_Trigger->Enabled());
}

TEST_F(CurrencyTest, AnItemWithATimeoutDestroysItselfWhenItRunsOut) {
    engine::Ref<Currency> item = MakeItem();
    Frames(1);
    item->SetTimeout(1.0f);
    Frames(9, 0.1);
    ASSERT_TRUE(item);
    EXPECT_NEAR(item->m_Timeout, 0.1f, 1e-4f);
    // Nine frames leave 0.1 s. The next one brings the rest to about zero, where rounding could go
    // either way, so a second frame makes the end certain.
    Frames(2, 0.1);
    EXPECT_FALSE(item);
}

TEST_F(CurrencyTest, AFlightFollowsItsArcAndCallsBackOnTheFrameAfterReachingTheTarget) {
    Currency* item = MakeItem({0.0f, 0.0f, 0.0f});
    // The arc's profile is clamped to 0..1: a curve at 5 raises the item by m_MoveHeight.
    item->m_HeightCurve = engine::AnimationCurve::Linear(0.0f, 5.0f, 0.75f, 5.0f);
    // This key brings the height back to zero. The steps at 0.25, 0.5 and 0.75 of the flight are
    // raised by 2, and the one at 1 ends on the target's own height.
    item->m_HeightCurve.AddKey(1.0f, 0.0f);
    Frames(1);  // frame time 0.1 s: a quarter of the flight per frame
    std::vector<Currency*> landed;
    item->MoveTo({4.0f, 0.0f, 8.0f}, [&landed](Currency* _Item) { landed.push_back(_Item); });
    ExpectNear(item->GetTransform()->Position(), {1.0f, 2.0f, 2.0f});  // the first step runs at once
    Frames(1);
    ExpectNear(item->GetTransform()->Position(), {2.0f, 2.0f, 4.0f});
    Frames(2);
    ExpectNear(item->GetTransform()->Position(), {4.0f, 0.0f, 8.0f});
    EXPECT_TRUE(landed.empty());
    Frames(1);
    EXPECT_EQ(landed, std::vector<Currency*>{item});
    Frames(3);
    EXPECT_EQ(landed.size(), 1u);
}

// The first step is ten times as long as the flight, yet the item stops at the target, and the
// callback still waits for the next frame.
TEST_F(CurrencyTest, AFlightShorterThanAFrameLandsOnTheFirstFrameAndCallsBackOnTheSecond) {
    Currency* item = MakeItem();
    item->m_MoveDuration = 0.01f;
    Frames(1);
    int calls = 0;
    item->MoveTo({3.0f, 1.0f, 0.0f}, [&calls](Currency*) { ++calls; });
    ExpectNear(item->GetTransform()->Position(), {3.0f, 1.0f, 0.0f});
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(CurrencyTest, AnItemCollectedWhileFlyingStopsWhereItIsAndNeverLands) {
    Currency* item = MakeItem();
    std::vector<Currency*> collected;
    engine::Subscription s = item->onCollected.Subscribe([&collected](Currency* _Item) { collected.push_back(_Item); });
    Frames(1);
    item->SetTimeout(0.3f);
    int landings = 0;
    item->MoveTo({0.0f, 0.0f, 8.0f}, [&landings](Currency*) { ++landings; });
    Frames(1);
    const Vector3 caught = item->GetTransform()->Position();
    item->Collect();

    EXPECT_EQ(collected, std::vector<Currency*>{item});
    EXPECT_TRUE(item->IsCollected());
    EXPECT_FALSE(item->m_HasTimeout);
    EXPECT_FALSE(item->m_BaseModel->ActiveSelf());
    EXPECT_FALSE(item->m_Trigger->Enabled());
    engine::Ref<Currency> alive = item;
    // Six frames are 0.6 s, past both the 0.3 s time-out and the 0.4 s flight, so either would
    // have shown by now.
    Frames(6);
    ASSERT_TRUE(alive);  // the collector destroys it, not the disarmed time-out
    EXPECT_EQ(landings, 0);
    ExpectNear(item->GetTransform()->Position(), caught);
}
