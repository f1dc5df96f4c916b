#pragma once

#include <memory>

#include "sdk/config/Converters/AssetReference.h"
#include "sdk/config/Serialization/JsonConverter.h"

namespace Nuvio::Sdk::Configuration {

// Written as its GUID text (null for none); a text reads as a new reference with that
// GUID, any other token as none.
class AssetReferenceConverter final : public JsonConverterOf<std::shared_ptr<AssetReference>> {
public:
    using Value = std::shared_ptr<AssetReference>;
    Json WriteJson(const Value& value, const JsonSerializer& serializer) const override;
    Value ReadJson(const Json& reader, const Value& existingValue, bool hasExistingValue,
                   const JsonSerializer& serializer) const override;
};

}  // namespace Nuvio::Sdk::Configuration
