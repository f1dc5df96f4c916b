#pragma once

#include "sdk/config/Json.h"
#include "sdk/config/Serialization/Type.h"

namespace Nuvio::Sdk::Configuration {

class JsonSerializer;

// Takes over reading and writing of the values whose types it handles.
class JsonConverter {
public:
    virtual ~JsonConverter() = default;
    virtual bool CanConvert(Type objectType) const = 0;
};

// A converter for values of one C++ type.
template <class T>
class JsonConverterOf : public JsonConverter {
public:
    bool CanConvert(Type objectType) const override { return objectType == Type::Of<T>(); }

    virtual Json WriteJson(const T& value, const JsonSerializer& serializer) const = 0;
    // `reader` is the JSON value to read; the result replaces the member's value.
    virtual T ReadJson(const Json& reader, const T& existingValue, bool hasExistingValue,
                       const JsonSerializer& serializer) const = 0;
};

}  // namespace Nuvio::Sdk::Configuration
