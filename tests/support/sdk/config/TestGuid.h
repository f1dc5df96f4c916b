#pragma once

#include <array>
#include <cstdint>

#include "sdk/config/Patching/Guid.h"

namespace Nuvio::Sdk::Testing {

// A readable patch identity for tests: the number in the last eight bytes (0 is the empty GUID).
inline Configuration::Guid NumberedGuid(uint64_t number) {
    std::array<uint8_t, 16> bytes{};
    for (int i = 0; i < 8; ++i) bytes[15 - i] = static_cast<uint8_t>(number >> (8 * i));
    return Configuration::Guid(bytes);
}

}  // namespace Nuvio::Sdk::Testing
