#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace RavuvEvora::Orbix {

// The id of one analytics call: a random (version 4) GUID.
struct EventId {
    std::array<uint8_t, 16> Id{};

    static EventId New();
    // The nil id (all zero), answered when nothing was tracked.
    bool IsEmpty() const;
    // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower case.
    std::string ToString() const;

    bool operator==(const EventId&) const = default;
};

}  // namespace RavuvEvora::Orbix
