/*
 * Builds one small controller in SetUp and drives an Animator on a "Hero" object through it, then
 * reads back the state, blend, parameters, events and log lines. Time moves only through Frame, in
 * runtime steps of 0.02 s, so the expected moments can be worked out by hand. Changes from Play
 * show in the state info at once, while triggers, conditions, exit times and events take effect in
 * a step. The last test leaves the fixture aside and runs an Animator that has no controller on
 * its own Runtime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/animation/AnimationEventMethods.h"
#include "engine/animation/Animator.h"
#include "support/engine/EngineFixture.h"

using namespace engine;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

namespace {

// Notes each animation event with the game time it came at.
class EventLog : public Behaviour {
public:
    std::vector<std::string> events;
    void Hit() { events.push_back("Hit@" + Stamp()); }
    void Step(const AnimationEvent& e) { events.push_back("Step(" + e.m_StringParameter + ")@" + Stamp()); }

private:
    // Three decimals hide the rounding error that builds up over many 0.02 s steps, so a stamp
    // such as "0.300" can be compared as text.
    static std::string Stamp() {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(Time::GameTime()));
        return buf;
    }
};

class Animators : public enginetest::EngineTest {
protected:
    // Runs once, before the first test of the suite. The names given here are the ones the events
    // pushed into a state's m_Events must carry to reach EventLog.
    static void SetUpTestSuite() {
        AnimationEventMethods::Register("Hit", &EventLog::Hit);
        AnimationEventMethods::Register("Step", &EventLog::Step);
    }
    void SetUp() override {
        // SpeedFactor starts at 1, so Walk plays at its plain speed and the "below 0.5" condition
        // for leaving Walk is not met until a test lowers it.
        c.AddParameter("Go", Type::Trigger).AddParameter("Running", Type::Bool).AddParameter("SpeedFactor", Type::Float, 1);
        c.AddState("Idle", 1.0f, true);
        c.AddState("Walk", 0.8f, true).m_SpeedParameter = "SpeedFactor";
        c.AddState("Attack", 0.5f);
        c.AddState("Construct", 2.0f);
        auto& go = c.AddTransition("Idle", "Walk");
        go.m_Conditions.push_back({"Go", Mode::If, 0});
        // Both conditions sit on one transition, so they are joined by "and": Running must be
        // false and SpeedFactor below 0.5.
        auto& stop = c.AddTransition("Walk", "Idle");
        stop.m_Conditions.push_back({"Running", Mode::IfNot, 0});
        stop.m_Conditions.push_back({"SpeedFactor", Mode::Less, 0.5f});
        auto& back = c.AddTransition("Attack", "Idle");
        // This transition has no conditions and is driven by time alone. An exit time of 1 is the
        // end of Attack, 0.5 s in, and the blend to Idle then takes 0.1 s.
        back.m_HasExitTime = true;
        back.m_ExitTime = 1.0f;
        back.m_Duration = 0.1f;
        GameObject* hero = GameObject::Create("Hero");
        log = hero->AddComponent<EventLog>();
        animator = hero->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(&c);
    }
    // Takes n separate steps instead of one long one, so Frame(10) is ten updates that add up to
    // 0.2 s.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) Rt().Step(1.0 / 50.0);
    }
    std::string Current() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

    AnimatorController c;
    EventLog* log = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(Animators, TriggersWaitForATransitionThatUsesThem) {
    EXPECT_EQ(Current(), "Idle");
    animator->SetTrigger("Go");
    EXPECT_TRUE(animator->IsTriggerSet("Go"));
    Frame();
    // Neither an exit time nor a duration was set on this transition, and one frame is enough for
    // Walk to be the current state.
    EXPECT_EQ(Current(), "Walk");
    EXPECT_FALSE(animator->IsTriggerSet("Go"));  // used up
    // The count tells how often the trigger was set, so it stays 1 after the transition has used
    // the trigger up.
    EXPECT_EQ(animator->TriggerCount("Go"), 1);
    // No transition from Walk uses it: it stays set until reset.
    animator->SetTrigger("Go");
    Frame(3);
    EXPECT_EQ(Current(), "Walk");
    EXPECT_TRUE(animator->IsTriggerSet("Go"));
    animator->ResetTrigger("Go");
    EXPECT_FALSE(animator->IsTriggerSet("Go"));
    // All conditions must hold.
    animator->SetFloat("SpeedFactor", 0.2f);
    // 0.2 meets the speed condition but Running now fails the other one, so Walk holds. Clearing
    // Running below completes the pair.
    animator->SetBool("Running", true);
    Frame();
    EXPECT_EQ(Current(), "Walk");
    animator->SetBool("Running", false);
    Frame();
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(Animators, PlayJumpsToANormalizedTimeAndTheClockMovesItOn) {
    // The jump is visible in the state info straight away, before any frame has run.
    animator->Play("Construct", 0, 0.5f);
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Construct"));
    // A state answers to its bare name and to the name with its layer in front.
    EXPECT_TRUE(info.IsName("Base Layer.Construct"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    Frame();  // the frame of the call shows the pose asked for
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    Frame(10);  // 0.2 s of a 2 s state
    // 0.2 s of 2 s adds 0.1 to the starting 0.5. The tolerance covers the float error of ten
    // additions.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-4f);
    // Frozen, as a finished bridge is.
    animator->SetSpeed(0);
    // A speed of 0 stops the clock but not Play, which still sets the time asked for.
    animator->Play("Construct", 0, 1.0f);
    Frame(20);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    // Without a time the state keeps its own when it is already playing.
    animator->Play("Construct");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

TEST_F(Animators, EventsFireAtTheirNormalizedTimesOnTheGameClock) {
    // The controller was already handed to the animator in SetUp, so it is set again below once
    // the new state and its events are complete.
    auto& swing = c.AddState("Swing", 0.5f, true);
    // Event times are fractions of the state's length: 0.5 of 0.5 s is 0.25 s. The two events are
    // added out of time order, and the log still lists them by time.
    swing.m_Events.push_back({0.5f, "Hit", "", 0, 0});
    swing.m_Events.push_back({0.0f, "Step", "left", 0, 0});
    animator->SetRuntimeAnimatorController(&c);
    Frame();  // t = 0.02
    animator->Play("Swing", 0, 0.0f);
    // The first of these frames, at 0.04, shows time 0 of Swing. Half a loop later is 0.29, so Hit
    // comes with the frame at 0.30; a full loop is 0.54. The next Hit would be due at 0.79, after
    // the last frame, which leaves three events.
    Frame(36);  // to t = 0.74, in frames of 0.02 s
    // Step as the state starts (shown at 0.04), Hit on the first frame past half a loop
    // (0.25 s), Step again a loop (0.5 s) later.
    EXPECT_EQ(log->events, (std::vector<std::string>{"Step(left)@0.040", "Hit@0.300", "Step(left)@0.540"}));
}

TEST_F(Animators, ExitTimeTransitionsBlendOverTheirDuration) {
    animator->Play("Attack", 0, 0.0f);
    // The first frame after Play does not advance the state, so the 24 frames that follow bring it
    // to 0.48 s, or 0.96 of its length, just short of the exit time.
    Frame();
    Frame(24);  // 0.48 s of a 0.5 s state
    EXPECT_EQ(Current(), "Attack");
    EXPECT_FALSE(animator->IsInTransition(0));
    // This frame reaches 0.5 s and starts the blend. While it runs, the state being left stays the
    // current one and the target is read as the next one.
    Frame();
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Attack");
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Idle"));
    Frame(5);  // the 0.1 s blend
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(Animators, CrossFadesTakeNormalizedOrFixedDurationsAndOffsets) {
    // The duration counts in lengths of the state being left, while the offset of 0.25 counts in
    // lengths of Construct.
    animator->CrossFade("Construct", 0.5f, 0, 0.25f);  // half of Idle's 1 s
    EXPECT_TRUE(animator->IsInTransition(0));
    Frame();  // the call's frame
    // 24 frames are 0.48 s of the 0.5 s blend, and one more ends it.
    Frame(24);
    EXPECT_TRUE(animator->IsInTransition(0));
    Frame();
    EXPECT_FALSE(animator->IsInTransition(0));
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Construct"));
    // Construct played on during the blend: 0.5 s of its 2 s adds 0.25 to the offset, which gives
    // 0.5.
    EXPECT_NEAR(info.normalizedTime, 0.25f + 0.5f / 2.0f, 1e-4f);

    animator->CrossFadeInFixedTime("Walk", 0.1f, 0, 0.4f);  // 0.4 s into a 0.8 s state
    EXPECT_NEAR(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    // One frame for the call and five for the 0.1 s blend.
    Frame(6);
    EXPECT_EQ(Current(), "Walk");
    // A blend already done on arrival is a jump.
    animator->CrossFade("Idle", 0.3f, 0, 0.0f, 1.0f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(Animators, ASpeedParameterScalesItsState) {
    animator->SetTrigger("Go");
    Frame();
    animator->Play("Walk", 0, 0.0f);
    animator->SetFloat("SpeedFactor", 2.0f);
    Frame();
    // 0.2 s times 2 is 0.4 s of state time, half of 0.8 s.
    Frame(10);  // 0.2 s at twice the speed of a 0.8 s state
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(info.speedMultiplier, 2.0f);
}

TEST_F(Animators, UnknownNamesAreReportedOnceAndChangeNothing) {
    // Must exist before the calls whose warnings it collects. Four calls give three lines, as the
    // second use of "Missing" stays silent.
    LogCapture capture;
    animator->SetFloat("Missing", 1);
    animator->SetFloat("Missing", 2);
    animator->Play("Nowhere");
    animator->SetInteger("Running", 3);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(capture.Lines(LogType::Warning),
              (std::vector<std::string>{"Animator of 'Hero': no parameter named 'Missing'",
                                        "Animator of 'Hero': no state named 'Nowhere'",
                                        "Animator of 'Hero': parameter 'Running' is a Bool, not a Int"}));
}

TEST_F(Animators, DeactivationResetsToTheDefaultsUnlessKept) {
    animator->Play("Construct", 0, 0.7f);
    animator->SetBool("Running", true);
    // Switching the object off and on again drops both the state and the parameter values, back to
    // what they were after SetUp.
    animator->GetGameObject()->SetActive(false);
    animator->GetGameObject()->SetActive(true);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FALSE(animator->GetBool("Running"));
    // With the flag set, the same round trip leaves Construct playing.
    animator->SetKeepAnimatorStateOnDisable(true);
    animator->Play("Construct", 0, 0.7f);
    animator->GetGameObject()->SetActive(false);
    animator->GetGameObject()->SetActive(true);
    EXPECT_EQ(Current(), "Construct");
}

TEST(AnimatorRecording, WithoutAControllerItRecordsWhatItIsAsked) {
    // Stands in for the fixture's runtime and has to exist before the first object is created.
    Runtime runtime;
    auto* a = GameObject::Create("Rod")->AddComponent<Animator>();
    a->SetTrigger("Happy");
    a->SetFloat("SpeedFactor", 1.5f);
    // There is no list of states to check the name against, so it is taken as given along with its
    // time.
    a->Play("Cast", 0, 0.25f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Cast"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_TRUE(a->IsTriggerSet("Happy"));
    EXPECT_FLOAT_EQ(a->GetFloat("SpeedFactor"), 1.5f);
    a->CrossFade("Reel", 0.5f, 0, 0.0f);
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Reel"));
    // As with a controller, the first step belongs to the call, and the 0.5 s of the second
    // completes the blend.
    runtime.Step(0.02);
    runtime.Step(0.5);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Reel"));
}
