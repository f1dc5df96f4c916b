/*
 * Builds the message texts of the two configuration exceptions and hands them to
 * std::runtime_error.
 */
#include "sdk/config/Catalog/ConfigCatalogExceptions.h"

namespace Nuvio::Sdk::Configuration {

// A null type is accepted: the name stays blank, leaving two spaces after "Type".
InvalidConfigTypeException::InvalidConfigTypeException(Foundation::Type type, const std::string& reason)
    : std::runtime_error("Type " + (type ? type->FullName() : std::string()) + " is an invalid config type. " +
                         reason),
      _type(type) {}

ConfigNotInitializedException::ConfigNotInitializedException()
    : std::runtime_error("Configuration has not been initialized. Call 'Config.Initialize' before accessing Config.") {}

}  // namespace Nuvio::Sdk::Configuration
