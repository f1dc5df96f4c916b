#pragma once

#include <optional>
#include <string>

#include "sdk/foundation/Time/ITime.h"

namespace Nuvio::Sdk::Foundation {

// ISO-8601 UTC texts for bookkeeping files: "2024-05-01T12:34:56.1234567Z" (seven
// fraction digits, as a round-trip date-time text).
class UtcTimeText {
public:
    static std::string Format(UtcTime _time);
    // Accepts "YYYY-MM-DDTHH:MM:SS", an optional fraction of up to 7 digits, and "Z" or a
    // "+HH:MM"/"-HH:MM" offset (converted to UTC). None for anything else.
    static std::optional<UtcTime> Parse(const std::string& _text);
};

}  // namespace Nuvio::Sdk::Foundation
