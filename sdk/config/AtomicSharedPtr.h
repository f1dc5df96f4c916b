#pragma once

#include <memory>
#include <mutex>

namespace Nuvio::Sdk::Configuration {

// A shared pointer that one thread replaces while others read it: every Load() sees
// either the previous or the new object in full. The lock is held only to copy or swap
// the pointer; the object released by a Store() is destroyed outside it.
template <class T>
class AtomicSharedPtr {
public:
    AtomicSharedPtr() = default;
    explicit AtomicSharedPtr(std::shared_ptr<T> value) : _value(std::move(value)) {}
    AtomicSharedPtr(const AtomicSharedPtr&) = delete;
    AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

    std::shared_ptr<T> Load() const {
        std::lock_guard lock(_mutex);
        return _value;
    }
    void Store(std::shared_ptr<T> value) {
        {
            std::lock_guard lock(_mutex);
            _value.swap(value);
        }
        // `value` now holds the previous object, released here without the lock.
    }

private:
    mutable std::mutex _mutex;
    std::shared_ptr<T> _value;
};

}  // namespace Nuvio::Sdk::Configuration
