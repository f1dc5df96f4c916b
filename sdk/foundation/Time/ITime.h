#pragma once

#include <chrono>
#include <memory>

namespace Nuvio::Sdk::Foundation {

using UtcTime = std::chrono::system_clock::time_point;  // system_clock counts UTC

// The SDK's wall clock.
class ITime {
public:
    virtual ~ITime() = default;
    virtual UtcTime UtcNow() const = 0;

    // Never null: the system clock unless replaced; null restores it.
    static std::shared_ptr<ITime> Default();
    static void SetDefault(std::shared_ptr<ITime> _time);
};

}  // namespace Nuvio::Sdk::Foundation
