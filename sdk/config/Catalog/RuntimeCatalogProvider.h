#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sdk/config/Catalog/ICatalogProvider.h"
#include "sdk/foundation/Files/IFileSystem.h"
#include "sdk/foundation/Files/TargetDirectory.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::Configuration {

// Reads the shipped catalogue "Nuvio/Configuration/Catalog.json" from the streaming
// assets.
class RuntimeCatalogProvider final : public ICatalogProvider {
public:
    static constexpr const char* c_ConfigCatalogFilePath = "Nuvio/Configuration/Catalog.json";

    RuntimeCatalogProvider(std::shared_ptr<Logging::ILogger> logger, std::shared_ptr<Foundation::IFileSystem> fileSystem);
    // Reads the catalogue under another root (tools and tests).
    RuntimeCatalogProvider(std::shared_ptr<Logging::ILogger> logger, std::shared_ptr<Foundation::IFileSystem> fileSystem,
                           Foundation::TargetDirectory targetDirectory);

    // The file's text; none with the warning "ConfigCatalog.json not found." when it is
    // missing, or with an error when it cannot be read.
    std::optional<std::string> GetCatalog() override;

private:
    std::shared_ptr<Logging::ILogger> _logger;
    std::shared_ptr<Foundation::IFileSystem> _fileSystem;
    std::string _configCatalogFilePath = c_ConfigCatalogFilePath;
    Foundation::TargetDirectory _targetDirectory;
};

}  // namespace Nuvio::Sdk::Configuration
