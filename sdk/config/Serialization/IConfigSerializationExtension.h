#pragma once

#include <memory>
#include <vector>

#include "sdk/config/Serialization/JsonConverter.h"
#include "sdk/config/Serialization/Type.h"

namespace Nuvio::Sdk::Configuration {

// Extends the serialisation rules: which member types can be read, with which converters.
class IConfigSerializationExtension {
public:
    virtual ~IConfigSerializationExtension() = default;
    virtual bool CanSerialize(Type memberType) const = 0;
    virtual std::vector<std::shared_ptr<JsonConverter>> CreateConverters() const = 0;
};

}  // namespace Nuvio::Sdk::Configuration
