#pragma once

#include <cstdint>
#include <optional>

#include "sdk/config/Json.h"

namespace Nuvio::Sdk::Configuration {

// Reading helpers of the value converters.
class JsonReaderExtension {
public:
    // The value read as a 32-bit integer and narrowed to its low 8 bits; none for null.
    static std::optional<uint8_t> ReadAsByte(const Json& reader);
    // The value read as a double and narrowed to a float; none for null.
    static std::optional<float> ReadAsFloat(const Json& reader);
    // The value read as a 32-bit integer; none for null.
    static std::optional<int32_t> ReadAsInt32(const Json& reader);
    // A float as the JSON number of its shortest text (0.1f is written as 0.1).
    static Json FloatToJson(float value);
};

}  // namespace Nuvio::Sdk::Configuration
