#pragma once

#include <memory>

#include "engine/Rect.h"
#include "engine/RectInt.h"
#include "engine/RectOffset.h"
#include "sdk/config/Converters/ComponentConverter.h"

namespace Nuvio::Sdk::Configuration {

// {"x","y","w","h"}
class RectConverter final : public ComponentConverter<engine::Rect, float, 4> {
public:
    RectConverter()
        : ComponentConverter({{{"x", &engine::Rect::x},
                               {"y", &engine::Rect::y},
                               {"w", &engine::Rect::width},
                               {"h", &engine::Rect::height}}}) {}
};

// {"x","y","w","h"} of 32-bit integers
class RectIntConverter final : public ComponentConverter<engine::RectInt, int32_t, 4> {
public:
    RectIntConverter()
        : ComponentConverter({{{"x", &engine::RectInt::x},
                               {"y", &engine::RectInt::y},
                               {"w", &engine::RectInt::width},
                               {"h", &engine::RectInt::height}}}) {}
};

// Offsets held by reference (may be none): {"top","bottom","right","left"}; none is
// written as null and null reads as none; an object is applied to the current offsets
// or, when there are none, to new zero offsets.
class RectOffsetConverter final : public JsonConverterOf<std::shared_ptr<engine::RectOffset>> {
public:
    using Value = std::shared_ptr<engine::RectOffset>;
    Json WriteJson(const Value& value, const JsonSerializer& serializer) const override;
    Value ReadJson(const Json& reader, const Value& existingValue, bool hasExistingValue,
                   const JsonSerializer& serializer) const override;

private:
    ComponentConverter<engine::RectOffset, int32_t, 4> _components{{{{"top", &engine::RectOffset::top},
                                                                     {"bottom", &engine::RectOffset::bottom},
                                                                     {"right", &engine::RectOffset::right},
                                                                     {"left", &engine::RectOffset::left}}}};
};

}  // namespace Nuvio::Sdk::Configuration
