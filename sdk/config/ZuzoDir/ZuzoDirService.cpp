/*
 * Holds the player's current remote configuration and replaces it from three sources: the stored
 * answer at start-up, a fetch and an attribute push. Each of them gets a ZuzoDirResponse from the
 * caching client and ends in Resolve, which swaps in new immutable snapshots under _mutex and
 * raises the change events after unlocking. Initialize hands the client its token before it starts
 * the stored load, and a fetch waits for that load. Requests queue on _requestLock, and pushes
 * made before the first successful fetch are parked in _pendingAttributes until a fetch carries
 * them. A failed request leaves the groups alone and at most relabels their source.
 */
#include "sdk/config/ZuzoDir/ZuzoDirService.h"

#include <chrono>

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/ZuzoDir/ResourcesApplicationProvider.h"
#include "sdk/config/ZuzoDir/UserSegmentation.h"
#include "sdk/config/ZuzoDir/ZuzoDirLogging.h"
#include "sdk/config/ZuzoDir/ZuzoDirResponseCache.h"
#include "sdk/foundation/Files/DefaultFileSystem.h"
#include "sdk/foundation/Stopwatch/ForegroundOnlyStopwatchSource.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

namespace Nuvio::Sdk::ZuzoDir {

using Foundation::HttpRequestFailureCause;
using Foundation::ThreadInfo;

namespace {
// Guards the slot below, not the service in it, which has its own _mutex.
std::mutex g_instanceMutex;
std::shared_ptr<ZuzoDirService>& InstanceSlot() {
    // Allocated on first use and never deleted, so no static destructor takes the slot away from
    // code that still runs at process exit.
    static auto* slot = new std::shared_ptr<ZuzoDirService>();
    return *slot;
}
}  // namespace

ZuzoDirService::ZuzoDirService(std::shared_ptr<Logging::ILogger> logger,
                               std::shared_ptr<Foundation::IFileSystem> fileSystem,
                               std::shared_ptr<IActiveApplicationProvider> applicationProvider,
                               std::shared_ptr<Metrics::IMetricRecorderFactory> recorderFactory,
                               ZuzoDirServiceOptions options)
    : _logger(std::move(logger)),
      _applicationProvider(std::move(applicationProvider)),
      _pool(options.Pool ? options.Pool : &platform::ThreadPool::Default()),
      _configGroups(std::make_shared<const ConfigGroupList>()),
      _segmentationInfo(std::make_shared<const ZuzoDir::SegmentationInfo>()) {
    ZuzoDirClientConfig clientConfig = options.ClientConfig ? std::move(*options.ClientConfig) : ZuzoDirClientConfig();
    // Both clients are kept: the plain one owns the RequestCompleted event that
    // SubscribeRequestCompleted attaches to, while the cached one wraps it and serves the load,
    // the fetches and the pushes.
    _zuzoDirClient = std::make_shared<ZuzoDirClient>(std::move(clientConfig), _logger, options.Clock);
    auto cache = std::make_shared<ZuzoDirResponseCache>(
        fileSystem, _logger, options.CacheDirectory ? *options.CacheDirectory : Foundation::TargetDirectory::Persistent());
    _cachedZuzoDirClient = std::make_shared<CachedZuzoDirClient>(
        _zuzoDirClient, std::move(cache), _logger, fileSystem, _applicationProvider,
        options.StreamingAssets ? *options.StreamingAssets : Foundation::TargetDirectory::StreamingAssets(), _pool);
    if (!recorderFactory) recorderFactory = Metrics::IMetricRecorderFactory::Default();
    // The unit is seconds and has to match the duration<double> count that Resolve records.
    _configComputationMetric = recorderFactory->CreateGauge(c_ConfigComputationMetricName, std::string("s"));
}

std::shared_ptr<ZuzoDirService> ZuzoDirService::Instance() {
    std::lock_guard lock(g_instanceMutex);
    return InstanceSlot();
}

void ZuzoDirService::SetInstance(std::shared_ptr<ZuzoDirService> instance) {
    // Carries the old service out of the locked block, so that if this was its last owner, its
    // destructor runs without g_instanceMutex held and could itself call Instance.
    std::shared_ptr<ZuzoDirService> previous;
    {
        std::lock_guard lock(g_instanceMutex);
        previous = std::exchange(InstanceSlot(), std::move(instance));
    }
}

std::shared_ptr<ZuzoDirService> ZuzoDirService::CreateDefaultInstance(ZuzoDirServiceOptions options) {
    auto logger = CreateZuzoDirLogger();
    auto fileSystem = std::make_shared<Foundation::DefaultFileSystem>(logger);
    auto provider = std::make_shared<ResourcesApplicationProvider>(logger);
    return std::make_shared<ZuzoDirService>(logger, std::move(fileSystem), std::move(provider),
                                            Metrics::IMetricRecorderFactory::Default(), std::move(options));
}

// ---- the current state ----

std::shared_ptr<const ConfigGroupList> ZuzoDirService::ConfigGroups() const {
    // Only the pointer is copied under the lock. A published list is const and gets replaced, not
    // edited, so the caller can go on reading its snapshot after a later Resolve.
    std::lock_guard lock(_mutex);
    return _configGroups;
}

ZuzoDir::ConfigInfo ZuzoDirService::ConfigInfo() const {
    std::lock_guard lock(_mutex);
    return _configInfo;
}

std::shared_ptr<const ZuzoDir::SegmentationInfo> ZuzoDirService::SegmentationInfo() const {
    std::lock_guard lock(_mutex);
    return _segmentationInfo;
}

std::shared_ptr<const ZuzoDir::ZuzoDirApplication> ZuzoDirService::ZuzoDirApplication() const {
    // Needs no lock, because the provider pointer is set in the constructor and not changed
    // afterwards.
    return _applicationProvider ? _applicationProvider->ActiveApplication() : nullptr;
}

std::optional<ConfigGroup> ZuzoDirService::GeneralConfigGroup() const {
    return GetConfigGroupById(ConfigGroup::c_GeneralGroupId);
}

std::optional<ConfigGroup> ZuzoDirService::GetConfigGroupById(std::string_view id) const {
    // Searching one snapshot keeps the result consistent without holding _mutex during the
    // comparisons.
    const auto groups = ConfigGroups();
    for (const ConfigGroup& group : *groups)
        if (group.HasId(id)) return group;
    return std::nullopt;
}

ConfigGroupList ZuzoDirService::GetConfigGroupsByType(std::string_view type) const {
    const auto groups = ConfigGroups();
    // Receives copies in list order. A group whose Type() is unset is left out, even when the type
    // asked for is empty.
    ConfigGroupList found;
    for (const ConfigGroup& group : *groups)
        if (group.Type() && *group.Type() == type) found.push_back(group);
    return found;
}

Json ZuzoDirService::PendingAttributes() const {
    std::lock_guard lock(_mutex);
    return _pendingAttributes;
}

engine::Subscription ZuzoDirService::SubscribeRequestCompleted(RequestCompletedHandler handler) {
    return _zuzoDirClient->RequestCompleted.Subscribe(std::move(handler));
}

// Order does not count: for current {a, b} and next {b, a} with equal contents both lookups
// succeed and the result is false, so a mere reordering neither replaces the list nor raises
// ConfigUpdated.
bool ZuzoDirService::GroupListsDiffer(const ConfigGroupList& current, const ConfigGroupList& next) {
    if (&current == &next) return false;
    // The loop looks up the groups of next only, so without this test current {a, b} against next
    // {a} would pass as equal and the removal of b would go unnoticed.
    if (current.size() != next.size()) return true;
    for (const ConfigGroup& group : next) {
        const ConfigGroup* match = nullptr;
        for (const ConfigGroup& candidate : current) {
            if (candidate.Id() == group.Id()) {
                match = &candidate;
                break;
            }
        }
        if (!match || *match != group) return true;
    }
    return false;
}

// ---- events ----

void ZuzoDirService::InvokeIsolated(const engine::Event<>& event, const char* name) const {
    // The try block sits inside the per-handler callback, so one throwing handler does not keep
    // the others from running. It also keeps a handler's exception out of Resolve, where Request
    // would take it for a failed request.
    event.InvokeEach([&](const auto& handler) {
        try {
            handler();
        } catch (...) {
            _logger->LogError(std::string("Error invoking ") + name + " event", std::current_exception());
        }
    });
}

void ZuzoDirService::RaiseOnMainThread(engine::Event<>& event, const char* name) {
    // On the main thread the handlers have run by the time this returns. From any other thread
    // they are posted and run later, when the getters may already show a newer state.
    if (ThreadInfo::IsMainThread()) {
        InvokeIsolated(event, name);
        return;
    }
    if (event.Empty()) return;
    // The event is a member of the service, so the raw pointer stays valid as long as the captured
    // self. The name is not copied and must outlive the post, as the string literals passed by
    // Resolve do.
    ThreadInfo::MainThreadSynchronizationContext().Post(
        [self = shared_from_this(), event = &event, name] { self->InvokeIsolated(*event, name); });
}

// ---- start-up ----

platform::Task<void> ZuzoDirService::Initialize(std::string token) {
    // Kept in the coroutine frame, so the service survives the wait below even if the caller drops
    // its last reference.
    auto self = shared_from_this();
    _logger->LogTrace("Starting ZuzoDir service initialization");
    // The provider and the token are set up before Load, because the load calls GetLocalConfig on
    // the client that was given both.
    if (_applicationProvider) _applicationProvider->Initialize();
    _cachedZuzoDirClient->Initialize(std::move(token));
    co_await Load();
    _logger->LogTrace("ZuzoDir service initialized");
}

platform::Task<void> ZuzoDirService::Load() {
    std::shared_ptr<platform::TaskCompletionSource<void>> completion;
    bool first = false;
    {
        std::lock_guard lock(_mutex);
        if (!_previousConfigurationLoad) {
            // Created under the lock, so of several simultaneous callers exactly one finds it
            // empty and starts the work.
            _previousConfigurationLoad = std::make_shared<platform::TaskCompletionSource<void>>();
            first = true;
        }
        completion = _previousConfigurationLoad;
    }
    if (!first) {
        _logger->LogTrace("Skipping previous configuration loading, it has already already loaded");
        return completion->GetTask();
    }
    _logger->LogTrace("Loading previous configuration");
    // On the pool whoever calls: a caller may block the main thread until the load ends
    // (the patch source does), so no step of it may need the main thread.
    if (_pool->IsPoolThread()) {
        platform::FireAndForget(RunLoad(shared_from_this(), completion), "ZuzoDirService.Load");
    } else {
        // The captured self keeps the service alive until the pool gets to the work. Callers learn
        // the outcome through the completion, not through the task that is let go here.
        platform::FireAndForget(_pool->Run([self = shared_from_this(), completion] { return RunLoad(self, completion); }),
                                "ZuzoDirService.Load");
    }
    return completion->GetTask();
}

platform::Task<void> ZuzoDirService::EnsureLoaded() {
    std::shared_ptr<platform::TaskCompletionSource<void>> completion;
    {
        std::lock_guard lock(_mutex);
        completion = _previousConfigurationLoad;
    }
    // _mutex is already released here, since Load takes it again and it is not recursive. If
    // another caller starts the load in between, Load finds that completion and returns its task.
    return completion ? completion->GetTask() : Load();
}

// Static, with self as a parameter, so that the coroutine frame owns the service for the whole
// load; a member coroutine would hold only a raw this.
platform::Task<void> ZuzoDirService::RunLoad(std::shared_ptr<ZuzoDirService> self,
                                             std::shared_ptr<platform::TaskCompletionSource<void>> completion) {
    std::exception_ptr failure;
    try {
        co_await self->LoadCore();
    } catch (...) {
        failure = std::current_exception();
    }
    // The completion has to be settled on both paths, or everyone who waits on Load would wait for
    // ever.
    if (failure) {
        completion->TrySetException(failure);
    } else {
        completion->TrySetResult();
    }
}

// The stored answer goes through the same Resolve as a fetched one, so both change events can be
// raised during start-up too.
platform::Task<void> ZuzoDirService::LoadCore() {
    ZuzoDirResponse response = co_await _cachedZuzoDirClient->GetLocalConfig();
    co_await Resolve(std::move(response));
    _logger->LogTrace("Previous configuration loaded");
}

// ---- fetches ----

platform::Task<void> ZuzoDirService::FetchConfig(std::string userId) {
    auto self = shared_from_this();
    _logger->LogTrace("Starting fetching ZuzoDir config");
    // A fetch resolved before the stored configuration would be overwritten by it.
    try {
        // Only the end of the load matters here, not its outcome: a fetch can go ahead without a
        // stored configuration.
        co_await EnsureLoaded();
    } catch (...) {
    }
    // The empty object is a placeholder, because with sendPending set Request takes the attributes
    // from _pendingAttributes.
    co_await Request(std::move(userId), Json::object(), true);
}

platform::Task<void> ZuzoDirService::PushAttributes(std::string userId, Json attributes) {
    auto self = shared_from_this();
    _logger->LogTrace("Starting pushing User Attributes");
    // No wait for the stored load is needed: until a fetch has succeeded the push is merely
    // parked, and that fetch has itself waited for the load.
    co_await Request(std::move(userId), std::move(attributes), false);
}

platform::Task<void> ZuzoDirService::Request(std::string userId, Json attributes, bool sendPending) {
    // One request at a time: a push made while the first fetch runs waits for its end,
    // and is then sent (or parked when that fetch failed), so it is never lost.
    co_await _requestLock.WaitAsync();
    // Gives the slot back on every way out, including the early co_return of a parked push.
    platform::AsyncSemaphore::Releaser release(_requestLock);

    Json snapshot = Json::object();
    {
        // Locked for this block only. A std::mutex belongs to the thread that took it, and the
        // coroutine may resume on another thread after the co_await below.
        std::lock_guard lock(_mutex);
        if (sendPending) {
            snapshot = _pendingAttributes;
        } else if (!_firstConfigFetched) {
            // Merged key by key, the latest value winning: level=1 followed by level=2 and
            // vip=true leaves level=2 and vip=true. A value that is not a JSON object parks
            // nothing.
            if (attributes.is_object()) {
                for (auto it = attributes.begin(); it != attributes.end(); ++it) _pendingAttributes[it.key()] = it.value();
            }
            co_return;
        }
    }
    // Stays unset when a fetch has nothing parked, so the client receives no attributes rather
    // than an empty object. A push hands over its value as it is.
    std::optional<Json> sent;
    if (sendPending) {
        if (!snapshot.empty()) sent = snapshot;
    } else {
        sent = std::move(attributes);
    }

    std::exception_ptr failure;
    try {
        ZuzoDirResponse response =
            co_await _cachedZuzoDirClient->FetchConfig(userId, std::move(sent), _stopping.Token());
        // Checked again after the wait, because Stop may have been called while the answer was on
        // its way.
        if (Stopped()) co_return;
        co_await Resolve(std::move(response));
        // Taken only after Resolve, which locks _mutex itself and would deadlock if it were
        // already held.
        std::lock_guard lock(_mutex);
        if (sendPending) {
            for (auto it = snapshot.begin(); it != snapshot.end(); ++it) {
                auto pending = _pendingAttributes.find(it.key());
                // An entry is dropped only while it still equals what was sent: if level=3 went
                // out and level=4 is parked by now, level=4 stays for the next fetch.
                if (pending != _pendingAttributes.end() && Configuration::DeepEquals(*pending, it.value()))
                    _pendingAttributes.erase(pending);
            }
            // Reached only when the client and Resolve have both succeeded. After a failure the
            // parked attributes are still complete, and later pushes go on being parked.
            _firstConfigFetched = true;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure is dealt with here and not rethrown, so the caller's task completes normally.
    // After Stop it is the expected result of the cancellation and is neither logged nor allowed
    // to change the source.
    if (failure && !Stopped()) HandleFailure(failure);
}

// Nothing resets _stopping, so Stopped stays true and later requests carry a cancelled token.
void ZuzoDirService::Stop() { _stopping.Cancel(); }

platform::Task<std::shared_ptr<const ConfigGroupList>> ZuzoDirService::ResolveOnPool(
    UserSegmentation userSegmentation, std::shared_ptr<const SegmentConfigs> segmentationData, ConfigGroupList groups) {
    // The work owns copies of the resolver, the segmentation and the groups and shares the segment
    // configs, so it touches neither the service nor its mutex. segmentationData must not be null,
    // as it is dereferenced on the pool.
    return _pool->Run([resolver = _configResolver, segmentation = std::move(userSegmentation),
                       configs = std::move(segmentationData), groups = std::move(groups)] {
        return std::make_shared<const ConfigGroupList>(resolver.ComputeConfig(segmentation, *configs, groups));
    });
}

platform::Task<void> ZuzoDirService::Resolve(ZuzoDirResponse response) {
    // Refers into the by-value parameter, which lives in the coroutine frame and so stays valid
    // across the co_await below.
    const ConfigResponseData& data = response.ZuzoDirData;
    UserSegmentation userSegmentation(data);

    std::shared_ptr<const ConfigGroupList> current = ConfigGroups();
    std::shared_ptr<const ConfigGroupList> next;
    if (response.WillProduceSameConfigAsPrevious) {
        // Passing on the same pointer lets the check further down stop at the pointer comparison;
        // segmentation and source are still brought up to date.
        next = current;
    } else if (response.SegmentationData) {
        // Started before the work is queued, so the recorded time includes the wait for a pool
        // thread.
        auto stopwatch = Foundation::ForegroundOnlyStopwatchSource::SharedInstance().StartNew();
        next = co_await ResolveOnPool(std::move(userSegmentation), response.SegmentationData, data.ConfigGroups());
        _configComputationMetric->Record(std::chrono::duration<double>(stopwatch->Elapsed()).count());
    } else {
        // Without segment configs there is nothing to compute, and the groups of the answer apply
        // unchanged.
        next = std::make_shared<const ConfigGroupList>(data.ConfigGroups());
    }

    auto segmentationInfo = std::make_shared<const ZuzoDir::SegmentationInfo>(
        data.VariantIds, data.SegmentNames, data.SegmentBitArray, data.TestSegmentNames, data.TestSegmentBitArray,
        data.SegmentationEventPredicates);
    bool segmentationChanged = false;
    {
        std::lock_guard lock(_mutex);
        // Compared by value, since a new object is built for every response and the pointers would
        // always differ.
        if (*segmentationInfo != *_segmentationInfo) {
            _segmentationInfo = std::move(segmentationInfo);
            segmentationChanged = true;
        }
    }
    // Raised without the lock, because on the main thread the handlers run right here and may call
    // getters that take _mutex. The groups are swapped only afterwards, so a handler that needs
    // the new ones should listen to ConfigUpdated.
    if (segmentationChanged) RaiseOnMainThread(_segmentationInfoUpdated, "SegmentationInfoUpdated");

    bool groupsChanged = false;
    {
        std::lock_guard lock(_mutex);
        // The source is updated even when the groups turn out equal, and that alone raises no
        // event.
        _configInfo = ZuzoDir::ConfigInfo(response.Source);
        if (next != _configGroups && GroupListsDiffer(*_configGroups, *next)) {
            _configGroups = std::move(next);
            groupsChanged = true;
        }
    }
    if (groupsChanged) RaiseOnMainThread(_configUpdated, "ConfigUpdated");
}

// Rethrowing gives access to the type behind the pointer, which decides the log level: a timeout
// or connection error is a warning, everything else an error.
void ZuzoDirService::HandleFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ZuzoDirRequestException& e) {
        if (const auto* http = e.HttpInnerException()) {
            if (http->Cause() == HttpRequestFailureCause::Timeout ||
                http->Cause() == HttpRequestFailureCause::ConnectionError) {
                _logger->LogWarning(std::string("Failed to fetch config due to network error: ") + http->what());
            } else {
                _logger->LogError(std::string("Failed to fetch config. ") + http->what());
            }
        } else {
            _logger->LogError("Config error: " + Configuration::ShortTypeName(typeid(e)) + " " + e.what());
        }
    } catch (const std::exception& e) {
        _logger->LogError("Config error: " + Configuration::ShortTypeName(typeid(e)) + " " + e.what());
    } catch (...) {
        _logger->LogError("Config error: unknown exception");
    }
    UpdateValuesAfterRequestFailed();
}

void ZuzoDirService::UpdateValuesAfterRequestFailed() {
    std::lock_guard lock(_mutex);
    // The groups of an earlier fetch stay in use but no longer count as fresh: after a successful
    // fetch (Remote) and a push that times out, the source reads LocalCache. Any other source is
    // left as it is.
    if (_configInfo.Source() == ConfigSource::Remote) _configInfo = ZuzoDir::ConfigInfo(ConfigSource::LocalCache);
}

}  // namespace Nuvio::Sdk::ZuzoDir
