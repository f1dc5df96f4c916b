/*
 * Pins down when routines run, resume and end, measured in frames of a clock that the tests step
 * by hand. Waiter holds the routine bodies; StartRoutine runs one up to its first wait, and
 * Rt().Step drives the rest. Most bodies write to the fixture's log through Note, which adds the
 * frame number, so one comparison checks both order and timing. A handle reads as true while its
 * routine lives and as false once it has ended or been stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "support/engine/EngineFixture.h"

using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using enginetest::EngineTest;
using Log = std::vector<std::string>;

namespace {

enum class Wait { NextFrame, Seconds, Realtime, EndOfFrame, FixedUpdate };

// Counts a destructor call: shows a stopped routine's locals are released.
struct Guard {
    int* count;
    ~Guard() { ++*count; }
};

struct Waiter : engine::Behaviour {
    Log* m_log = nullptr;
    int32_t m_updates = 0;
    int32_t m_lateUpdates = 0;
    // The -1 values mean not resumed yet. No expected frame or count is negative, so a routine
    // that never resumes fails its case.
    int32_t m_resumedFrame = -1;
    int32_t m_updatesAtResume = -1;
    int32_t m_lateAtResume = -1;
    bool m_flag = false;
    int m_guards = 0;
    bool m_reachedEnd = false;

    void Update() override { ++m_updates; }
    void LateUpdate() override { ++m_lateUpdates; }
    bool Flag() const { return m_flag; }
    // Appends the text with the current frame, for example "b@1" for a step reached in frame 1.
    // m_log must be set before any routine calls this; MakeWaiter does so.
    void Note(const std::string& s) { m_log->push_back(s + "@" + std::to_string(Time::FrameCount())); }

    // Waits once in the chosen way, then records the frame and how many Update and LateUpdate
    // calls had been made. The two counts show at which point inside the frame the resume fell.
    Routine WaitOnce(Wait kind, float seconds) {
        if (kind == Wait::NextFrame) {
            co_await engine::NextFrame();
        } else if (kind == Wait::Seconds) {
            co_await engine::WaitForSeconds(seconds);
        } else if (kind == Wait::Realtime) {
            co_await engine::WaitForSecondsRealtime(seconds);
        } else if (kind == Wait::EndOfFrame) {
            co_await engine::WaitForEndOfFrame();
        } else {
            co_await engine::WaitForFixedUpdate();
        }
        m_resumedFrame = Time::FrameCount();
        m_updatesAtResume = m_updates;
        m_lateAtResume = m_lateUpdates;
    }

    Routine Steps() {
        Note("a");
        co_await engine::NextFrame();
        Note("b");
        co_await engine::NextFrame();
        Note("c");
    }

    Routine NoWait() {
        Note("ran");
        co_return;
    }

    // Passes two opposite waits on one flag, so the flag has to become true and then false again
    // before the end is reached.
    Routine UntilFlag() {
        Note("until-start");
        co_await engine::WaitUntil(this, &Waiter::Flag);
        Note("until-done");
        co_await engine::WaitWhile(this, &Waiter::Flag);
        Note("while-done");
    }

    Routine Child(int32_t frames) {
        Note("child-start");
        // With 0 frames the loop never waits, so the child finishes inside its first run.
        for (int32_t i = 0; i < frames; ++i) co_await engine::NextFrame();
        Note("child-end");
    }

    Routine Parent() {
        Note("parent-start");
        co_await Child(2);
        Note("parent-after-child");
        co_await Child(0);  // finishes in its first run: the parent goes straight on
        Note("parent-end");
    }

    Routine Forever() {
        // The guard lives in the coroutine's frame. The loop has no exit, so its destructor can
        // only run when that frame is destroyed from outside, and m_guards then counts the stopped
        // routines.
        Guard guard{&m_guards};
        for (;;) {
            Note("tick");
            co_await engine::NextFrame();
        }
    }

    Routine AwaitHandle(RoutineHandle other) {
        co_await other;
        Note("other-ended");
    }

    Routine StopsItself() {
        Note("self-1");
        StopAllRoutines();
        Note("self-2");  // runs on to the next wait
        co_await engine::NextFrame();
        // Reached only if a stopped routine were resumed after its wait.
        m_reachedEnd = true;
    }

    Routine Throws() {
        co_await engine::NextFrame();
        throw std::runtime_error("broken");
    }
};

class Routines : public EngineTest {
protected:
    // Creates a new object with a Waiter on it and connects it to the fixture's log. Several
    // waiters in one test therefore write into the same log, in the order they run.
    Waiter* MakeWaiter(const char* name = "W") {
        auto* w = GameObject::Create(name)->AddComponent<Waiter>();
        w->m_log = &log;
        return w;
    }
};

}  // namespace

TEST_F(Routines, WaitsLandOnTheRightFramesOfTheVirtualClock) {
    struct Case {
        Wait kind;
        float seconds;
        float timeScale;
        int32_t frame;       // frame of the resume, started before frame 1, 0.1 s frames
        int32_t updates;     // Update calls of that frame already done at the resume
        int32_t lateUpdates;
    };
    const Case cases[] = {
        {Wait::NextFrame, 0, 1, 1, 1, 0},      // after Update, before LateUpdate
        {Wait::Seconds, 0, 1, 1, 1, 0},        // zero still waits a frame
        {Wait::Seconds, 0.5f, 1, 5, 5, 4},     // game time 0.5 at frame 5
        {Wait::Seconds, 0.55f, 1, 6, 6, 5},
        {Wait::Seconds, 0.3f, 0.5f, 6, 6, 5},  // half speed: 0.05 s of game time per frame
        {Wait::Realtime, 0.3f, 0.5f, 3, 3, 2}, // real time ignores the scale
        {Wait::EndOfFrame, 0, 1, 1, 1, 1},     // after LateUpdate
        {Wait::FixedUpdate, 0, 1, 1, 0, 0},    // after the first fixed step, before Update
    };
    for (const auto& c : cases) {
        // Each case gets a new runtime, because the expected frames count from 0 and the time
        // scale of the case before must not carry over. The old runtime is shut down first.
        Shutdown();
        m_runtime = std::make_unique<engine::Runtime>();
        Time::SetTimeScale(c.timeScale);
        Waiter* w = MakeWaiter();
        RoutineHandle h = w->StartRoutine(w->WaitOnce(c.kind, c.seconds));
        // Stops stepping as soon as the routine has ended, and after 10 frames at the latest so
        // that a wait that never ends can't hang the test. A wait of 0.55 s in 0.1 s frames is
        // still short at frame 5 (0.5) and over at frame 6 (0.6).
        for (int i = 0; i < 10 && h; ++i) Rt().Step(0.1);
        // The traces add the kind and the seconds to a failure message, since all cases share the
        // same three checks.
        SCOPED_TRACE(static_cast<int>(c.kind));
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(w->m_resumedFrame, c.frame);
        EXPECT_EQ(w->m_updatesAtResume, c.updates);
        EXPECT_EQ(w->m_lateAtResume, c.lateUpdates);
    }
}

TEST_F(Routines, BodyRunsSynchronouslyToItsFirstWaitAndMayFinishThere) {
    Waiter* w = MakeWaiter();
    RoutineHandle steps = w->StartRoutine(w->Steps());
    // No step has been made yet, so "a@0" can only come from inside StartRoutine.
    EXPECT_EQ(log, (Log{"a@0"}));
    EXPECT_TRUE(steps.IsRunning());
    RoutineHandle done = w->StartRoutine(w->NoWait());
    EXPECT_FALSE(done.IsRunning());
    EXPECT_EQ(log.back(), "ran@0");
    Rt().Step(0.01);
    Rt().Step(0.01);
    EXPECT_EQ(log, (Log{"a@0", "ran@0", "b@1", "c@2"}));
    EXPECT_FALSE(steps);
    // Ended routines must also leave the scheduler, not just turn their handles false.
    EXPECT_EQ(Rt().Routines().ActiveCount(), 0u);
}

TEST_F(Routines, WaitUntilGoesOnAtOnceWhenTrueAndOtherwiseResumesTheFrameItTurns) {
    Waiter* w = MakeWaiter();
    w->m_flag = true;
    w->StartRoutine(w->UntilFlag());
    // Already true: straight through to the WaitWhile, which now waits.
    EXPECT_EQ(log, (Log{"until-start@0", "until-done@0"}));
    Rt().Step(0.01);
    // The flag is still true, so the WaitWhile holds and the log keeps its two entries.
    EXPECT_EQ(log.size(), 2u);
    w->m_flag = false;
    Rt().Step(0.01);
    EXPECT_EQ(log.back(), "while-done@2");

    log.clear();
    w->m_flag = false;
    // The second run starts in frame 2, as two steps were made above. Frames 3 and 4 pass with the
    // flag false, and the change is seen in frame 5.
    w->StartRoutine(w->UntilFlag());
    Rt().Step(0.01);
    Rt().Step(0.01);
    EXPECT_EQ(log, (Log{"until-start@2"}));
    w->m_flag = true;
    Rt().Step(0.01);
    EXPECT_EQ(log, (Log{"until-start@2", "until-done@5"}));
}

TEST_F(Routines, AnAwaitedRoutineRunsNestedAndTheParentGoesOnWhenItEnds) {
    Waiter* w = MakeWaiter();
    w->StartRoutine(w->Parent());
    EXPECT_EQ(log, (Log{"parent-start@0", "child-start@0"}));
    Rt().Step(0.01);
    Rt().Step(0.01);
    // Child(2) waits in frames 0 and 1 and ends in frame 2. The parent goes on in that same frame,
    // and as Child(0) has no wait, everything left is logged at frame 2 too.
    EXPECT_EQ(log, (Log{"parent-start@0", "child-start@0", "child-end@2", "parent-after-child@2", "child-start@2",
                        "child-end@2", "parent-end@2"}));
}

TEST_F(Routines, StoppingTheParentStopsItsNestedRoutine) {
    Waiter* w = MakeWaiter();
    RoutineHandle parent = w->StartRoutine(w->Parent());
    // At this point the parent is waiting inside Child(2). Had the child outlived it, "child-end"
    // would appear during the four steps.
    w->StopRoutine(parent);
    for (int i = 0; i < 4; ++i) Rt().Step(0.01);
    EXPECT_EQ(log, (Log{"parent-start@0", "child-start@0"}));
    EXPECT_EQ(Rt().Routines().ActiveCount(), 0u);
}

TEST_F(Routines, AwaitingAHandleWaitsForThatRoutineToEndOrStop) {
    Waiter* w = MakeWaiter();
    RoutineHandle steps = w->StartRoutine(w->Steps());
    w->StartRoutine(w->AwaitHandle(steps));
    Rt().Step(0.01);
    Rt().Step(0.01);
    // The awaiting routine goes on in the very frame in which the other one ends, after its last
    // entry.
    EXPECT_EQ(log, (Log{"a@0", "b@1", "c@2", "other-ended@2"}));

    log.clear();
    RoutineHandle forever = w->StartRoutine(w->Forever());
    w->StartRoutine(w->AwaitHandle(forever));
    w->StartRoutine(w->AwaitHandle(RoutineHandle()));  // nothing to wait for
    // The "other-ended@2" here comes from the empty handle, whose waiter ran straight through. The
    // one waiting for the endless routine has logged nothing yet.
    EXPECT_EQ(log, (Log{"tick@2", "other-ended@2"}));
    w->StopRoutine(forever);
    EXPECT_EQ(log.size(), 2u);  // the waiter goes on at the next update stage, not inside StopRoutine
    Rt().Step(0.01);
    EXPECT_EQ(log, (Log{"tick@2", "other-ended@2", "other-ended@3"}));
}

TEST_F(Routines, StopByHandleAndStopAllReleaseTheRoutineFrame) {
    Waiter* w = MakeWaiter();
    RoutineHandle a = w->StartRoutine(w->Forever());
    w->StartRoutine(w->Forever());
    Rt().Step(0.01);
    w->StopRoutine(a);
    EXPECT_FALSE(a);
    // The guard is counted right after StopRoutine, before any further step, so the locals are
    // released inside the call.
    EXPECT_EQ(w->m_guards, 1);
    Rt().Step(0.01);
    // Both routines tick in frames 0 and 1. After the first is stopped, only one tick is left for
    // frame 2.
    EXPECT_EQ(log, (Log{"tick@0", "tick@0", "tick@1", "tick@1", "tick@2"}));
    w->StopAllRoutines();
    EXPECT_EQ(w->m_guards, 2);
    EXPECT_EQ(Rt().Routines().ActiveCount(), 0u);
}

TEST_F(Routines, ARoutineThatStopsItselfRunsOnToItsNextWaitAndEndsThere) {
    Waiter* w = MakeWaiter();
    RoutineHandle h = w->StartRoutine(w->StopsItself());
    EXPECT_EQ(log, (Log{"self-1@0", "self-2@0"}));
    // The routine stopped itself during its first run, so the handle is already false when
    // StartRoutine returns it.
    EXPECT_FALSE(h);
    Rt().Step(0.01);
    EXPECT_FALSE(w->m_reachedEnd);
}

TEST_F(Routines, DeactivatingOrDestroyingTheOwnerStopsItsRoutinesButDisablingDoesNot) {
    Waiter* disabled = MakeWaiter("Disabled");
    Waiter* deactivated = MakeWaiter("Deactivated");
    Waiter* destroyed = MakeWaiter("Destroyed");
    GameObject* parent = GameObject::Create("Parent");
    deactivated->GetTransform()->SetParent(parent->GetTransform());
    RoutineHandle h1 = disabled->StartRoutine(disabled->Forever());
    RoutineHandle h2 = deactivated->StartRoutine(deactivated->Forever());
    RoutineHandle h3 = destroyed->StartRoutine(destroyed->Forever());
    disabled->SetEnabled(false);
    parent->SetActive(false);  // via the parent
    // Both the handle and the routine end inside this call: h3 is checked before the next step.
    engine::Object::Destroy(destroyed->GetGameObject());
    EXPECT_TRUE(h1);
    EXPECT_FALSE(h2);
    EXPECT_FALSE(h3);
    EXPECT_EQ(deactivated->m_guards, 1);
    parent->SetActive(true);  // reactivating does not restart anything
    Rt().Step(0.01);
    EXPECT_FALSE(h2);
    // The component was disabled before the first frame, so Update never ran. Its routine still
    // ticked in frame 1, which shows that routines do not depend on the enabled flag.
    EXPECT_EQ(disabled->m_updates, 0);
    EXPECT_EQ(log.back(), "tick@1");
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
    engine::LogCapture capture;
    Waiter* w = MakeWaiter("Sleepy");
    w->GetGameObject()->SetActive(false);
    RoutineHandle h = w->StartRoutine(w->Steps());
    // The refusal gives an empty handle and one error line, and not even the part before the first
    // wait runs: "a" is missing from the log.
    EXPECT_FALSE(h);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(capture.Lines(engine::LogType::Error),
              (std::vector<std::string>{"Routine not started: object 'Sleepy' is inactive"}));
}

TEST_F(Routines, StopRoutineIgnoresRoutinesOfOtherComponents) {
    engine::LogCapture capture;
    Waiter* a = MakeWaiter("A");
    Waiter* b = MakeWaiter("B");
    RoutineHandle h = a->StartRoutine(a->Forever());
    b->StopRoutine(h);
    // A handle passed to the wrong component leaves the routine running and logs a warning.
    EXPECT_TRUE(h);
    EXPECT_EQ(capture.Count(engine::LogType::Warning, "belongs to another component"), 1u);
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
    engine::LogCapture capture;
    Waiter* w = MakeWaiter("Fragile");
    // The body waits a frame before it throws, so the exception comes up while the frame is
    // stepped and not inside StartRoutine. It must not leave Step, or the second routine would not
    // get its turn.
    RoutineHandle bad = w->StartRoutine(w->Throws());
    RoutineHandle good = w->StartRoutine(w->Forever());
    Rt().Step(0.01);
    EXPECT_FALSE(bad);
    EXPECT_TRUE(good);
    EXPECT_EQ(capture.Lines(engine::LogType::Error),
              (std::vector<std::string>{"Exception in a routine of 'Fragile': broken"}));
}
