#pragma once

#include <string>

namespace Nuvio::Sdk::Configuration {

// Marks a configuration class and names the id that keys its object in the catalogue.
// CanCreateManually and ProjectSettingsTabPath only serve the editor's settings pages.
struct ConfigAttribute {
    std::string Id;
    bool CanCreateManually = true;
    std::string ProjectSettingsTabPath;
};

}  // namespace Nuvio::Sdk::Configuration
