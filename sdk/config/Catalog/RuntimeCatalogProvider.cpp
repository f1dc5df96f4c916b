/*
 * Supplies the default catalogue text from a file under a target directory, turning both a missing
 * and an unreadable file into none, so that callers see no exception from the file access.
 */
#include "sdk/config/Catalog/RuntimeCatalogProvider.h"

namespace Nuvio::Sdk::Configuration {

RuntimeCatalogProvider::RuntimeCatalogProvider(std::shared_ptr<Logging::ILogger> logger,
                                               std::shared_ptr<Foundation::IFileSystem> fileSystem)
    : RuntimeCatalogProvider(std::move(logger), std::move(fileSystem), Foundation::TargetDirectory::StreamingAssets()) {}

RuntimeCatalogProvider::RuntimeCatalogProvider(std::shared_ptr<Logging::ILogger> logger,
                                               std::shared_ptr<Foundation::IFileSystem> fileSystem,
                                               Foundation::TargetDirectory targetDirectory)
    : _logger(std::move(logger)), _fileSystem(std::move(fileSystem)), _targetDirectory(std::move(targetDirectory)) {}

std::optional<std::string> RuntimeCatalogProvider::GetCatalog() {
    try {
        // The check separates the two cases in the log: a missing file falls through to the
        // warning, while a failing check or read lands in the catch as an error.
        if (_fileSystem->FileExists(_configCatalogFilePath, _targetDirectory)) {
            return _fileSystem->ReadTextFile(_configCatalogFilePath, _targetDirectory);
        }
    } catch (...) {
        // An unreadable file is treated like a missing one: every config takes its defaults.
        _logger->LogError("ConfigCatalog.json could not be read.", std::current_exception());
        // Returning here keeps a read failure from also being logged as a file not found.
        return std::nullopt;
    }
    _logger->LogWarning("ConfigCatalog.json not found.");
    return std::nullopt;
}

}  // namespace Nuvio::Sdk::Configuration
