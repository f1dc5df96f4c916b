#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/ThreadPool.h"
#include "sdk/config/Catalog/ConfigCatalog.h"
#include "sdk/config/Catalog/ICatalogProvider.h"
#include "sdk/config/Catalog/IConfigService.h"
#include "sdk/config/Expandable/ExpandableDownloaderProvider.h"
#include "sdk/config/Handles/ConfigHandleSource.h"
#include "sdk/config/Patching/IPatchSource.h"
#include "sdk/foundation/Caching/FileContentCache.h"
#include "sdk/foundation/Files/IFileSystem.h"
#include "sdk/foundation/Logging/ILogger.h"
#include "sdk/foundation/Metrics/IMetricRecorderFactory.h"

namespace Nuvio::Sdk::Configuration {

// Owns the catalogue, the live handles and the patch sources. Main thread only; create it
// with std::make_shared (running work keeps it alive).
//
// Initialisation is one shared operation: every Initialize() until Deinitialize() gets
// the same task, so a caller during or after a failed initialisation sees that failure.
// An update request that arrives while an update runs is kept, and once the running
// update ends the catalogue is patched again when the patches changed meanwhile.
class ConfigService final : public IConfigService, public std::enable_shared_from_this<ConfigService> {
public:
    static constexpr const char* c_ExternCacheDirectoryName = "nq-extern-config-cache";
    static constexpr const char* c_ExternCacheName = "extern-config";

    ConfigService(std::shared_ptr<Logging::ILogger> logger, std::shared_ptr<Foundation::IFileSystem> fileSystem,
                  std::shared_ptr<Metrics::IMetricRecorderFactory> metricRecorderFactory,
                  std::shared_ptr<ICatalogProvider> catalogProvider,
                  std::vector<std::shared_ptr<IPatchSource>> patchSources,
                  std::shared_ptr<ExpandableDownloaderProvider> expandableDownloaderProvider,
                  platform::ThreadPool* workerPool = nullptr);

    bool IsInitialized() const override { return _isInitialized; }
    // Reads the patching config from the unpatched catalogue, initialises the patch
    // sources, runs the first update, then builds the extern-value cache and installs the
    // extern-value downloader, and raises Initialized.
    platform::Task<void> Initialize() override;
    // Deinitialises the patch sources in order (an error stops and propagates).
    void Deinitialize() override;
    // Fire and forget; every failure is logged as "Error updating catalog".
    void RequestCatalogUpdate() override;
    platform::Task<void> WhenCatalogUpdated() override;
    void LoadDefaultCatalog() override;

    ConfigObject GetConfigObject(Foundation::Type configType) override { return _configCatalog->GetConfig(configType); }
    ConfigHandleSource& HandleSource() override { return _configHandleSource; }
    // A new T read from the current catalogue.
    template <class T>
    std::shared_ptr<T> GetConfig() const {
        return _configCatalog->GetConfig<T>();
    }

    // Runs one catalogue update (again while requests for changed patches came in during
    // it), notifies the handles of every changed config type and raises CatalogUpdated.
    platform::Task<void> UpdateCatalog();

    engine::Event<>& Initialized() { return _initialized; }
    engine::Event<>& CatalogUpdated() { return _catalogUpdated; }

    const std::shared_ptr<ConfigCatalog>& Catalog() const { return _configCatalog; }
    const std::vector<std::shared_ptr<IPatchSource>>& PatchSources() const { return _patchSources; }
    const std::shared_ptr<ExpandableDownloaderProvider>& DownloaderProvider() const {
        return _expandableDownloaderProvider;
    }
    // The cache of extern content, built at the end of initialisation (none before).
    const std::shared_ptr<Foundation::FileContentCache>& ExternValueCache() const { return _externValueCache; }

private:
    platform::Task<void> InitializeCore();
    void InitializePatchSources();
    void DeinitializePatchSources();
    void NotifyChangedConfigs(const std::set<std::string>& configIds);
    void RaiseIsolated(engine::Event<>& event, const char* errorMessage);

    static platform::Task<void> RunInitialization(std::shared_ptr<ConfigService> self,
                                                  std::shared_ptr<platform::TaskCompletionSource<void>> completion);
    static platform::Task<void> RunUpdateCatalog(std::shared_ptr<ConfigService> self);
    static platform::Task<void> RunUpdateRequest(std::shared_ptr<ConfigService> self);
    void ReleaseUpdateWaiters();

    std::shared_ptr<Logging::ILogger> _logger;
    std::shared_ptr<Foundation::IFileSystem> _fileSystem;
    std::shared_ptr<Metrics::IMetricRecorderFactory> _metricRecorderFactory;
    std::shared_ptr<ExpandableDownloaderProvider> _expandableDownloaderProvider;
    ConfigHandleSource _configHandleSource;
    std::vector<std::shared_ptr<IPatchSource>> _patchSources;
    std::shared_ptr<ConfigCatalog> _configCatalog;
    engine::Event<> _catalogUpdated;
    engine::Event<> _initialized;
    bool _isInitialized = false;

    std::shared_ptr<platform::TaskCompletionSource<void>> _initialization;
    bool _updateRequestedDuringUpdate = false;
    // Callers of WhenCatalogUpdated, released when the running update ends.
    std::vector<std::shared_ptr<platform::TaskCompletionSource<void>>> _updateWaiters;
    std::shared_ptr<Foundation::FileContentCache> _externValueCache;
};

}  // namespace Nuvio::Sdk::Configuration
