/*
 * Checks the looping scale animation of a single object, started either by a call or by the object
 * being enabled. The helper returns a pulse that is awake with its fields set, and the tests step
 * it in quarters of its one-second period to compare the scale with worked values. A stop, by call
 * or by hiding the object, has to bring back the start scale at once.
 */
#include <gtest/gtest.h>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "support/game/GameTestFixture.h"
#include "ui/Pulse.h"

namespace {

class PulseTest : public outpost::gametest::GameTest {
protected:
    Pulse* MakePulse(bool _OnEnable = false) {
        // The batch ends as the function returns, so the caller gets a pulse that is already
        // awake. With _OnEnable true it is already running too, which it could not be if it had
        // woken before its fields were set.
        engine::AwakeBatch batch;  // woken with its fields set
        engine::GameObject* go = engine::GameObject::Create("Arrow");
        // A start scale of 2 tells a return to the start scale apart from a reset to 1.
        go->GetTransform()->SetLocalScale({2.0f, 2.0f, 2.0f});
        auto* pulse = go->AddComponent<Pulse>();
        pulse->m_PulseDuration = 1.0f;
        pulse->m_PulseFactor = 1.5f;
        pulse->m_PulseCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        pulse->m_PulseOnEnable = _OnEnable;
        return pulse;
    }
    void Frames(int _Count, double _Dt) {
        for (int i = 0; i < _Count; ++i) Rt().Step(_Dt);
    }
};

TEST_F(PulseTest, TheScaleFollowsTheCurveFromTheStartScaleAndRepeats) {
    Pulse* pulse = MakePulse();
    pulse->PlayPulse();
    Frames(2, 0.25);  // half way: 2 x (1 + 0.5 x 0.5)
    EXPECT_NEAR(pulse->GetTransform()->LocalScale().x, 2.5f, 1e-3f);
    Frames(3, 0.25);  // past the end the period starts again from the start scale
    // Five steps make 1.25 s, which is 0.25 into the second period: 2 x (1 + 0.25 x 0.5) = 2.25.
    EXPECT_NEAR(pulse->GetTransform()->LocalScale().x, 2.25f, 1e-3f);
    EXPECT_TRUE(pulse->IsPulsing());
    pulse->StopPulse();
    EXPECT_FLOAT_EQ(pulse->GetTransform()->LocalScale().x, 2.0f);
    // Further frames must leave the scale alone once the pulse is stopped.
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(pulse->GetTransform()->LocalScale().x, 2.0f);
}

TEST_F(PulseTest, APulseOnEnableStartsWithTheObjectAndStopsBackAtItsScaleWhenHidden) {
    Pulse* pulse = MakePulse(true);
    EXPECT_TRUE(pulse->IsPulsing());
    Frames(2, 0.25);
    pulse->GetGameObject()->SetActive(false);
    // No frame runs after the object is hidden, so both the stop and the restored scale must come
    // from the disabling itself.
    EXPECT_FALSE(pulse->IsPulsing());
    EXPECT_FLOAT_EQ(pulse->GetTransform()->LocalScale().x, 2.0f);
}

}  // namespace
