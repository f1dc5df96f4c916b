#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/tasks/AsyncSemaphore.h"
#include "sdk/config/ZuzoDir/IZuzoDirResponseCache.h"
#include "sdk/foundation/Files/IFileSystem.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::ZuzoDir {

// Keeps the last accepted answer and its segmentation file under the persistent
// directory ("ZuzoDir/remote-config-cache.json", "ZuzoDir/segmentation-overrides.bin"),
// and moves the cache file of older versions ("variax/remote-config-cache.json") once.
class ZuzoDirResponseCache final : public IZuzoDirResponseCache {
public:
    static constexpr const char* c_ResponseCacheFilePath = "ZuzoDir/remote-config-cache.json";
    static constexpr const char* c_OverridesCacheFilePath = "ZuzoDir/segmentation-overrides.bin";
    static constexpr const char* c_PrevCacheFilePath = "variax/remote-config-cache.json";
    static constexpr const char* c_TemporarySuffix = ".temp";

    // `directory` is the persistent directory unless a test gives another root.
    ZuzoDirResponseCache(std::shared_ptr<Foundation::IFileSystem> fileSystem, std::shared_ptr<Logging::ILogger> logger,
                         Foundation::TargetDirectory directory = Foundation::TargetDirectory::Persistent());

    // Writes both files beside their targets, then renames each over its target. A save
    // without overrides removes the overrides file.
    platform::Task<bool> Save(ConfigResponseData configResponse, std::optional<Overrides> overrides) override;
    // The current answer (else the legacy one, which is then moved over) and the
    // overrides. Unreadable or malformed files are logged, deleted and read as none; an
    // answer whose segment bit arrays do not decode counts as malformed.
    platform::Task<ZuzoDirCacheContent> Load() override;

    // Serialises every read and every save of the cache files, across all instances.
    static platform::AsyncSemaphore& FileLock();

private:
    platform::Task<std::optional<ConfigResponseData>> ReadResponseFile(std::string relativePath);
    platform::Task<std::optional<Overrides>> ReadOverridesFile();

    std::string _responseCacheFilePath;
    std::string _overridesCacheFilePath;
    std::string _prevCacheFilePath;
    std::shared_ptr<Foundation::IFileSystem> _fileSystem;
    std::shared_ptr<Logging::ILogger> _logger;
    Foundation::TargetDirectory _directory;
};

}  // namespace Nuvio::Sdk::ZuzoDir
