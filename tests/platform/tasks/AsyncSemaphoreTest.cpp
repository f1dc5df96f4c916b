#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/tasks/AsyncSemaphore.h"
#include "platform/tasks/BlockingWait.h"
#include "platform/tasks/ThreadPool.h"

using platform::AsyncSemaphore;
using platform::Task;

TEST(AsyncSemaphore, WaitersGetTheSlotInTurn) {
    AsyncSemaphore semaphore(1);
    Task<void> first = semaphore.WaitAsync();
    EXPECT_TRUE(first.IsCompleted());
    Task<void> second = semaphore.WaitAsync();
    Task<void> third = semaphore.WaitAsync();
    EXPECT_FALSE(second.IsCompleted());
    semaphore.Release();
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(third.IsCompleted());
    semaphore.Release();
    EXPECT_TRUE(third.IsCompleted());
    semaphore.Release();
    EXPECT_EQ(semaphore.FreeSlots(), 1u);
}

namespace {
Task<void> Critical(AsyncSemaphore* semaphore, std::atomic<int>* inside, std::atomic<int>* worst) {
    co_await semaphore->WaitAsync();
    AsyncSemaphore::Releaser release(*semaphore);
    const int now = ++*inside;
    int seen = worst->load();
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
    EXPECT_EQ(semaphore.FreeSlots(), 1u);
}
