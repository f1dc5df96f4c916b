#pragma once

#include <stdexcept>
#include <string>

#include "sdk/foundation/Reflection/TypeInfo.h"

namespace Nuvio::Sdk::Configuration {

// A type that cannot serve as a config type: "Type {0} is an invalid config type. {1}".
class InvalidConfigTypeException : public std::runtime_error {
public:
    InvalidConfigTypeException(Foundation::Type type, const std::string& reason);
    Foundation::Type ConfigType() const { return _type; }

private:
    Foundation::Type _type;
};

// A configuration read before any configuration service was installed.
class ConfigNotInitializedException : public std::runtime_error {
public:
    ConfigNotInitializedException();
};

}  // namespace Nuvio::Sdk::Configuration
