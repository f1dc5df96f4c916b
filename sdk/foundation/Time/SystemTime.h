#pragma once

#include "sdk/foundation/Time/ITime.h"

namespace Nuvio::Sdk::Foundation {

// The system clock's current UTC time.
class SystemTime final : public ITime {
public:
    UtcTime UtcNow() const override { return std::chrono::system_clock::now(); }
};

}  // namespace Nuvio::Sdk::Foundation
