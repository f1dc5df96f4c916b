#pragma once

#include "engine/Color.h"
#include "engine/Color32.h"
#include "sdk/config/Serialization/JsonConverter.h"

namespace Nuvio::Sdk::Configuration {

// A colour of four floats, written "#RRGGBBAA". Read from an HTML colour text (a text
// that is no valid colour leaves the value as it was) or from an object of "r", "g",
// "b", "a" floats applied to the current value; any other token leaves the value.
class ColorConverter final : public JsonConverterOf<engine::Color> {
public:
    Json WriteJson(const engine::Color& value, const JsonSerializer& serializer) const override;
    engine::Color ReadJson(const Json& reader, const engine::Color& existingValue, bool hasExistingValue,
                           const JsonSerializer& serializer) const override;
};

// A colour of four bytes, written "#RRGGBBAA". Read as ColorConverter, with integer
// channels of which only the low 8 bits are kept (300 reads as 44).
class Color32Converter final : public JsonConverterOf<engine::Color32> {
public:
    Json WriteJson(const engine::Color32& value, const JsonSerializer& serializer) const override;
    engine::Color32 ReadJson(const Json& reader, const engine::Color32& existingValue, bool hasExistingValue,
                             const JsonSerializer& serializer) const override;
};

}  // namespace Nuvio::Sdk::Configuration
