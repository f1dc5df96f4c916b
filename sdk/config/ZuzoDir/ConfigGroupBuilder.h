#pragma once

#include <string>

#include "sdk/config/ZuzoDir/ConfigGroup.h"

namespace Nuvio::Sdk::ZuzoDir {

// Collects the values of one resolved group; the first value of a name wins.
class ConfigGroupBuilder {
public:
    ConfigGroupBuilder(std::string id, OptionalString type) : _id(std::move(id)), _type(std::move(type)) {}

    const std::string& Id() const { return _id; }
    const OptionalString& Type() const { return _type; }

    // Adds each entry of the object whose name is not present yet.
    void TryAddValues(const Json& values);
    // A group with the builder's id and type, no hash, and the values in the order
    // they were first added.
    ConfigGroup ToConfigGroup() const;

private:
    std::string _id;
    OptionalString _type;
    Json _values = Json::object();
};

}  // namespace Nuvio::Sdk::ZuzoDir
