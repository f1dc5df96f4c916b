/*
 * Determines the active environment from a small JSON text resource. Initialize loads and parses
 * it through the configured loader, then publishes an immutable application that ActiveApplication
 * shares with its callers. Before Initialize that pointer is null; afterwards it is set even if
 * the resource was absent or broken, but then it has no environment name.
 */
#include "sdk/config/ZuzoDir/ResourcesApplicationProvider.h"

#include <fstream>
#include <sstream>

#include "engine/Content.h"
#include "sdk/config/ZuzoDir/JsonRead.h"

namespace Nuvio::Sdk::ZuzoDir {

Environment Environment::Parse(std::string_view text) {
    const Json json = ParseJson(text);
    JsonRead::RequireObject(json, "Environment");
    return Environment{JsonRead::OptString(json, "name")};
}

ResourcesApplicationProvider::ResourcesApplicationProvider(std::shared_ptr<Logging::ILogger> logger,
                                                           std::string environmentJsonResourcesPath,
                                                           TextResourceLoader loader)
    : _environmentJsonResourcesPath(std::move(environmentJsonResourcesPath)),
      _logger(std::move(logger)),
      _loader(loader ? std::move(loader) : TextResourceLoader(&LoadContentTextResource)) {}

std::shared_ptr<const ZuzoDirApplication> ResourcesApplicationProvider::ActiveApplication() const {
    std::lock_guard lock(_mutex);
    return _activeApplication;
}

void ResourcesApplicationProvider::Initialize() {
    // Starts without a name, which is the result that stands when the loader finds no resource.
    auto application = std::make_shared<const ZuzoDirApplication>();
    std::optional<std::string> text;
    try {
        text = _loader(_environmentJsonResourcesPath);
        if (text) application = std::make_shared<const ZuzoDirApplication>(Environment::Parse(*text).Name);
    } catch (...) {
        _logger->LogError("Failed to deserialize environment from resources.", std::current_exception());
        application = std::make_shared<const ZuzoDirApplication>();
    }
    // Locked only for the swap, so readers never wait for loading or parsing. Callers holding an
    // earlier application keep it alive.
    std::lock_guard lock(_mutex);
    _activeApplication = std::move(application);
}

std::optional<std::string> ResourcesApplicationProvider::LoadContentTextResource(const std::string& resourcePath) {
    // The order matters: ".txt" is tried only when the ".json" file cannot be opened.
    for (const char* extension : {".json", ".txt"}) {
        std::ifstream in(engine::Content::ResourcesFolder() + "/" + resourcePath + extension, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file gives an empty string, not none, so it goes on to the parser.
        return text.str();
    }
    return std::nullopt;
}

}  // namespace Nuvio::Sdk::ZuzoDir
