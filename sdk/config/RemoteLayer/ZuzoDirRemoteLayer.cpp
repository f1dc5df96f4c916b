/*
 * Carries configuration from the service into the SDK's stores. Initialize starts one shared
 * RunInitialize, which subscribes, initialises the service, fetches, and then posts the final step
 * to the main thread: apply the segmentation, apply the general group, complete Config's
 * initialization. Later service events reach the same two Apply methods through the handlers set
 * up in Listen. A mutex guards the process-wide instance; the layer's own state has no lock.
 */
#include "sdk/config/RemoteLayer/ZuzoDirRemoteLayer.h"

#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include "sdk/config/ConfigExceptions.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Orbix/Identifiers.h"
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsEvent.h"
#include "sdk/foundation/Orbix/OrbixManifestConfiguration.h"
#include "sdk/foundation/Orbix/SegmentationIdentifiers.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Tarsk/DvrDatabase.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

namespace RavuvEvora::Tarsk {

using Nuvio::Sdk::Foundation::ThreadInfo;

namespace {
std::mutex g_instanceMutex;
std::shared_ptr<ZuzoDirRemoteLayer>& InstanceSlot() {
    // The slot is allocated once and never deleted, so it stays usable while other statics are
    // destroyed at exit.
    static auto* slot = new std::shared_ptr<ZuzoDirRemoteLayer>();
    return *slot;
}

std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    // The separator goes between parts only: "12" and "40" with "," give "12,40", a single part is
    // unchanged and an empty list gives an empty text.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}
}  // namespace

ZuzoDirRemoteLayer::ZuzoDirRemoteLayer(std::shared_ptr<IZuzoDirService> service,
                                       std::shared_ptr<Nuvio::Sdk::Logging::ILogger> logger)
    : _service(std::move(service)),
      _logger(logger ? std::move(logger) : Nuvio::Sdk::Logging::LoggerFactory::Create(Config::c_LoggerCategory)) {}

ZuzoDirRemoteLayer::~ZuzoDirRemoteLayer() = default;

std::shared_ptr<ZuzoDirRemoteLayer> ZuzoDirRemoteLayer::Instance() {
    std::lock_guard lock(g_instanceMutex);
    return InstanceSlot();
}

void ZuzoDirRemoteLayer::SetInstance(std::shared_ptr<ZuzoDirRemoteLayer> instance) {
    // Declared before the lock and so destroyed after it: when this was the last reference, the
    // old layer's destructor runs with the mutex released and may call Instance() without a
    // deadlock.
    std::shared_ptr<ZuzoDirRemoteLayer> previous;
    std::lock_guard lock(g_instanceMutex);
    previous = std::exchange(InstanceSlot(), std::move(instance));
}

std::string ZuzoDirRemoteLayer::AccessToken() {
    std::string token;
    Orbix::OrbixManifestConfiguration::TryGetString(token, {Orbix::OrbixManifestConfiguration::c_AccessTokenPath});
    return token;
}

platform::Task<void> ZuzoDirRemoteLayer::Initialize() {
    // A valid task belongs to an earlier call and is returned again, running or finished. The
    // coroutine receives a shared pointer to the layer and so keeps it alive until it ends.
    if (!_initialization.Valid()) _initialization = RunInitialize(shared_from_this());
    return _initialization;
}

void ZuzoDirRemoteLayer::Listen() {
    if (_listening) return;
    _listening = true;
    // The handlers hold the layer weakly, so a subscription does not prolong its life and an
    // update arriving after its destruction does nothing.
    std::weak_ptr<ZuzoDirRemoteLayer> weak = weak_from_this();
    _configUpdated = _service->ConfigUpdated().Subscribe([weak] {
        if (auto layer = weak.lock()) layer->OnConfigUpdated();
    });
    _segmentationInfoUpdated = _service->SegmentationInfoUpdated().Subscribe([weak] {
        if (auto layer = weak.lock()) layer->OnSegmentationInfoUpdated();
    });
    _requestCompleted = _service->SubscribeRequestCompleted([weak](const Nuvio::Sdk::ZuzoDir::CompletedRequestInfo& info) {
        if (auto layer = weak.lock()) layer->OnRequestCompleted(info);
    });
}

void ZuzoDirRemoteLayer::CompleteFirstUpdate() {
    // The posted work owns the layer, so it still runs if the last outside reference is dropped in
    // the meantime.
    ThreadInfo::RunOnMainThread([self = shared_from_this()] {
        // The configuration put in place before this layer listened (the stored one,
        // loaded while the catalogue initialised) reaches the stores too; unchanged values
        // are skipped by the database.
        self->ApplySegmentation();
        // Segmentation goes first because this call raises Config::ConfigUpdated, whose handlers
        // then already find the new variant ids. Completion comes last, after both have been
        // applied, and is reached even when the service has neither of them.
        self->ApplyGeneralGroup();
        Config::CompleteInitialization();
    });
}

platform::Task<void> ZuzoDirRemoteLayer::RunInitialize(std::shared_ptr<ZuzoDirRemoteLayer> self) {
    self->Listen();
    std::exception_ptr failure;
    try {
        co_await self->_service->Initialize(AccessToken());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        self->_logger->LogError("ZuzoDir initialization failed: " + Nuvio::Sdk::Configuration::ExceptionFullText(failure));
    }
    // Every analytics event names the environment it was configured from.
    if (const auto application = self->_service->ZuzoDirApplication()) {
        Orbix::Internal::Analytics::AnalyticsEvent::SetZuzoDirEnvironment(application->EnvironmentName().value_or(""));
    }
    // Cleared so that a failed initialisation is not logged a second time as a failed fetch.
    failure = nullptr;
    try {
        co_await self->_service->FetchConfig(Orbix::Identifiers::RavuvEvoraId());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) self->_logger->LogError("ZuzoDir fetch failed: " + Nuvio::Sdk::Configuration::ExceptionFullText(failure));
    self->CompleteFirstUpdate();
}

platform::Task<void> ZuzoDirRemoteLayer::SendUserAttributes(Nuvio::Sdk::ZuzoDir::Json attributes) {
    return _service->PushAttributes(Orbix::Identifiers::RavuvEvoraId(), std::move(attributes));
}

platform::Task<void> ZuzoDirRemoteLayer::Refetch() { return _service->FetchConfig(Orbix::Identifiers::RavuvEvoraId()); }

void ZuzoDirRemoteLayer::OnConfigUpdated() { ApplyGeneralGroup(); }

void ZuzoDirRemoteLayer::OnSegmentationInfoUpdated() { ApplySegmentation(); }

void ZuzoDirRemoteLayer::ApplyGeneralGroup() {
    const auto general = _service->GeneralConfigGroup();
    // Without a general group the database keeps its values and ConfigUpdated is not raised.
    if (!general) return;
    const auto& variables = general->Variables();
    std::vector<std::pair<std::string, nlohmann::json>> pairs;
    pairs.reserve(variables.size());
    for (auto it = variables.begin(); it != variables.end(); ++it) pairs.emplace_back(it.key(), nlohmann::json(it.value()));
    Config::Database().Update(pairs);
    // Raised after the whole batch is handed to the database, so handlers read the new values. It
    // is raised even when no value differs from before.
    Config::ConfigUpdated.Invoke();
}

void ZuzoDirRemoteLayer::ApplySegmentation() {
    const auto info = _service->SegmentationInfo();
    // Without segmentation information the ids set earlier stay in place.
    if (!info) return;
    Config::SetVariantIds(info->VariantIds());
    Config::VARIAX_ID().SetValue(Join(info->VariantIds(), ","));
    Orbix::SegmentationIdentifiers::SetPlayerSegmentsId(info->SegmentBitArray());
}

void ZuzoDirRemoteLayer::OnRequestCompleted(const Nuvio::Sdk::ZuzoDir::CompletedRequestInfo& info) {
    // duration_cast drops the fraction, so a request of 1.9 ms is logged as 1 ms.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(info.Duration()).count();
    if (info.Error()) {
        _logger->LogTrace("ZuzoDir request " + info.RequestPath() + " failed after " + std::to_string(milliseconds) +
                          " ms: " + *info.Error());
    } else {
        _logger->LogTrace("ZuzoDir request " + info.RequestPath() + " completed in " + std::to_string(milliseconds) +
                          " ms");
    }
}

}  // namespace RavuvEvora::Tarsk
