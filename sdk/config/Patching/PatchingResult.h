#pragma once

#include <memory>
#include <set>
#include <string>

#include "sdk/config/Json.h"

namespace Nuvio::Sdk::Configuration {

// The patched catalogue and the ids of the configs that some operation changed.
struct PatchingResult {
    std::shared_ptr<Json> Catalog;
    std::set<std::string> ModifiedConfigIds;
};

}  // namespace Nuvio::Sdk::Configuration
