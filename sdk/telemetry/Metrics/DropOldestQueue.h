#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace Nuvio::Sdk::OpenTelemetry {

// A bounded FIFO queue for many producers and consumers without locks (a ring of cells,
// each with a sequence number that tells whose turn it is). When the queue is full a
// push drops the oldest item to make room and counts it, so producers never wait for a
// consumer and memory stays bounded whatever the consumer does.
template <class T>
class DropOldestQueue {
public:
    // The capacity is rounded up to a power of two (at least 2).
    explicit DropOldestQueue(size_t _capacity) : m_Mask(RoundUp(_capacity) - 1), m_Cells(new Cell[m_Mask + 1]) {
        for (size_t i = 0; i <= m_Mask; ++i) m_Cells[i].sequence.store(i, std::memory_order_relaxed);
    }
    ~DropOldestQueue() {
        while (TryPop()) {
        }
    }
    DropOldestQueue(const DropOldestQueue&) = delete;
    DropOldestQueue& operator=(const DropOldestQueue&) = delete;

    size_t Capacity() const { return m_Mask + 1; }

    template <class U>
    void Push(U&& _item) {
        // Only the attempt that wins a cell constructs from the item, so forwarding it on
        // every attempt moves it at most once.
        while (!TryPush(std::forward<U>(_item))) {
            if (TryPop()) m_Dropped.fetch_add(1, std::memory_order_relaxed);
        }
    }

    std::optional<T> TryPop() {
        size_t position = m_Dequeue.load(std::memory_order_relaxed);
        Cell* cell;
        for (;;) {
            cell = &m_Cells[position & m_Mask];
            const size_t sequence = cell->sequence.load(std::memory_order_acquire);
            const auto difference = static_cast<intptr_t>(sequence) - static_cast<intptr_t>(position + 1);
            if (difference == 0) {
                if (m_Dequeue.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) break;
            } else if (difference < 0) {
                return std::nullopt;  // empty (or the head is still being written)
            } else {
                position = m_Dequeue.load(std::memory_order_relaxed);
            }
        }
        T* stored = std::launder(reinterpret_cast<T*>(cell->storage));
        std::optional<T> item(std::move(*stored));
        stored->~T();
        cell->sequence.store(position + m_Mask + 1, std::memory_order_release);
        return item;
    }

    // The items dropped since the previous call.
    uint64_t TakeDropped() { return m_Dropped.exchange(0, std::memory_order_relaxed); }

private:
    struct Cell {
        std::atomic<size_t> sequence{0};
        alignas(T) unsigned char storage[sizeof(T)];
    };

    static size_t RoundUp(size_t _capacity) {
        size_t size = 2;
        while (size < _capacity) size <<= 1;
        return size;
    }

    template <class U>
    bool TryPush(U&& _item) {
        size_t position = m_Enqueue.load(std::memory_order_relaxed);
        Cell* cell;
        for (;;) {
            cell = &m_Cells[position & m_Mask];
            const size_t sequence = cell->sequence.load(std::memory_order_acquire);
            const auto difference = static_cast<intptr_t>(sequence) - static_cast<intptr_t>(position);
            if (difference == 0) {
                if (m_Enqueue.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) break;
            } else if (difference < 0) {
                return false;  // full
            } else {
                position = m_Enqueue.load(std::memory_order_relaxed);
            }
        }
        new (cell->storage) T(std::forward<U>(_item));
        cell->sequence.store(position + 1, std::memory_order_release);
        return true;
    }

    const size_t m_Mask;
    std::unique_ptr<Cell[]> m_Cells;
    alignas(64) std::atomic<size_t> m_Enqueue{0};
    alignas(64) std::atomic<size_t> m_Dequeue{0};
    alignas(64) std::atomic<uint64_t> m_Dropped{0};
};

}  // namespace Nuvio::Sdk::OpenTelemetry
