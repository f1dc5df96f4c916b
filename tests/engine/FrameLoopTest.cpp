/*
 * Drives the runtime one frame at a time with chosen frame times and checks what each frame does:
 * how many fixed steps it runs, how the clocks move, and in what order callbacks and hooks fire.
 * Frame time collects in an accumulator that is spent in fixed steps of 0.02 s, which explains
 * most of the expected numbers. Tests that need a runtime of their own must first get rid of the
 * fixture's, since two cannot exist together.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Debug.h"
#include "engine/Time.h"
#include "support/engine/EngineFixture.h"

using engine::FrameStage;
using engine::GameObject;
using engine::Time;
using enginetest::EngineTest;
using Log = std::vector<std::string>;

class FrameLoop : public EngineTest {};

TEST_F(FrameLoop, FixedStepsPerFrameFollowTheAccumulator) {
    struct Case {
        double frame;
        std::vector<int32_t> steps;
    };
    // Each list holds the fixed steps of successive frames. At 0.03 the first frame runs one step
    // and leaves 0.01, so the second has 0.04 to spend and runs two. At 1/60 the first frame falls
    // short of 0.02, and the sixth must count as a full step although 1/60 has no exact binary
    // value.
    const Case cases[] = {
        {0.02, {1, 1, 1, 1}},
        {0.03, {1, 2, 1, 2}},
        {0.05, {2, 3, 2, 3}},
        {0.007, {0, 0, 1, 0, 0, 1, 0, 0, 1}},
        {1.0 / 60.0, {0, 1, 1, 1, 1, 1, 0}},  // six frames are exactly five steps
        {0.0, {0, 0}},
        {1.0, {16, 16}},  // capped; the rest is dropped, not carried
    };
    for (const auto& c : cases) {
        // A new runtime for each row keeps the remainder of the last row out of the next. The old
        // one has to be shut down first.
        Shutdown();
        m_runtime = std::make_unique<engine::Runtime>();
        std::vector<int32_t> seen;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Rt().Step(c.frame);
            seen.push_back(Rt().FixedStepsLastFrame());
        }
        EXPECT_EQ(seen, c.steps) << "frame time " << c.frame;
    }
}

TEST_F(FrameLoop, ClocksAdvanceAsTheFramesSay) {
    struct Probe : engine::Behaviour {
        std::vector<float> fixedDeltas, fixedTimes;
        // Starting at -1 makes an Update that did not run visible, since neither clock value would
        // be negative.
        float updateDelta = -1, updateTime = -1;
        void FixedUpdate() override {
            // During a fixed step the same Time calls report the step length and the fixed clock,
            // not the values of the frame.
            fixedDeltas.push_back(Time::DeltaTime());
            fixedTimes.push_back(Time::GameTime());
            EXPECT_TRUE(Time::InFixedTimeStep());
        }
        void Update() override {
            updateDelta = Time::DeltaTime();
            updateTime = Time::GameTime();
        }
    };
    auto* p = GameObject::Create("P")->AddComponent<Probe>();
    EXPECT_EQ(Time::FrameCount(), 0);
    // 0.05 holds two steps, which end at 0.02 and 0.04; the last 0.01 stays in the accumulator.
    Rt().Step(0.05);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_FLOAT_EQ(p->updateDelta, 0.05f);
    EXPECT_FLOAT_EQ(p->updateTime, 0.05f);
    EXPECT_EQ(p->fixedDeltas, (std::vector<float>{0.02f, 0.02f}));
    EXPECT_EQ(p->fixedTimes, (std::vector<float>{0.02f, 0.04f}));

    Time::SetTimeScale(0.5f);
    // At half scale 0.1 s adds only 0.05 to game time, giving 0.05 + 0.05 = 0.1, while unscaled
    // time gets the full amount, 0.05 + 0.1 = 0.15.
    Rt().Step(0.1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::GameTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 0.15f);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 0.15f);  // virtual clock
    Time::SetTimeScale(0.0f);
    p->fixedDeltas.clear();
    Rt().Step(0.1);
    EXPECT_TRUE(p->fixedDeltas.empty());  // paused game time: no physics
    EXPECT_FLOAT_EQ(Time::GameTime(), 0.1f);

    engine::LogCapture capture;
    // Both setters clamp a bad value instead of ignoring it: -1 becomes 0 and a zero step becomes
    // 0.0001. Together the two calls log two warnings.
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Time::SetFixedDeltaTime(0.0f);  // would spin forever
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.0001f);
    EXPECT_EQ(capture.Lines(engine::LogType::Warning).size(), 2u);
}

TEST_F(FrameLoop, RunForAndRunUntilUseTheTargetFrameRate) {
    // RunFor returns the number of frames it ran: one second at the initial rate of 60, then half
    // a second at 30, which is 15.
    EXPECT_EQ(Rt().RunFor(1.0), 60);
    EXPECT_NEAR(Time::GameTime(), 1.0f, 1e-5f);
    Time::SetTargetFrameRate(30);
    EXPECT_EQ(Rt().RunFor(0.5), 15);
    int32_t start = Time::FrameCount();
    EXPECT_TRUE(Rt().RunUntil([&] { return Time::FrameCount() == start + 3; }, 10));
    EXPECT_EQ(Time::FrameCount(), start + 3);
    // A condition that stays false uses up the whole limit of 4 frames, so the count ends at 3 + 4
    // = 7 past start.
    EXPECT_FALSE(Rt().RunUntil([] { return false; }, 4));
    EXPECT_EQ(Time::FrameCount(), start + 7);
}

TEST_F(FrameLoop, HooksRunAtTheirStagesInOrderAndStopWhenDropped) {
    struct R : engine::Behaviour {
        Log* m_log = nullptr;
        void FixedUpdate() override { m_log->push_back("FixedUpdate"); }
        void Update() override { m_log->push_back("Update"); }
        void LateUpdate() override { m_log->push_back("LateUpdate"); }
    };
    GameObject::Create("R")->AddComponent<R>()->m_log = &log;
    // Holds the subscriptions that keep the hooks alive, so clearing it removes them together.
    std::vector<engine::Subscription> hooks;
    auto add = [&](FrameStage stage, const char* name, int32_t order = 0) {
        hooks.push_back(Rt().AddHook(stage, [this, name] { log.push_back(name); }, order));
    };
    // Hooks are added out of frame order, so the expected sequence can come only from the stages
    // and, within one stage, from the order value: -10 runs before 10 although it was added later.
    add(FrameStage::Render, "Render");
    add(FrameStage::EndOfFrame, "EndOfFrame");
    add(FrameStage::AfterLateUpdate, "AfterLateUpdate");
    add(FrameStage::AfterUpdate, "AfterUpdate");
    add(FrameStage::BeforeUpdate, "input", 10);
    add(FrameStage::BeforeUpdate, "early-input", -10);
    add(FrameStage::AfterFixedStep, "physics");
    add(FrameStage::FrameStart, "FrameStart");
    // 0.04 gives two fixed steps, and the AfterFixedStep hook follows each of them instead of
    // running once per frame.
    Rt().Step(0.04);
    EXPECT_EQ(log, (Log{"FrameStart", "FixedUpdate", "physics", "FixedUpdate", "physics", "early-input", "input",
                        "Update", "AfterUpdate", "LateUpdate", "AfterLateUpdate", "EndOfFrame", "Render"}));
    hooks.clear();
    log.clear();
    // Nothing was left over from 0.04, and 0.001 is too short for a fixed step, so FixedUpdate is
    // absent.
    Rt().Step(0.001);
    EXPECT_EQ(log, (Log{"Update", "LateUpdate"}));
}

TEST_F(FrameLoop, OnlyOneRuntimeAtATimeAndStepInsideAFrameIsRefused) {
    EXPECT_THROW(engine::Runtime second, std::logic_error);
    struct Reenter : engine::Behaviour {
        void Update() override { engine::Runtime::Current().Step(0.1); }
    };
    engine::LogCapture capture;
    GameObject::Create("Re")->AddComponent<Reenter>();
    // The nested Step logs an error and returns without running a frame, so the count stays at 1.
    Rt().Step(0.01);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "called from inside a frame"), 1u);
}

// A plain TEST, because the fixture would already hold a runtime and building this one would
// throw.
TEST(FrameLoopWallClock, RealTimeFollowsTheWallClockNotTheFrames) {
    engine::RuntimeSettings settings;
    settings.clock = engine::ClockMode::Wall;
    engine::Runtime runtime(settings);
    runtime.Step(5.0);
    EXPECT_FLOAT_EQ(Time::GameTime(), 5.0f);
    // Five simulated seconds pass in one call, so the wall clock stays far behind as long as that
    // call takes less than five real seconds.
    EXPECT_LT(Time::RealtimeSinceStartup(), 5.0f);
    EXPECT_GE(Time::RealtimeSinceStartup(), 0.0f);
}
