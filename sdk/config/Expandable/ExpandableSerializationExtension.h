#pragma once

#include "sdk/config/Serialization/IConfigSerializationExtension.h"

namespace Nuvio::Sdk::Configuration {

// Extern values can be members; their converter is added by the serializer settings.
class ExpandableSerializationExtension final : public IConfigSerializationExtension {
public:
    bool CanSerialize(Type memberType) const override { return memberType.Has(TypeTraits::Expandable); }
    std::vector<std::shared_ptr<JsonConverter>> CreateConverters() const override { return {}; }
};

}  // namespace Nuvio::Sdk::Configuration
