/*
 * Binds the JSON names of the engine vectors to their members; reading and writing come from
 * ComponentConverter, which picks float or 32-bit integer handling from its second template
 * argument.
 */
#pragma once

#include "engine/Vector2.h"
#include "engine/Vector2Int.h"
#include "engine/Vector3.h"
#include "engine/Vector3Int.h"
#include "engine/Vector4.h"
#include "sdk/config/Converters/ComponentConverter.h"

namespace Nuvio::Sdk::Configuration {

// {"x","y"}
class Vector2Converter final : public ComponentConverter<engine::Vector2, float, 2> {
public:
    // The outer braces build the std::array, the next its inner array, and the innermost one name
    // and member pair.
    Vector2Converter() : ComponentConverter({{{"x", &engine::Vector2::x}, {"y", &engine::Vector2::y}}}) {}
};

// {"x","y","z"}
class Vector3Converter final : public ComponentConverter<engine::Vector3, float, 3> {
public:
    Vector3Converter()
        : ComponentConverter({{{"x", &engine::Vector3::x}, {"y", &engine::Vector3::y}, {"z", &engine::Vector3::z}}}) {}
};

// {"x","y","z","w"}
class Vector4Converter final : public ComponentConverter<engine::Vector4, float, 4> {
public:
    // The entries must match the base's count of 4: an extra one fails to compile, while a missing
    // one leaves a null member pointer that WriteJson would use.
    Vector4Converter()
        : ComponentConverter({{{"x", &engine::Vector4::x},
                               {"y", &engine::Vector4::y},
                               {"z", &engine::Vector4::z},
                               {"w", &engine::Vector4::w}}}) {}
};

// {"x","y"} of 32-bit integers
class Vector2IntConverter final : public ComponentConverter<engine::Vector2Int, int32_t, 2> {
public:
    Vector2IntConverter() : ComponentConverter({{{"x", &engine::Vector2Int::x}, {"y", &engine::Vector2Int::y}}}) {}
};

// {"x","y","z"} of 32-bit integers
class Vector3IntConverter final : public ComponentConverter<engine::Vector3Int, int32_t, 3> {
public:
    // A partial object changes only what it names: {"y":7} read over (1,2,3) gives (1,7,3).
    Vector3IntConverter()
        : ComponentConverter(
              {{{"x", &engine::Vector3Int::x}, {"y", &engine::Vector3Int::y}, {"z", &engine::Vector3Int::z}}}) {}
};

}  // namespace Nuvio::Sdk::Configuration
