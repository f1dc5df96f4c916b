/*
 * Adds the handling of absent offsets around the shared component converter, which works on plain
 * values only.
 */
#include "sdk/config/Converters/RectConverters.h"

namespace Nuvio::Sdk::Configuration {

Json RectOffsetConverter::WriteJson(const Value& value, const JsonSerializer& serializer) const {
    return value ? _components.WriteJson(*value, serializer) : Json();
}

RectOffsetConverter::Value RectOffsetConverter::ReadJson(const Json& reader, const Value& existingValue, bool,
                                                         const JsonSerializer& serializer) const {
    if (reader.is_null()) return nullptr;
    // Starts from a copy, so other holders of the existing offsets see no change; {"top":5} over
    // top 1, left 2 gives a new object with 5 and 2.
    const engine::RectOffset start = existingValue ? *existingValue : engine::RectOffset();
    return std::make_shared<engine::RectOffset>(_components.ReadJson(reader, start, true, serializer));
}

}  // namespace Nuvio::Sdk::Configuration
