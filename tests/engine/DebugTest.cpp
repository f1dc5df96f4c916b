/*
 * Checks that log capture sorts lines by type, and that work posted to the main-thread queue runs
 * in order when pumped. The queue is a single shared instance, so each of its tests clears it
 * first.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"

TEST(Debug, CaptureSeesLinesWithTheirType) {
    engine::LogCapture capture;
    engine::Debug::Log("plain");
    engine::Debug::LogWarning("careful");
    engine::Debug::LogError("broken");
    ASSERT_EQ(capture.Entries().size(), 3u);
    EXPECT_EQ(capture.Lines(engine::LogType::Warning), std::vector<std::string>{"careful"});
    // Count matches part of a line, whereas Lines above returns whole ones.
    EXPECT_EQ(capture.Count(engine::LogType::Error, "brok"), 1u);
}

TEST(MainThreadQueue, RunsPostedWorkInOrderAndDefersWhatIsPostedDuringThePump) {
    auto& queue = engine::MainThreadQueue::Instance();
    queue.Clear();
    std::vector<int> ran;
    // Joining the thread before the pump ensures that both items are queued and that the vector is
    // touched by one thread only.
    std::thread([&] {
        queue.Post([&] { ran.push_back(1); });
        queue.Post([&] {
            ran.push_back(2);
            queue.Post([&] { ran.push_back(3); });
        });
    }).join();
    // The third item is posted while the second runs, so it waits for the next pump. This keeps
    // work that posts itself again from holding up a frame.
    EXPECT_EQ(queue.Pump(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.Pump(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueue, ThrowingWorkIsLoggedAndTheRestRuns) {
    auto& queue = engine::MainThreadQueue::Instance();
    queue.Clear();
    engine::LogCapture capture;
    bool after = false;
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { after = true; });
    queue.Pump();
    EXPECT_TRUE(after);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "boom"), 1u);
}
