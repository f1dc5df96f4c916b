#pragma once

#include <memory>
#include <vector>

#include "sdk/config/Serialization/JsonConverter.h"
#include "sdk/config/Serialization/Type.h"

namespace Nuvio::Sdk::Configuration {

// The converters of the engine value types, in order: asset reference, Color, Color32,
// Vector2, Vector3, Vector4, Vector2Int, Vector3Int, Rect, RectInt, RectOffset.
class CustomConverters {
public:
    static const std::vector<std::shared_ptr<JsonConverter>>& All();
    // The eleven value types, in the same order.
    static const std::vector<Type>& SupportedTypes();
};

}  // namespace Nuvio::Sdk::Configuration
