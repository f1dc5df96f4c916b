#pragma once

#include <memory>

#include "sdk/config/ZuzoDir/Overrides.h"
#include "sdk/config/ZuzoDir/SegmentConfigs.h"

namespace Nuvio::Sdk::ZuzoDir {

// Turns a verified overrides file into SegmentConfigs.
class SegmentsConfigsConverter {
public:
    // Throws (no partial result) on an unverified buffer (InvalidDataException), on a
    // value type outside the enumeration (ArgumentOutOfRangeException), on JSON text
    // that does not parse, and on an entry without key (InvalidDataException).
    // Invalid UTF-8 in names and texts is replaced by U+FFFD.
    std::shared_ptr<const SegmentConfigs> Convert(const Overrides& overrides) const;
};

}  // namespace Nuvio::Sdk::ZuzoDir
