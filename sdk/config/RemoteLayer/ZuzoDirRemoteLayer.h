#pragma once

#include <memory>
#include <string>

#include "engine/Event.h"
#include "platform/tasks/Task.h"
#include "sdk/config/ZuzoDir/IZuzoDirService.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace RavuvEvora::Tarsk {

// The remote-variable layer over ZuzoDir: every configuration update of the service
// reaches the DvrDatabase writer (the general group's pairs, on the main thread), every
// change of the player's segmentation reaches VARIAX_ID, the variant ids and the segment
// identifiers, and Config::Initialized / OnInitialized follow the first fetch, whether it
// succeeded or failed. Create it with std::make_shared; main thread.
class ZuzoDirRemoteLayer final : public std::enable_shared_from_this<ZuzoDirRemoteLayer> {
public:
    using IZuzoDirService = Nuvio::Sdk::ZuzoDir::IZuzoDirService;

    // A null logger takes the category of Config.
    explicit ZuzoDirRemoteLayer(std::shared_ptr<IZuzoDirService> service,
                                std::shared_ptr<Nuvio::Sdk::Logging::ILogger> logger = nullptr);
    ~ZuzoDirRemoteLayer();
    ZuzoDirRemoteLayer(const ZuzoDirRemoteLayer&) = delete;
    ZuzoDirRemoteLayer& operator=(const ZuzoDirRemoteLayer&) = delete;

    // The layer of the running SDK (none before start-up).
    static std::shared_ptr<ZuzoDirRemoteLayer> Instance();
    static void SetInstance(std::shared_ptr<ZuzoDirRemoteLayer> instance);

    // The access token of the build manifest (a setting; "" when there is none).
    static std::string AccessToken();

    // Subscribes to the service's updates (once). The start-up does it before the first
    // scene, so a stored configuration put in place meanwhile reaches the stores early.
    void Listen();
    // Listens, initialises the service with the access token, fetches with the SDK's user
    // id, applies what is in place and completes the first update. Never fails:
    // a failed initialisation of the service is logged and the fetch still runs. A second
    // call shares the first one.
    platform::Task<void> Initialize();
    // Sends user attributes (a JSON object) to ZuzoDir with the SDK's user id.
    platform::Task<void> SendUserAttributes(Nuvio::Sdk::ZuzoDir::Json attributes);
    // Asks ZuzoDir again (the refresh relay).
    platform::Task<void> Refetch();

    const std::shared_ptr<IZuzoDirService>& Service() const { return _service; }

private:
    static platform::Task<void> RunInitialize(std::shared_ptr<ZuzoDirRemoteLayer> self);
    // Not a coroutine: the work posted to the main thread is built outside any coroutine body.
    void CompleteFirstUpdate();
    void OnConfigUpdated();
    void OnSegmentationInfoUpdated();
    void OnRequestCompleted(const Nuvio::Sdk::ZuzoDir::CompletedRequestInfo& info);
    // The general group's pairs into the database, then Config::ConfigUpdated.
    void ApplyGeneralGroup();
    void ApplySegmentation();

    std::shared_ptr<IZuzoDirService> _service;
    std::shared_ptr<Nuvio::Sdk::Logging::ILogger> _logger;
    engine::Subscription _configUpdated;
    engine::Subscription _segmentationInfoUpdated;
    engine::Subscription _requestCompleted;
    bool _listening = false;
    platform::Task<void> _initialization;
};

}  // namespace RavuvEvora::Tarsk
