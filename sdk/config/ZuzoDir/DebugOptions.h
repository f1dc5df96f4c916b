#pragma once

namespace Nuvio::Sdk::ZuzoDir {

// Debug switches sent with every configuration request ("show_validation_details").
class DebugOptions {
public:
    bool ShowUserAttributesWarnings() const { return false; }
};

}  // namespace Nuvio::Sdk::ZuzoDir
