/*
 * Checks how cancellation spreads from a source to its callbacks, linked sources and pending
 * delays. Time mostly comes from a ManualClock that moves only when a test advances it, so
 * deadlines can be probed to the millisecond without sleeping. Firing a timer or cancelling a
 * source runs the waiting code on the calling thread, so results can be checked right after the
 * call. One test uses the system clock and has to pump the main thread instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/tasks/CancellationTokenSource.h"
#include "platform/tasks/Delay.h"
#include "platform/tasks/ManualClock.h"
#include "platform/tasks/SystemClock.h"
#include "platform/tasks/Task.h"
#include "support/platform/MainThreadPump.h"

namespace {

using namespace std::chrono_literals;
using platform::CancellationToken;
using platform::CancellationTokenSource;
using platform::ManualClock;
using platform::Task;

TEST(CancellationTest, CallbacksRunLatestFirstAndDisposedOnesNever) {
    CancellationTokenSource source;
    std::vector<std::string> calls;
    auto first = source.Token().Register([&] { calls.push_back("first"); });
    auto dropped = source.Token().Register([&] { calls.push_back("dropped"); });
    auto second = source.Token().Register([&] { calls.push_back("second"); });
    dropped.Dispose();
    source.Cancel();
    // The second call must change nothing: the list below still holds one entry for each live
    // callback.
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
    // Registering on a canceled token runs at once.
    auto late = source.Token().Register([&] { calls.push_back("late"); });
    EXPECT_EQ(calls.back(), "late");
    EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), platform::OperationCanceledException);
    // The empty token can never be cancelled, so code may take one by default and check it freely.
    EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
    EXPECT_NO_THROW(CancellationToken::None().ThrowIfCancellationRequested());
}

TEST(CancellationTest, TimeoutCancelsOnlyOnceItsTimeHasPassed) {
    auto clock = std::make_shared<ManualClock>();
    CancellationTokenSource source(100ms, clock);
    clock->Advance(99ms);
    EXPECT_FALSE(source.IsCancellationRequested());
    clock->Advance(1ms);
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST(CancellationTest, RearmingAndDroppingTheSourceStopTheOldTimeout) {
    auto clock = std::make_shared<ManualClock>();
    CancellationTokenSource source(100ms, clock);
    // Rearming replaces the 100 ms deadline. At 200 ms the old one would have fired; the new one
    // fires at 300 ms.
    source.CancelAfter(300ms, clock);
    clock->Advance(200ms);
    EXPECT_FALSE(source.IsCancellationRequested());
    clock->Advance(100ms);
    EXPECT_TRUE(source.IsCancellationRequested());

    // The token outlives its source here. Destroying the source must take its timer off the clock,
    // or the token would turn cancelled 50 ms later.
    CancellationToken token;
    {
        CancellationTokenSource shortLived(50ms, clock);
        token = shortLived.Token();
    }
    EXPECT_EQ(clock->PendingTimers(), 0u);
    clock->Advance(1s);
    EXPECT_FALSE(token.IsCancellationRequested());
}

TEST(CancellationTest, LinkedSourceFollowsAnyParentButNotTheOtherWay) {
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinked({a.Token(), b.Token()});
    linked->Cancel();
    EXPECT_FALSE(a.IsCancellationRequested());
    // A new linked source is needed because the first is already cancelled. One parent is enough
    // to cancel it, and the other parent stays untouched.
    auto linked2 = CancellationTokenSource::CreateLinked({a.Token(), b.Token()});
    b.Cancel();
    EXPECT_TRUE(linked2->IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested());
}

// Turns cancellation into an ordinary return value, so a test can tell the two endings apart
// through Get. The parameters are taken by value because the coroutine uses them after its caller
// has moved on.
Task<std::string> WaitThenSay(std::shared_ptr<ManualClock> clock, CancellationToken token) {
    try {
        co_await platform::Delay(std::chrono::seconds(2), token, clock);
        co_return "waited";
    } catch (const platform::OperationCanceledException&) {
        co_return "canceled";
    }
}

TEST(DelayTest, CompletesAfterItsTimeOnTheInjectedClock) {
    outpost::test::MainThreadScope scope;
    auto clock = std::make_shared<ManualClock>();
    Task<std::string> t = WaitThenSay(clock, {});
    // One millisecond short of the two seconds, to show that the delay does not end early.
    clock->Advance(1999ms);
    EXPECT_FALSE(t.IsCompleted());
    clock->Advance(1ms);
    // The timer fired on this (main) thread, so the coroutine resumed in place.
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Get(), "waited");
}

TEST(DelayTest, CancellationEndsTheWaitEarlyAndFreesTheTimer) {
    outpost::test::MainThreadScope scope;
    auto clock = std::make_shared<ManualClock>();
    CancellationTokenSource source;
    Task<std::string> t = WaitThenSay(clock, source.Token());
    clock->Advance(500ms);
    source.Cancel();
    // Cancel resumed the coroutine before returning, so no clock step or pump is needed.
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Get(), "canceled");
    EXPECT_EQ(clock->PendingTimers(), 0u);

    CancellationTokenSource already;
    already.Cancel();
    // Neither of these delays needs the clock to move: a token cancelled beforehand gives a
    // cancelled task, and a zero delay is complete from the start.
    EXPECT_TRUE(platform::Delay(1s, already.Token(), clock).IsCanceled());
    EXPECT_TRUE(platform::Delay(0ms, {}, clock).IsCompletedSuccessfully());
}

TEST(DelayTest, DelayTimeoutOfAnotherClockCancelsTheWait) {
    outpost::test::MainThreadScope scope;
    auto clock = std::make_shared<ManualClock>();
    CancellationTokenSource timeout(300ms, clock);
    Task<std::string> t = WaitThenSay(clock, timeout.Token());
    // Timeout and delay share this clock; 300 ms reaches the timeout but not the two-second delay.
    clock->Advance(300ms);
    EXPECT_EQ(t.Get(), "canceled");
}

TEST(DelayTest, SystemClockDelayResumesOnMainAfterAPump) {
    outpost::test::MainThreadScope scope;
    auto clock = platform::SystemClock::Instance();
    Task<void> t = platform::Delay(2ms, {}, clock);
    struct Flag {
        bool done = false;
    } flag;
    // The lambda captures nothing and passes its data as parameters, since a coroutine keeps
    // copies of parameters but not of a lambda's captures.
    auto waiter = [](Task<void> inner, Flag* f) -> Task<void> {
        co_await inner;
        f->done = true;
    }(t, &flag);
    // The plain bool needs no atomic, because the waiter resumes inside the pump, on the thread
    // that reads it.
    EXPECT_TRUE(outpost::test::PumpUntil([&] { return flag.done; }));
    EXPECT_TRUE(waiter.IsCompleted());
}

}  // namespace
