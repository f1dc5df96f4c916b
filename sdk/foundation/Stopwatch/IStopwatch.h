/*
 * Read-only view of a stopwatch: holders can query elapsed time, not control it.
 */
#pragma once

#include "platform/tasks/IClock.h"

namespace Nuvio::Sdk::Foundation {

class IStopwatch {
public:
    virtual ~IStopwatch() = default;
    virtual platform::Duration Elapsed() const = 0;
};

}  // namespace Nuvio::Sdk::Foundation
