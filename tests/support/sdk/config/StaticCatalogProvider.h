#pragma once

#include <optional>
#include <string>

#include "sdk/config/Catalog/ICatalogProvider.h"

namespace Nuvio::Sdk::Testing {

// A catalogue provider that hands out a fixed text (none for a missing file).
class StaticCatalogProvider final : public Configuration::ICatalogProvider {
public:
    explicit StaticCatalogProvider(std::optional<std::string> text) : Text(std::move(text)) {}
    std::optional<std::string> GetCatalog() override { return Text; }
    std::optional<std::string> Text;
};

}  // namespace Nuvio::Sdk::Testing
