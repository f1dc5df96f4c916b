#pragma once

#include <optional>
#include <string>

namespace Nuvio::Sdk::Configuration {

// Where the catalogue's default content comes from.
class ICatalogProvider {
public:
    virtual ~ICatalogProvider() = default;
    // The catalogue text; none when there is none.
    virtual std::optional<std::string> GetCatalog() = 0;
};

}  // namespace Nuvio::Sdk::Configuration
