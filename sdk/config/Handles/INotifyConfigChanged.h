#pragma once

#include "sdk/config/Catalog/ConfigObject.h"

namespace Nuvio::Sdk::Configuration {

// Receives a new config object after a catalogue update.
class INotifyConfigChanged {
public:
    virtual ~INotifyConfigChanged() = default;
    virtual void NotifyConfigChange(const ConfigObject& newConfig) = 0;
};

}  // namespace Nuvio::Sdk::Configuration
