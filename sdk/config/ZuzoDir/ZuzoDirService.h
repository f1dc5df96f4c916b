#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/tasks/AsyncSemaphore.h"
#include "platform/tasks/CancellationTokenSource.h"
#include "platform/tasks/IClock.h"
#include "platform/tasks/ThreadPool.h"
#include "sdk/config/ZuzoDir/CachedZuzoDirClient.h"
#include "sdk/config/ZuzoDir/ConfigInfo.h"
#include "sdk/config/ZuzoDir/ConfigResolver.h"
#include "sdk/config/ZuzoDir/IZuzoDirService.h"
#include "sdk/config/ZuzoDir/UserSegmentation.h"
#include "sdk/config/ZuzoDir/ZuzoDirClient.h"
#include "sdk/config/ZuzoDir/ZuzoDirClientConfig.h"
#include "sdk/foundation/Metrics/IMetricRecorderFactory.h"

namespace Nuvio::Sdk::ZuzoDir {

// What a test or a tool may set instead of the defaults.
struct ZuzoDirServiceOptions {
    // Default: the host from the deployment setting, every other value at its default.
    std::optional<ZuzoDirClientConfig> ClientConfig;
    // Time-outs and retry waits of the requests (the system clock when null).
    std::shared_ptr<platform::IClock> Clock;
    // Default: the persistent directory.
    std::optional<Foundation::TargetDirectory> CacheDirectory;
    // Default: the streaming assets.
    std::optional<Foundation::TargetDirectory> StreamingAssets;
    // Default: the process-wide pool.
    platform::ThreadPool* Pool = nullptr;
};

// The one object through which the SDK uses ZuzoDir remote configuration: the current
// groups, the player's segmentation and the origin of the configuration. The stored
// configuration is put in place once (Load); fetches and attribute pushes run one at a
// time, in call order; every change of the groups or of the segmentation is replaced as
// a whole and announced on the main thread, each handler isolated from the others.
// Create it with std::make_shared: running work keeps it alive.
class ZuzoDirService final : public IZuzoDirService, public std::enable_shared_from_this<ZuzoDirService> {
public:
    static constexpr const char* c_ConfigComputationMetricName = "sdk.zuzodir.config_computation_time";

    ZuzoDirService(std::shared_ptr<Logging::ILogger> logger, std::shared_ptr<Foundation::IFileSystem> fileSystem,
                   std::shared_ptr<IActiveApplicationProvider> applicationProvider,
                   std::shared_ptr<Metrics::IMetricRecorderFactory> recorderFactory, ZuzoDirServiceOptions options = {});

    // The installed service (none before start-up installs one).
    static std::shared_ptr<ZuzoDirService> Instance();
    static void SetInstance(std::shared_ptr<ZuzoDirService> instance);
    // Over the ZuzoDirService logger, a new default file system, the environment resource
    // and the metrics recorder factory installed now.
    static std::shared_ptr<ZuzoDirService> CreateDefaultInstance(ZuzoDirServiceOptions options = {});

    engine::Event<>& ConfigUpdated() override { return _configUpdated; }
    engine::Event<>& SegmentationInfoUpdated() override { return _segmentationInfoUpdated; }
    std::optional<ConfigGroup> GeneralConfigGroup() const override;
    std::shared_ptr<const ZuzoDir::SegmentationInfo> SegmentationInfo() const override;
    std::shared_ptr<const ZuzoDir::ZuzoDirApplication> ZuzoDirApplication() const override;
    const ZuzoDir::DebugOptions& DebugOptions() const override { return _cachedZuzoDirClient->DebugOptions(); }
    engine::Subscription SubscribeRequestCompleted(RequestCompletedHandler handler) override;

    platform::Task<void> Initialize(std::string token) override;
    platform::Task<void> FetchConfig(std::string userId) override;
    platform::Task<void> PushAttributes(std::string userId, Json attributes) override;

    // The current groups, one consistent list.
    std::shared_ptr<const ConfigGroupList> ConfigGroups() const;
    ZuzoDir::ConfigInfo ConfigInfo() const;
    // Puts the stored configuration in place, once: the first call does the work and
    // every later call (logged as skipped) shares its outcome.
    platform::Task<void> Load();
    std::optional<ConfigGroup> GetConfigGroupById(std::string_view id) const;
    ConfigGroupList GetConfigGroupsByType(std::string_view type) const;
    // The attributes waiting for the first successful fetch.
    Json PendingAttributes() const;
    // Ends the service's work when the application shuts the SDK down: a fetch or push still
    // running is cancelled, and neither it nor a later one stores or announces anything.
    void Stop();
    bool Stopped() const { return _stopping.IsCancellationRequested(); }

    // Whether `next` differs from `current`: another length, or a group of `next` whose
    // id has no group in `current` or whose first group of that id is not equal to it.
    static bool GroupListsDiffer(const ConfigGroupList& current, const ConfigGroupList& next);

    CachedZuzoDirClient& CachedClient() { return *_cachedZuzoDirClient; }
    ZuzoDirClient& Client() { return *_zuzoDirClient; }

private:
    static platform::Task<void> RunLoad(std::shared_ptr<ZuzoDirService> self,
                                        std::shared_ptr<platform::TaskCompletionSource<void>> completion);
    platform::Task<void> LoadCore();
    // Starts the load when nobody has; otherwise the running or finished one.
    platform::Task<void> EnsureLoaded();
    platform::Task<void> Resolve(ZuzoDirResponse response);
    // Not a coroutine: the work handed to the pool is built outside any coroutine body.
    platform::Task<std::shared_ptr<const ConfigGroupList>> ResolveOnPool(UserSegmentation userSegmentation,
                                                                         std::shared_ptr<const SegmentConfigs> segmentationData,
                                                                         ConfigGroupList groups);
    platform::Task<void> Request(std::string userId, Json attributes, bool sendPending);
    void HandleFailure(const std::exception_ptr& failure);
    void UpdateValuesAfterRequestFailed();
    void RaiseOnMainThread(engine::Event<>& event, const char* name);
    void InvokeIsolated(const engine::Event<>& event, const char* name) const;

    engine::Event<> _configUpdated;
    engine::Event<> _segmentationInfoUpdated;
    std::shared_ptr<Logging::ILogger> _logger;
    std::shared_ptr<IActiveApplicationProvider> _applicationProvider;
    std::shared_ptr<ZuzoDirClient> _zuzoDirClient;
    std::shared_ptr<CachedZuzoDirClient> _cachedZuzoDirClient;
    ConfigResolver _configResolver;
    Metrics::MetricRecorderPtr _configComputationMetric;
    platform::ThreadPool* _pool;
    // One fetch or push at a time.
    platform::AsyncSemaphore _requestLock{1};
    // Cancelled by Stop; every request carries its token.
    platform::CancellationTokenSource _stopping;

    mutable std::mutex _mutex;
    std::shared_ptr<const ConfigGroupList> _configGroups;
    std::shared_ptr<const ZuzoDir::SegmentationInfo> _segmentationInfo;
    ZuzoDir::ConfigInfo _configInfo;
    Json _pendingAttributes = Json::object();
    bool _firstConfigFetched = false;
    // Set by the first Load; later ones share it.
    std::shared_ptr<platform::TaskCompletionSource<void>> _previousConfigurationLoad;
};

}  // namespace Nuvio::Sdk::ZuzoDir
