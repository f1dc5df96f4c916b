#pragma once

#include <string>

namespace Nuvio::Sdk::Configuration {

// A reference to an addressable asset by its GUID. Config members hold it as
// std::shared_ptr<AssetReference> (none when unset).
struct AssetReference {
    AssetReference() = default;
    explicit AssetReference(std::string guid) : AssetGUID(std::move(guid)) {}
    std::string AssetGUID;
};

}  // namespace Nuvio::Sdk::Configuration
