#pragma once

#include <functional>
#include <string_view>

#include "sdk/config/Serialization/JsonConverter.h"

namespace Nuvio::Sdk::Configuration {

// Type values: written as the type's full name (or null for none); read from a text by
// the type lookup (full names and former names of registered types). Any other token,
// or a name of no registered type, reads as none.
class TypeJsonConverter final : public JsonConverterOf<Type> {
public:
    using Lookup = std::function<Type(std::string_view)>;
    explicit TypeJsonConverter(Lookup lookup = &TypeRegistry::Find) : _lookup(std::move(lookup)) {}

    Json WriteJson(const Type& value, const JsonSerializer& serializer) const override;
    Type ReadJson(const Json& reader, const Type& existingValue, bool hasExistingValue,
                  const JsonSerializer& serializer) const override;

private:
    Lookup _lookup;
};

}  // namespace Nuvio::Sdk::Configuration
