/*
 * Builds two lists on first use, one of converter instances and one of the types they handle, and
 * hands out const references to them. Only position ties the lists together, so a converter added
 * to one needs its type at the same index in the other; Color, for example, is at index 1 in both.
 */
#include "sdk/config/Converters/CustomConverters.h"

#include "sdk/config/Converters/AssetReferenceConverter.h"
#include "sdk/config/Converters/ColorConverters.h"
#include "sdk/config/Converters/RectConverters.h"
#include "sdk/config/Converters/VectorConverters.h"

namespace Nuvio::Sdk::Configuration {

const std::vector<std::shared_ptr<JsonConverter>>& CustomConverters::All() {
    // Initialisation of a local static runs once even when threads race, so all callers share
    // these instances.
    static const std::vector<std::shared_ptr<JsonConverter>> all = {
        std::make_shared<AssetReferenceConverter>(), std::make_shared<ColorConverter>(),
        std::make_shared<Color32Converter>(),        std::make_shared<Vector2Converter>(),
        std::make_shared<Vector3Converter>(),        std::make_shared<Vector4Converter>(),
        std::make_shared<Vector2IntConverter>(),     std::make_shared<Vector3IntConverter>(),
        std::make_shared<RectConverter>(),           std::make_shared<RectIntConverter>(),
        std::make_shared<RectOffsetConverter>(),
    };
    return all;
}

const std::vector<Type>& CustomConverters::SupportedTypes() {
    // The asset reference and RectOffset are listed as shared pointers, the form their members are
    // held in.
    static const std::vector<Type> types = {
        Type::Of<std::shared_ptr<AssetReference>>(),
        Type::Of<engine::Color>(),
        Type::Of<engine::Color32>(),
        Type::Of<engine::Vector2>(),
        Type::Of<engine::Vector3>(),
        Type::Of<engine::Vector4>(),
        Type::Of<engine::Vector2Int>(),
        Type::Of<engine::Vector3Int>(),
        Type::Of<engine::Rect>(),
        Type::Of<engine::RectInt>(),
        Type::Of<std::shared_ptr<engine::RectOffset>>(),
    };
    return types;
}

}  // namespace Nuvio::Sdk::Configuration
