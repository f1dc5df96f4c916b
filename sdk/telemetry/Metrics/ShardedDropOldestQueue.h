#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sdk/telemetry/Metrics/DropOldestQueue.h"

namespace Nuvio::Sdk::OpenTelemetry {

// Several DropOldestQueues side by side, so that producers on different threads rarely
// touch the same ring: each thread pushes into the shard it was given on its first push
// (round robin). Order holds per shard, so per producer thread; the consumer drains the
// shards one after the other. A queue of less than two thousand items keeps one shard,
// so it drops the strictly oldest item and keeps the one order of all pushes.
template <class T>
class ShardedDropOldestQueue {
public:
    static constexpr size_t c_MaxShards = 8;
    static constexpr size_t c_MinShardCapacity = 1024;

    explicit ShardedDropOldestQueue(size_t _capacity) {
        size_t shards = _capacity / c_MinShardCapacity;
        if (shards < 1) shards = 1;
        if (shards > c_MaxShards) shards = c_MaxShards;
        const size_t each = (_capacity + shards - 1) / shards;
        for (size_t i = 0; i < shards; ++i) m_Shards.push_back(std::make_unique<DropOldestQueue<T>>(each));
    }

    size_t ShardCount() const { return m_Shards.size(); }
    // Items kept at most.
    size_t Capacity() const { return m_Shards.size() * m_Shards.front()->Capacity(); }

    template <class U>
    void Push(U&& _item) {
        m_Shards[ThreadSlot() % m_Shards.size()]->Push(std::forward<U>(_item));
    }

    // At most `_limit` items, shard by shard, handed to `_take`.
    template <class F>
    void Drain(size_t _limit, F&& _take) {
        for (auto& shard : m_Shards) {
            for (size_t left = shard->Capacity(); left > 0 && _limit > 0; --left, --_limit) {
                std::optional<T> item = shard->TryPop();
                if (!item) break;
                _take(std::move(*item));
            }
        }
    }

    uint64_t TakeDropped() {
        uint64_t dropped = 0;
        for (auto& shard : m_Shards) dropped += shard->TakeDropped();
        return dropped;
    }

private:
    static size_t ThreadSlot() {
        static std::atomic<size_t> next{0};
        thread_local const size_t slot = next.fetch_add(1, std::memory_order_relaxed);
        return slot;
    }

    std::vector<std::unique_ptr<DropOldestQueue<T>>> m_Shards;
};

}  // namespace Nuvio::Sdk::OpenTelemetry
