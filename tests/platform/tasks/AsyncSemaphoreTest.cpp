/*
 * Checks that an asynchronous semaphore gives its slot out in arrival order, drops cancelled
 * waiters, and keeps a section exclusive even when its holder resumes on another thread. A holder
 * awaits WaitAsync, works across a further await, then gives the slot back by calling Release or
 * through a Releaser. Two tests steer progress by hand; the other two push 64 tasks through the
 * thread pool and look for lost updates or overlap.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/tasks/AsyncSemaphore.h"
#include "platform/tasks/BlockingWait.h"
#include "platform/tasks/CancellationTokenSource.h"
#include "platform/tasks/ThreadPool.h"
#include "platform/tasks/WhenAll.h"
#include "support/platform/MainThreadPump.h"

namespace {

using platform::AsyncSemaphore;
using platform::Task;

// The name and the inner task are parameters by value, so they live in the coroutine frame across
// suspensions. The gate and log are only pointed to and must outlive the task.
Task<void> Critical(AsyncSemaphore* gate, std::vector<std::string>* log, std::string name, Task<void> inside) {
    co_await gate->WaitAsync();
    log->push_back(name + " in");
    co_await inside;
    log->push_back(name + " out");
    gate->Release();
}

TEST(AsyncSemaphoreTest, OneSlotSerialisesHoldersInArrivalOrder) {
    outpost::test::MainThreadScope scope;
    AsyncSemaphore gate(1, 1);
    std::vector<std::string> log;
    platform::TaskCompletionSource<void> a, b, c;
    auto ta = Critical(&gate, &log, "a", a.GetTask());
    auto tb = Critical(&gate, &log, "b", b.GetTask());
    auto tc = Critical(&gate, &log, "c", c.GetTask());
    // The first caller took the slot without waiting, which leaves b and c queued.
    EXPECT_EQ(gate.WaitingCount(), 2u);
    c.TrySetResult();  // c is queued; it must still wait its turn
    b.TrySetResult();
    a.TrySetResult();
    EXPECT_TRUE(outpost::test::PumpUntil([&] { return tc.IsCompleted(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"a in", "a out", "b in", "b out", "c in", "c out"}));
    EXPECT_EQ(gate.CurrentCount(), 1);
    // The count is already at its maximum of 1, so one more release throws instead of raising it
    // to 2.
    EXPECT_THROW(gate.Release(), std::logic_error);
}

TEST(AsyncSemaphoreTest, CanceledWaitersLeaveTheQueue) {
    // With no slot free at the start, both waits below have to queue.
    AsyncSemaphore gate(0, 1);
    platform::CancellationTokenSource source;
    auto canceled = gate.WaitAsync(source.Token());
    auto kept = gate.WaitAsync();
    source.Cancel();
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_EQ(gate.WaitingCount(), 1u);
    // The slot passes straight to the remaining waiter, so TryWait finds nothing until the next
    // release.
    gate.Release();
    EXPECT_TRUE(kept.IsCompletedSuccessfully());
    EXPECT_FALSE(gate.TryWait());
    gate.Release();
    EXPECT_TRUE(gate.TryWait());
}

TEST(AsyncSemaphoreTest, GuardsACounterAcrossPoolThreads) {
    AsyncSemaphore gate(1, 1);
    int counter = 0;
    std::vector<Task<void>> all;
    for (int i = 0; i < 64; ++i) {
        all.push_back(platform::ThreadPool::Default().Run([&gate, &counter]() -> Task<void> {
            return [](AsyncSemaphore* g, int* c) -> Task<void> {
                co_await g->WaitAsync();
                // Read and write are split by a thread hop: two overlapping holders would read the
                // same value, lose an increment and end below 64.
                int seen = *c;
                co_await platform::ThreadPool::Default().Schedule();  // hop while holding the slot
                *c = seen + 1;
                g->Release();
            }(&gate, &counter);
        }));
    }
    platform::BlockingWait(platform::WhenAll(std::move(all)));
    EXPECT_EQ(counter, 64);
}

}  // namespace

// The release guard keeps a one-slot section exclusive across threads and awaits.
using platform::AsyncSemaphore;
using platform::Task;

namespace {
Task<void> Critical(AsyncSemaphore* semaphore, std::atomic<int>* inside, std::atomic<int>* worst) {
    co_await semaphore->WaitAsync();
    // Created once the slot is held, and destroyed after the decrement at the end, so the next
    // holder cannot enter while this one is still counted.
    AsyncSemaphore::Releaser release(*semaphore);
    const int now = ++*inside;
    int seen = worst->load();
    // Raises the maximum without a lock: a failed exchange reloads seen, and the loop ends once
    // the stored value is at least now.
    while (now > seen && !worst->compare_exchange_weak(seen, now)) {
    }
    co_await platform::ThreadPool::Default().Schedule();  // resume on another thread while holding the slot
    --*inside;
}
}  // namespace

TEST(AsyncSemaphore, OneSlotKeepsCriticalSectionsApartAcrossThreads) {
    AsyncSemaphore semaphore(1);
    std::atomic<int> inside{0}, worst{0};
    std::vector<Task<void>> tasks;
    for (int i = 0; i < 64; ++i) {
        tasks.push_back(platform::ThreadPool::Default().Run(
            [s = &semaphore, in = &inside, w = &worst] { return Critical(s, in, w); }));
    }
    for (auto& t : tasks) platform::BlockingWait(t);
    EXPECT_EQ(worst.load(), 1);
    EXPECT_EQ(semaphore.CurrentCount(), 1);
}
