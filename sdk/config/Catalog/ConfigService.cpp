/*
 * Drives the catalogue through start-up, patching and shutdown. Initialisation filters the patch
 * sources by a config from the unpatched catalogue, starts them, runs a first update and only then
 * builds the extern-value cache from the patched retention values. Updates run as a loop in
 * RunUpdateCatalog: the catalogue is patched, the handles of the changed configs are refreshed,
 * then CatalogUpdated is raised. Requests that arrive during a running update only set
 * _updateRequestedDuringUpdate, which the loop checks before it ends. The static coroutines hold a
 * shared_ptr to the service, so it outlives their suspensions.
 */
#include "sdk/config/Catalog/ConfigService.h"

#include <algorithm>
#include <filesystem>
#include <typeinfo>

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/Expandable/ExpandableConfig.h"
#include "sdk/config/Patching/CompletePatchData.h"
#include "sdk/config/Patching/PatchingConfig.h"
#include "sdk/config/Serialization/ConfigSerializerSettings.h"
#include "sdk/foundation/Application/ApplicationInfo.h"
#include "sdk/foundation/Caching/ContentDownloader.h"
#include "sdk/foundation/Time/SystemTime.h"

namespace Nuvio::Sdk::Configuration {

namespace {
const std::type_info& DynamicTypeOf(const IPatchSource& source) { return typeid(source); }
}  // namespace

// The body uses the members _logger and _expandableDownloaderProvider because the logger and
// provider parameters have been moved from by then. The provider is never null here: a missing one
// is replaced by an empty holder, which the serializer settings share and InitializeCore fills
// later.
ConfigService::ConfigService(std::shared_ptr<Logging::ILogger> logger, std::shared_ptr<Foundation::IFileSystem> fileSystem,
                             std::shared_ptr<Metrics::IMetricRecorderFactory> metricRecorderFactory,
                             std::shared_ptr<ICatalogProvider> catalogProvider,
                             std::vector<std::shared_ptr<IPatchSource>> patchSources,
                             std::shared_ptr<ExpandableDownloaderProvider> expandableDownloaderProvider,
                             platform::ThreadPool* workerPool)
    : _logger(std::move(logger)),
      _fileSystem(std::move(fileSystem)),
      _metricRecorderFactory(std::move(metricRecorderFactory)),
      _expandableDownloaderProvider(expandableDownloaderProvider ? std::move(expandableDownloaderProvider)
                                                                 : std::make_shared<ExpandableDownloaderProvider>()),
      _patchSources(std::move(patchSources)) {
    _configCatalog = std::make_shared<ConfigCatalog>(
        std::move(catalogProvider), ConfigSerializerSettings::Create(_expandableDownloaderProvider, _logger), _logger,
        workerPool);
}

void ConfigService::LoadDefaultCatalog() { _configCatalog->Load(); }

platform::Task<void> ConfigService::Initialize() {
    // A finished run counts too, so a second call neither repeats the work nor retries a failure
    // until Deinitialize clears the field.
    if (_initialization) return _initialization->GetTask();
    // Set before the work starts, so update requests made while initialisation is still running
    // are accepted by RunUpdateRequest. It therefore says that initialisation was started, not
    // that it succeeded.
    _isInitialized = true;
    auto completion = std::make_shared<platform::TaskCompletionSource<void>>();
    // Stored before the run begins, because the coroutine may execute synchronously up to its
    // first suspension and a nested Initialize() must find this task. The local copy keeps the
    // return below valid even if the field is reset meanwhile.
    _initialization = completion;
    (void)RunInitialization(shared_from_this(), completion);
    return completion->GetTask();
}

// The task of this coroutine is discarded by Initialize, so the outcome travels through the
// completion source: success and any exception both end up there.
platform::Task<void> ConfigService::RunInitialization(std::shared_ptr<ConfigService> self,
                                                      std::shared_ptr<platform::TaskCompletionSource<void>> completion) {
    try {
        platform::Task<void> core = self->InitializeCore();
        co_await core;
        completion->TrySetResult();
    } catch (...) {
        completion->TrySetException(std::current_exception());
    }
}

platform::Task<void> ConfigService::InitializeCore() {
    // Only the catalogue file decides which sources take part: no patch is applied yet.
    std::shared_ptr<const PatchingConfig> patchingConfig = GetConfig<PatchingConfig>();
    // With no patching config, or with UseAllPatchSources set, the list stays as constructed.
    // Otherwise a source stays only if its concrete class is listed, and the sources keep their
    // own order: A, B, C with C and A included leaves A, C.
    if (patchingConfig && !patchingConfig->UseAllPatchSources) {
        const auto& included = patchingConfig->IncludedPatchSources;
        std::erase_if(_patchSources, [&](const std::shared_ptr<IPatchSource>& source) {
            if (!source) return true;
            const Type sourceType = Type::FromTypeInfo(DynamicTypeOf(*source));
            return std::find(included.begin(), included.end(), sourceType) == included.end();
        });
    }
    CompletePatchDataFactory::Initialize(patchingConfig);
    // The catalogue receives the filtered list, so an excluded source is neither handed over nor
    // initialised.
    _configCatalog->SetPatchSources(_patchSources);
    InitializePatchSources();

    // A failure of this update ends initialisation here: no cache is built, no downloader is
    // installed and Initialized is not raised.
    platform::Task<void> firstUpdate = UpdateCatalog();
    co_await firstUpdate;

    // The patched retention values count.
    auto expandableHandle = GetHandle<ExpandableConfig>();
    std::shared_ptr<const ExpandableConfig> expandable = expandableHandle->Config();
    if (!expandable) expandable = std::make_shared<const ExpandableConfig>();

    Foundation::FileRetentionPolicy policy;
    policy.Duration = std::chrono::duration_cast<platform::Duration>(expandable->ExternCacheRetentionDuration());
    policy.NumberOfSessions = expandable->ExternCacheRetentionSessions;
    Foundation::FileContentCacheOptions options(policy);
    options.CacheName = c_ExternCacheName;
    options.SendMetrics = false;
    const std::string directory =
        (std::filesystem::path(Foundation::ApplicationInfo::PersistentDataPath()) / c_ExternCacheDirectoryName).string();
    auto cache = std::make_shared<Foundation::FileContentCache>(_fileSystem, _logger,
                                                                std::make_shared<Foundation::SystemTime>(),
                                                                _metricRecorderFactory, directory, options);
    // Stored before the awaits below, so a Deinitialize that comes in while they are pending
    // already finds the cache to wait for.
    _externValueCache = cache;
    platform::Task<void> cacheInitialization = cache->Initialize();
    co_await cacheInitialization;
    platform::Task<void> pruning = cache->Prune();
    co_await pruning;

    // Installed only after the cache is initialised and pruned. It goes into the same provider
    // object that the serializer settings received in the constructor.
    _expandableDownloaderProvider->SetValue(std::make_shared<Foundation::ContentDownloader>(cache));

    // Raised last, when the downloader is in place; a throwing handler is logged and does not fail
    // the initialisation.
    RaiseIsolated(_initialized, "Error invoking ConfigService.Initialized event.");
}

void ConfigService::InitializePatchSources() {
    for (const auto& source : _patchSources) source->Initialize();
}

void ConfigService::DeinitializePatchSources() {
    for (const auto& source : _patchSources) source->Deinitialize();
}

// If a source throws, the lines after it do not run: the flag and the shared task keep their
// values, and a later Initialize() still returns the old task.
void ConfigService::Deinitialize() {
    DeinitializePatchSources();
    // The session record is written without waiting at start-up; it lands before the
    // service lets go of the player's folder. Its failure was logged where it ran.
    if (_externValueCache) _externValueCache->PendingBookkeepingWrite().Wait();
    _isInitialized = false;
    // Dropping the shared task is what lets the next Initialize() start a new run.
    _initialization.reset();
}

void ConfigService::RequestCatalogUpdate() { (void)RunUpdateRequest(shared_from_this()); }

// Everything, including the state check, sits inside the try because RequestCatalogUpdate discards
// the task and an escaping exception would go unnoticed.
platform::Task<void> ConfigService::RunUpdateRequest(std::shared_ptr<ConfigService> self) {
    try {
        if (!self->_isInitialized) throw InvalidOperationException("ConfigService is not initialized.");
        ConfigCatalog& catalog = *self->_configCatalog;
        if (catalog.IsUpdateInProgress()) {
            // Picked up by the running update when it ends.
            self->_updateRequestedDuringUpdate = true;
            co_return;
        }
        if (!catalog.PatchSources()) co_return;
        if (catalog.DidPatchesChange()) {
            platform::Task<void> update = self->UpdateCatalog();
            co_await update;
        }
    } catch (...) {
        self->_logger->LogError("Error updating catalog", std::current_exception());
    }
}

platform::Task<void> ConfigService::UpdateCatalog() { return RunUpdateCatalog(shared_from_this()); }

platform::Task<void> ConfigService::RunUpdateCatalog(std::shared_ptr<ConfigService> self) {
    ConfigCatalog& catalog = *self->_configCatalog;
    if (catalog.IsUpdateInProgress()) {
        // The caller's task completes at once here, without waiting for the running update; the
        // flag asks that update for another round.
        self->_updateRequestedDuringUpdate = true;
        co_return;
    }
    for (;;) {
        // Cleared at the start of each round, so only requests made during this round can cause
        // the next one.
        self->_updateRequestedDuringUpdate = false;
        std::exception_ptr error;
        try {
            platform::Task<PatchingResult> update = catalog.UpdateAsync();
            PatchingResult result = co_await update;
            // Handles are refreshed before the event, so a CatalogUpdated subscriber that reads a
            // handle gets the new value.
            self->NotifyChangedConfigs(result.ModifiedConfigIds);
            self->RaiseIsolated(self->_catalogUpdated, "Error invoking CatalogUpdated event");
        } catch (...) {
            error = std::current_exception();
        }
        // When another round follows, this round's error is only logged, and the caller gets the
        // outcome of the last round. If round one fails with a request pending and round two
        // succeeds, the task completes normally.
        if (self->_updateRequestedDuringUpdate && catalog.IsUpdatePossible()) {
            // Patches changed while this update ran: patch again with the newest ones.
            if (error) self->_logger->LogError("Error updating catalog", error);
            continue;
        }
        if (error) std::rethrow_exception(error);
        co_return;
    }
}

void ConfigService::NotifyChangedConfigs(const std::set<std::string>& configIds) {
    for (const auto& id : configIds) {
        Foundation::Type type = ConfigInfo::GetConfigType(id);
        // An id without a known config type has no handles to refresh and is skipped.
        if (!type) continue;
        // One failing type must not keep the others stale: the applied patches are
        // already published, so nothing would deliver their values later.
        try {
            _configHandleSource.NotifyConfigChanged(type, [this, type] { return _configCatalog->GetConfig(type); });
        } catch (...) {
            _logger->LogError("Error notifying the handles of config '" + id + "'", std::current_exception());
        }
    }
}

// The try is inside the per-handler callback, so one throwing handler is logged and the remaining
// ones still run.
void ConfigService::RaiseIsolated(engine::Event<>& event, const char* errorMessage) {
    event.InvokeEach([this, errorMessage](const auto& handler) {
        try {
            handler();
        } catch (...) {
            _logger->LogError(errorMessage, std::current_exception());
        }
    });
}

}  // namespace Nuvio::Sdk::Configuration
