#pragma once

#include "sdk/config/Serialization/IConfigSerializationExtension.h"

namespace Nuvio::Sdk::Configuration {

// Every member type is read except the engine's object types, colour gradients,
// animation curves and layer masks, and maps whose keys cannot come from member names.
// Converters: the engine value types' (CustomConverters) and TypeJsonConverter.
class BuiltInSerializationRules final : public IConfigSerializationExtension {
public:
    bool CanSerialize(Type memberType) const override;
    std::vector<std::shared_ptr<JsonConverter>> CreateConverters() const override;
    static bool IsNonStringKeyDictionary(Type type);
};

}  // namespace Nuvio::Sdk::Configuration
