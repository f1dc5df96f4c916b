#pragma once

#include <string>

#include "sdk/config/Json.h"

namespace Nuvio::Sdk::Configuration {

// One change to the JSON object of one config.
class IPatchOperation {
public:
    virtual ~IPatchOperation() = default;
    virtual const std::string& TargetConfigId() const = 0;
    // Applies the change to the config object (none when the catalogue holds something
    // other than an object under the id). True when the config changed.
    virtual bool ApplyTo(Json* config) = 0;
};

}  // namespace Nuvio::Sdk::Configuration
