#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/config/ZuzoDir/IActiveApplicationProvider.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::ZuzoDir {

// Reads the active environment from the engine text resource
// "Nuvio/zuzodir_active_environment".
class ResourcesApplicationProvider final : public IActiveApplicationProvider {
public:
    static constexpr const char* c_DefaultEnvironmentResourcePath = "Nuvio/zuzodir_active_environment";

    // Loads a text resource by its resource path; none when there is no such resource.
    using TextResourceLoader = std::function<std::optional<std::string>(const std::string& resourcePath)>;

    explicit ResourcesApplicationProvider(std::shared_ptr<Logging::ILogger> logger,
                                          std::string environmentJsonResourcesPath = c_DefaultEnvironmentResourcePath,
                                          TextResourceLoader loader = {});

    std::shared_ptr<const ZuzoDirApplication> ActiveApplication() const override;
    void Initialize() override;

    // The resources folder of the content directory: "<content>/Resources/<path>.json"
    // (or ".txt").
    static std::optional<std::string> LoadContentTextResource(const std::string& resourcePath);

private:
    std::string _environmentJsonResourcesPath;
    std::shared_ptr<Logging::ILogger> _logger;
    TextResourceLoader _loader;
    mutable std::mutex _mutex;
    std::shared_ptr<const ZuzoDirApplication> _activeApplication;
};

}  // namespace Nuvio::Sdk::ZuzoDir
