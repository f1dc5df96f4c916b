/*
 * Moves numbers between JSON and the component types of the value converters, with range and kind
 * checks left to ScalarReaders. An empty result stands for null, which lets ComponentConverter
 * keep the current component.
 */
#include "sdk/config/Converters/JsonReaderExtension.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "sdk/config/Serialization/ScalarReaders.h"

namespace Nuvio::Sdk::Configuration {

std::optional<int32_t> JsonReaderExtension::ReadAsInt32(const Json& reader) {
    if (reader.is_null()) return std::nullopt;
    return static_cast<int32_t>(ScalarReaders::ReadInt64(reader, std::numeric_limits<int32_t>::min(),
                                                         std::numeric_limits<int32_t>::max(), "System.Int32"));
}

std::optional<uint8_t> JsonReaderExtension::ReadAsByte(const Json& reader) {
    auto value = ReadAsInt32(reader);
    if (!value) return std::nullopt;
    // Values outside 0 to 255 wrap instead of failing: 300 gives 44 and -1 gives 255.
    return static_cast<uint8_t>(static_cast<uint32_t>(*value) & 0xFFu);
}

std::optional<float> JsonReaderExtension::ReadAsFloat(const Json& reader) {
    if (reader.is_null()) return std::nullopt;
    return static_cast<float>(ScalarReaders::ReadDouble(reader, "System.Double"));
}

Json JsonReaderExtension::FloatToJson(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    // Going through the shortest text avoids the digits a direct widening would show,
    // 0.10000000149011612 for 0.1f.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return static_cast<double>(value);
    return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

}  // namespace Nuvio::Sdk::Configuration
