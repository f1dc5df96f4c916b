/*
 * Checks stopwatches that count only while the application is in the foreground. A source hands
 * them out on a manual clock and pauses or resumes them at each focus change. The change arrives
 * by a direct call, through a weak reference to the source's state, or from a hidden engine object
 * that follows the runtime's focus and pause events. Time moves only by Advance, so elapsed values
 * are compared exactly.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/tasks/ManualClock.h"
#include "sdk/foundation/Stopwatch/ForegroundOnlyStopwatchMonitor.h"
#include "sdk/foundation/Stopwatch/ForegroundOnlyStopwatchSource.h"
#include "support/platform/MainThreadPump.h"

using namespace Nuvio::Sdk::Foundation;
using namespace std::chrono_literals;

class ForegroundOnlyStopwatchTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    outpost::test::MainThreadScope mainThread;
};

TEST_F(ForegroundOnlyStopwatchTest, DoesNotCountWhileInTheBackground) {
    ForegroundOnlyStopwatchSource source(clock);
    auto stopwatch = source.StartNew();
    clock->Advance(2s);
    source.SetForeground(false);
    clock->Advance(10s);
    // The 10 s in the background are left out; after the resume one more second gives 2 + 1 = 3.
    EXPECT_EQ(stopwatch->Elapsed(), 2s);
    source.SetForeground(true);
    clock->Advance(1s);
    EXPECT_EQ(stopwatch->Elapsed(), 3s);
}

TEST_F(ForegroundOnlyStopwatchTest, AStoppedStopwatchIsNotRestartedByAResume) {
    ForegroundOnlyStopwatchSource source(clock);
    auto stopwatch = source.StartNewStopwatch();
    clock->Advance(1s);
    // A stop by the owner must outlast a focus change: a resume may restart only what going to the
    // background had paused.
    stopwatch->Stop();
    source.SetForeground(false);
    source.SetForeground(true);
    clock->Advance(5s);
    EXPECT_EQ(stopwatch->Elapsed(), 1s);
    EXPECT_FALSE(stopwatch->IsRunning());
}

TEST_F(ForegroundOnlyStopwatchTest, StartedInTheBackgroundCountsFromTheNextResume) {
    ForegroundOnlyStopwatchSource source(clock);
    source.SetForeground(false);
    auto stopwatch = source.StartNewStopwatch();
    clock->Advance(4s);
    EXPECT_EQ(stopwatch->Elapsed(), 0s);
    // the owner restarting it in the background does not count either
    stopwatch->Stop();
    stopwatch->Start();
    clock->Advance(1s);
    EXPECT_EQ(stopwatch->Elapsed(), 0s);
    source.SetForeground(true);
    clock->Advance(1s);
    // Of the 6 s since the start, 4 + 1 fell in the background, so only the last one counts.
    EXPECT_EQ(stopwatch->Elapsed(), 1s);
}

TEST_F(ForegroundOnlyStopwatchTest, EntriesOfDroppedStopwatchesGoAtTheNextFocusChange) {
    ForegroundOnlyStopwatchSource source(clock);
    auto kept = source.StartNew();
    // The source does not keep the stopwatch alive, but its entry stays until a focus change
    // sweeps the list, hence 2 and then 1.
    source.StartNew();  // dropped at once
    EXPECT_EQ(source.RegisteredCount(), 2u);
    source.SetForeground(false);
    EXPECT_EQ(source.RegisteredCount(), 1u);
}

TEST_F(ForegroundOnlyStopwatchTest, MonitorIsCreatedOnceAndOnTheMainThread) {
    int created = 0;
    std::thread::id createdOn;
    std::weak_ptr<detail::StopwatchSourceState> reported;
    // The creator is static and this one captures locals by reference, so it has to be cleared
    // before the test returns, as the last line does.
    ForegroundOnlyStopwatchSource::SetMonitorCreator([&](std::weak_ptr<detail::StopwatchSourceState> state) {
        ++created;
        createdOn = std::this_thread::get_id();
        reported = state;
        return true;
    });
    ForegroundOnlyStopwatchSource source(clock);
    // Joining ends the worker before created is read, so the zero below means that the call was
    // queued, not that it was still on its way.
    std::thread([&] { source.StartNew(); }).join();
    EXPECT_EQ(created, 0);  // posted to the main thread
    // This is already true while the creator waits in the queue, and the StartNew that follows
    // leads to no second creation.
    EXPECT_TRUE(source.MonitorCreated());
    source.StartNew();
    engine::MainThreadQueue::Instance().Pump();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(createdOn, std::this_thread::get_id());

    // the monitor reports focus through the weak state
    auto stopwatch = source.StartNew();
    ForegroundOnlyStopwatchSource::ReportForeground(reported, false);
    clock->Advance(3s);
    EXPECT_EQ(stopwatch->Elapsed(), 0s);
    EXPECT_FALSE(source.Foreground());
    ForegroundOnlyStopwatchSource::SetMonitorCreator(nullptr);
}

TEST_F(ForegroundOnlyStopwatchTest, TheHiddenMonitorPausesStopwatchesWhileTheApplicationHasNoFocus) {
    // The engine object can exist only with a runtime, so this comes before the first StartNew.
    engine::Runtime runtime;
    ForegroundOnlyStopwatchSource source(clock);
    auto stopwatch = source.StartNew();
    auto* monitorObject = engine::GameObject::Find(ForegroundOnlyStopwatchMonitor::c_ObjectName);
    ASSERT_NE(monitorObject, nullptr);
    EXPECT_TRUE(monitorObject->IsPersistent());
    EXPECT_EQ(monitorObject->GetHideFlags(), engine::HideFlags::HideAndDontSave);
    source.StartNew();  // one monitor per source
    runtime.Step(0.016);

    clock->Advance(1s);
    runtime.SetApplicationFocus(false);
    clock->Advance(30s);
    EXPECT_EQ(stopwatch->Elapsed(), 1s);
    runtime.SetApplicationFocus(true);
    clock->Advance(2s);
    EXPECT_EQ(stopwatch->Elapsed(), 3s);
    // Pausing has the same effect as losing focus. Foreground time adds up to 1 + 2 + 1 = 4 s; the
    // spans of 30 s and 10 s are left out.
    runtime.SetApplicationPause(true);
    clock->Advance(10s);
    EXPECT_EQ(stopwatch->Elapsed(), 3s);
    runtime.SetApplicationPause(false);
    clock->Advance(1s);
    EXPECT_EQ(stopwatch->Elapsed(), 4s);
    EXPECT_TRUE(source.MonitorCreated());
}

TEST_F(ForegroundOnlyStopwatchTest, WithoutARuntimeTheMonitorIsMadeLater) {
    ForegroundOnlyStopwatchSource source(clock);
    source.StartNew();
    // A failed creation is not remembered as done, so the StartNew after the runtime exists tries
    // again and succeeds.
    EXPECT_FALSE(source.MonitorCreated());
    engine::Runtime runtime;
    auto stopwatch = source.StartNew();
    EXPECT_TRUE(source.MonitorCreated());
    runtime.SetApplicationFocus(false);
    clock->Advance(5s);
    // The stopwatch made after the runtime is paused by the real monitor, so the late creation is
    // connected to this source.
    EXPECT_EQ(stopwatch->Elapsed(), 0s);
}
