/*
 * Checks where a coroutine task runs, where it resumes and how its value, exception or
 * cancellation reaches whoever waits for it. A task starts inside the call that creates it, and an
 * await resumes where it began: on the main thread through the queue and its pump, or on the pool.
 * Completion sources let a test decide when a task ends, and Trace records how far an awaiting
 * coroutine got and on which thread. The rest covers combining tasks, logging failures that nobody
 * awaits, and the pool's shutdown.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/Debug.h"
#include "platform/tasks/BlockingWait.h"
#include "platform/tasks/MainThreadContext.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/ThreadPool.h"
#include "platform/tasks/WhenAll.h"
#include "support/platform/MainThreadPump.h"

namespace {

using platform::Task;
using platform::TaskCompletionSource;
using platform::ThreadPool;

// The step goes to 1 before the await and to 2 after the other fields are written, so a thread
// that sees 2 can read those plain fields.
struct Trace {
    std::atomic<int> step{0};
    std::thread::id resumedOn;
    bool resumedOnPool = false;
    int value = 0;
    std::string error;
};

Task<int> Answer(int v) { co_return v * 2; }

// The co_return is never reached, but it makes this function a coroutine. Without it the exception
// would hit the caller directly instead of being stored in the task.
Task<int> ThrowsBeforeAnyWait() {
    throw std::runtime_error("early");
    co_return 0;
}

Task<void> AwaitAndRecord(Task<int> inner, Trace* trace) {
    trace->step = 1;
    try {
        trace->value = co_await inner;
    } catch (const std::exception& e) {
        trace->error = e.what();
    }
    trace->resumedOn = std::this_thread::get_id();
    trace->resumedOnPool = ThreadPool::Default().IsPoolThread();
    trace->step = 2;
}

Task<int> ThrowAfterWait(Task<int> inner) {
    int v = co_await inner;
    throw std::logic_error("late failure after " + std::to_string(v));
}

TEST(TaskTest, RunsEagerlyAndAwaitOfCompletedTaskDoesNotSuspend) {
    outpost::test::MainThreadScope scope;
    Trace trace;
    Task<void> t = AwaitAndRecord(Answer(21), &trace);
    // Nothing was pending, so the whole chain finished inside the call.
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(trace.value, 42);
    // An await that did not suspend must not leave a continuation in the main thread's queue.
    EXPECT_EQ(engine::MainThreadQueue::Instance().Pending(), 0u);
}

TEST(TaskTest, PoolWorkAwaitedOnMainResumesOnMainOnlyAtThePump) {
    outpost::test::MainThreadScope scope;
    std::atomic<bool> release{false};
    // The job spins until released, so it is certain to be pending when the main thread awaits it.
    Task<int> work = ThreadPool::Default().Run([&release] {
        while (!release) std::this_thread::yield();
        return 7;
    });
    Trace trace;
    Task<void> t = AwaitAndRecord(work, &trace);
    EXPECT_EQ(trace.step, 1);
    release = true;
    // This waits for the pool's result alone and runs nothing from the main queue.
    work.Wait();
    // The pool finished, but the continuation waits for the main thread's next pump.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(trace.step, 1);
    EXPECT_EQ(engine::MainThreadQueue::Instance().Pending(), 1u);
    engine::MainThreadQueue::Instance().Pump();
    EXPECT_EQ(trace.step, 2);
    EXPECT_EQ(trace.value, 7);
    EXPECT_EQ(trace.resumedOn, std::this_thread::get_id());
    EXPECT_TRUE(t.IsCompleted());
}

TEST(TaskTest, AwaitStartedOnThePoolResumesOnThePool) {
    outpost::test::MainThreadScope scope;
    TaskCompletionSource<int> source;
    Trace trace;
    // The coroutine is started inside the job, so its await begins on a pool thread, and that
    // decides where it resumes.
    Task<void> t = ThreadPool::Default().Run([&source, &trace] {
        return AwaitAndRecord(source.GetTask(), &trace);
    });
    while (trace.step != 1) std::this_thread::yield();
    // Step 1 is set just before the await, so the result may come slightly before or after the
    // suspension; both ways must continue on the pool.
    source.TrySetResult(5);  // completed from the main thread
    platform::BlockingWait(t);
    EXPECT_EQ(trace.value, 5);
    EXPECT_TRUE(trace.resumedOnPool);
    EXPECT_NE(trace.resumedOn, std::this_thread::get_id());
    EXPECT_EQ(engine::MainThreadQueue::Instance().Pending(), 0u);
}

TEST(TaskTest, ExceptionsReachTheAwaiterWhereverTheyAreThrown) {
    outpost::test::MainThreadScope scope;
    {
        Trace trace;
        // The failed task can be passed as an argument without throwing; the exception appears at
        // the await.
        Task<void> t = AwaitAndRecord(ThrowsBeforeAnyWait(), &trace);
        EXPECT_EQ(trace.error, "early");
    }
    {
        TaskCompletionSource<int> source;
        Task<int> failing = ThrowAfterWait(source.GetTask());
        Trace trace;
        Task<void> t = AwaitAndRecord(failing, &trace);
        // This runs the whole chain in place: the inner coroutine faults, then the outer one
        // catches, before the call returns.
        source.TrySetResult(3);
        EXPECT_TRUE(failing.IsFaulted());
        EXPECT_EQ(trace.error, "late failure after 3");
        // The exception stays in the task, so it is thrown again although an awaiter has already
        // received it.
        EXPECT_THROW(failing.Get(), std::logic_error);
    }
    {
        // The return type is spelled out because a body that only throws would be deduced as void.
        Task<int> pooled = ThreadPool::Default().Run([]() -> int { throw std::out_of_range("from the pool"); });
        EXPECT_THROW(platform::BlockingWait(pooled), std::out_of_range);
    }
}

TEST(TaskTest, CompletionSourceFirstOutcomeWinsAndCancellationIsReported) {
    TaskCompletionSource<int> source;
    EXPECT_TRUE(source.TrySetCanceled());
    EXPECT_FALSE(source.TrySetResult(1));
    Task<int> t = source.GetTask();
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_FALSE(t.IsFaulted());
    EXPECT_THROW(t.Get(), platform::TaskCanceledException);
    // A default-constructed task has no work behind it, so asking for its value is a logic error
    // and not an endless wait.
    EXPECT_THROW(Task<int>().Get(), std::logic_error);
}

Task<std::string> MoveOnlyPath(Task<std::string> inner) {
    std::string first = co_await inner;          // an lvalue task is copied from...
    std::string again = co_await std::move(inner);  // ...a temporary one is moved from
    co_return first + again;
}

TEST(TaskTest, AwaitingTheSameTaskTwiceGivesTheValueTwice) {
    Task<std::string> t = MoveOnlyPath(Task<std::string>::FromResult(std::string("ab")));
    EXPECT_EQ(t.Get(), "abab");
}

TEST(TaskTest, WhenAllKeepsOrderAndReportsTheFirstFailureInOrderAfterAllFinish) {
    TaskCompletionSource<int> a, b, c;
    auto all = platform::WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask(), c.GetTask()});
    // The sources complete in the order c, a, b, yet the results come out by position.
    c.TrySetResult(3);
    a.TrySetResult(1);
    EXPECT_FALSE(all.IsCompleted());
    b.TrySetResult(2);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.Get(), (std::vector<int>{1, 2, 3}));

    TaskCompletionSource<void> x, y, z;
    auto failing = platform::WhenAll(std::vector<Task<void>>{x.GetTask(), y.GetTask(), z.GetTask()});
    z.TrySetException(std::make_exception_ptr(std::runtime_error("z")));
    // In time z fails first, but y comes first in the list, so y is the failure reported.
    y.TrySetException(std::make_exception_ptr(std::runtime_error("y")));
    EXPECT_FALSE(failing.IsCompleted());  // x still runs
    x.TrySetResult();
    ASSERT_TRUE(failing.IsFaulted());
    try {
        failing.Get();
        // Reached only if Get returns normally, which would otherwise let the test pass.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "y");
    }
    // With nothing to wait for, the combined task is complete from the start.
    EXPECT_TRUE(platform::WhenAll(std::vector<Task<int>>{}).IsCompletedSuccessfully());
}

TEST(TaskTest, WhenAnyGivesTheIndexOfTheFirstToFinish) {
    TaskCompletionSource<int> a, b;
    auto any = platform::WhenAny(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
    EXPECT_FALSE(any.IsCompleted());
    // A failure counts as finishing. Get gives index 1 for b without throwing b's error, and a's
    // later success does not change it.
    b.TrySetException(std::make_exception_ptr(std::runtime_error("b")));
    a.TrySetResult(1);
    EXPECT_EQ(any.Get(), 1u);
}

TEST(TaskTest, FireAndForgetLogsFailuresButNotCancellation) {
    engine::LogCapture capture;
    TaskCompletionSource<void> failing, canceled;
    platform::FireAndForget(failing.GetTask(), "background upload");
    platform::FireAndForget(canceled.GetTask(), "background poll");
    failing.TrySetException(std::make_exception_ptr(std::runtime_error("disk gone")));
    canceled.TrySetCanceled();
    // The whole list is compared, so an error line for the cancelled task would fail the test as
    // well.
    EXPECT_EQ(capture.Lines(engine::LogType::Error),
              std::vector<std::string>{"Unobserved failure in background upload: disk gone"});
}

TEST(ThreadPoolTest, DestructionRunsWhatIsStillQueued) {
    std::atomic<int> ran{0};
    std::atomic<bool> release{false};
    {
        ThreadPool pool(1);
        // This job occupies the pool's one thread, so the ten posted after it stay queued until
        // the release.
        pool.Post([&] {
            while (!release) std::this_thread::yield();
            ++ran;
        });
        for (int i = 0; i < 10; ++i) pool.Post([&] { ++ran; });
        // Must come before the scope ends: the destructor runs the queued work, and the first job
        // would otherwise spin forever.
        release = true;
    }
    // The blocked job and the ten queued ones make 11.
    EXPECT_EQ(ran, 11);
}

// Each await gives the pool thread back while the nested job runs, so waiting here does not use up
// a worker.
Task<int> NestedOnPool(ThreadPool* pool) {
    int a = co_await pool->Run([] { return 1; });
    int b = co_await pool->Run([] { return 2; });
    co_return a + b;
}

TEST(ThreadPoolTest, AsyncBodiesRunOnThePoolAndBlockingWaitReturnsTheirValue) {
    ThreadPool pool(2);
    ThreadPool* p = &pool;
    // The job returns a task itself; Run unwraps it, so t carries the inner sum, 1 + 2, and not a
    // task.
    Task<int> t = pool.Run([p] { return NestedOnPool(p); });
    EXPECT_EQ(platform::BlockingWait(t), 3);
}

}  // namespace
