#pragma once

#include "sdk/config/ZuzoDir/ConfigSource.h"

namespace Nuvio::Sdk::ZuzoDir {

// The origin of the current ZuzoDir configuration. Immutable: replaced as a whole.
class ConfigInfo {
public:
    explicit ConfigInfo(ConfigSource source = ConfigSource::None) : _source(source) {}
    ConfigSource Source() const { return _source; }
    bool operator==(const ConfigInfo&) const = default;

private:
    ConfigSource _source;
};

}  // namespace Nuvio::Sdk::ZuzoDir
