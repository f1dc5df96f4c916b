/*
 * Checks that bounded queues give up their oldest items when full, and that each pushed item is
 * either popped or counted as dropped. The plain queue is used from one thread; the sharded one
 * first from one thread, then by four producers with a consumer draining alongside.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "sdk/telemetry/Metrics/DropOldestQueue.h"
#include "sdk/telemetry/Metrics/ShardedDropOldestQueue.h"

using Nuvio::Sdk::OpenTelemetry::DropOldestQueue;
using Nuvio::Sdk::OpenTelemetry::ShardedDropOldestQueue;

namespace {

TEST(DropOldestQueue, AFullQueueDropsTheOldestAndCountsThem) {
    DropOldestQueue<std::string> queue(4);
    for (int i = 0; i < 10; ++i) queue.Push("e" + std::to_string(i));
    // Ten pushes into four places drop e0 to e5. Reading the count also resets it, so the second
    // call gives 0.
    EXPECT_EQ(queue.TakeDropped(), 6u);
    EXPECT_EQ(queue.TakeDropped(), 0u);
    std::vector<std::string> left;
    while (auto item = queue.TryPop()) left.push_back(*item);
    EXPECT_EQ(left, (std::vector<std::string>{"e6", "e7", "e8", "e9"}));
}

TEST(DropOldestQueue, SmallQueuesKeepOneShardAndLargeOnesSpreadTheirCapacity) {
    EXPECT_EQ(ShardedDropOldestQueue<int>(4).ShardCount(), 1u);
    EXPECT_EQ(ShardedDropOldestQueue<int>(2047).ShardCount(), 1u);
    ShardedDropOldestQueue<int> large(8192);
    EXPECT_EQ(large.ShardCount(), 8u);
    EXPECT_EQ(large.Capacity(), 8192u);
    // One thread fills its own shard only.
    for (int i = 0; i < 3000; ++i) large.Push(i);
    // 8192 places over 8 shards give 1024 each. The pushes 0 to 2999 therefore lose the first
    // 1976, and 1976 to 2999 remain.
    EXPECT_EQ(large.TakeDropped(), 3000u - 1024u);
    std::vector<int> kept;
    large.Drain(100000, [&](int item) { kept.push_back(item); });
    ASSERT_EQ(kept.size(), 1024u);
    EXPECT_EQ(kept.front(), 3000 - 1024);
    EXPECT_EQ(kept.back(), 2999);
}

TEST(DropOldestQueue, ConcurrentProducersLoseNothingButWhatIsCountedAndKeepTheirOrder) {
    constexpr int c_Producers = 4;
    constexpr int c_PerProducer = 20000;
    ShardedDropOldestQueue<std::pair<int, int>> queue(2048);  // two shards for four producers
    std::atomic<bool> done{false};
    std::vector<int> lastSeen(c_Producers, -1);
    size_t popped = 0;
    bool ordered = true;
    std::thread consumer([&] {
        for (;;) {
            // The flag is read before draining. It is set once all producers have joined, so a
            // pass that saw it true also finds their last items; read afterwards, items pushed in
            // between could be left behind.
            const bool finished = done.load();
            queue.Drain(4096, [&](std::pair<int, int> item) {
                ++popped;
                // Dropped items may leave gaps in a producer's numbers, but the numbers must still
                // rise.
                if (item.second <= lastSeen[static_cast<size_t>(item.first)]) ordered = false;
                lastSeen[static_cast<size_t>(item.first)] = item.second;
            });
            if (finished) break;
        }
    });
    std::vector<std::thread> producers;
    for (int p = 0; p < c_Producers; ++p) {
        producers.emplace_back([&queue, p] {
            for (int i = 0; i < c_PerProducer; ++i) queue.Push(std::make_pair(p, i));
        });
    }
    for (auto& producer : producers) producer.join();
    done = true;
    consumer.join();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(popped + queue.TakeDropped(), static_cast<size_t>(c_Producers * c_PerProducer));
}

}  // namespace
