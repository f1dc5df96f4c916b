/*
 * Checks which thread counts as the main one and how work is sent to it. The main thread and the
 * engine queue are process-wide state, so each test calls Init itself, and helper threads are
 * joined before their results are read.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/Debug.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

using Nuvio::Sdk::Foundation::ThreadInfo;

TEST(ThreadInfo, TheInitThreadIsMainAndAPoolThreadIsNot) {
    ThreadInfo::Init();
    EXPECT_TRUE(ThreadInfo::IsMainThread());
    EXPECT_EQ(ThreadInfo::MainThreadId(), std::this_thread::get_id());
    // Starts as true so that the check fails if the thread never writes its answer.
    bool onOther = true;
    std::thread([&] { onOther = ThreadInfo::IsMainThread(); }).join();
    EXPECT_FALSE(onOther);
    EXPECT_EQ(&ThreadInfo::MainThreadSynchronizationContext(), &engine::MainThreadQueue::Instance());
}

TEST(ThreadInfo, InitFromAnotherThreadLaterKeepsTheFirstMainThread) {
    ThreadInfo::Init();
    engine::LogCapture capture;
    std::thread([] { ThreadInfo::Init(); }).join();
    EXPECT_TRUE(ThreadInfo::IsMainThread());
    EXPECT_EQ(capture.Count(engine::LogType::Error, "ThreadInfo::Init called again from another thread"), 1u);
}

TEST(ThreadInfo, TheFirstUseOnAPoolThreadDoesNotMakeItTheMainThread) {
    // The engine queue was first touched by a pool thread; Init on the real main thread wins.
    std::thread([] { (void)engine::MainThreadQueue::Instance(); }).join();
    ThreadInfo::Init();
    EXPECT_TRUE(ThreadInfo::IsMainThread());
}

TEST(ThreadInfo, RunOnMainThreadRunsInlineOnMainAndPostsFromElsewhere) {
    ThreadInfo::Init();
    auto& queue = engine::MainThreadQueue::Instance();
    // Drops actions left by earlier tests, so Pump runs just what this test posts.
    queue.Clear();
    int ran = 0;
    ThreadInfo::RunOnMainThread([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    // The join guarantees the action is already posted, yet ran stays 1 until Pump makes it 11.
    std::thread([&] { ThreadInfo::RunOnMainThread([&] { ran += 10; }); }).join();
    EXPECT_EQ(ran, 1);
    queue.Pump();
    EXPECT_EQ(ran, 11);
}
