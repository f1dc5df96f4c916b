#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "platform/tasks/Task.h"
#include "sdk/config/ZuzoDir/CompletedRequestInfo.h"
#include "sdk/config/ZuzoDir/ConfigGroup.h"
#include "sdk/config/ZuzoDir/DebugOptions.h"
#include "sdk/config/ZuzoDir/SegmentationInfo.h"
#include "sdk/config/ZuzoDir/ZuzoDirApplication.h"

namespace Nuvio::Sdk::ZuzoDir {

// What the remote-variable layer and the patch source use of ZuzoDir.
class IZuzoDirService {
public:
    using RequestCompletedHandler = std::function<void(const CompletedRequestInfo&)>;

    virtual ~IZuzoDirService() = default;

    // Raised on the main thread when the current groups were replaced.
    virtual engine::Event<>& ConfigUpdated() = 0;
    // Raised on the main thread when the player's segmentation changed (before
    // ConfigUpdated when both change).
    virtual engine::Event<>& SegmentationInfoUpdated() = 0;
    // The current group "general", none until one has been put in place.
    virtual std::optional<ConfigGroup> GeneralConfigGroup() const = 0;
    virtual std::shared_ptr<const ZuzoDir::SegmentationInfo> SegmentationInfo() const = 0;
    // The active application of the provider (none until initialised).
    virtual std::shared_ptr<const ZuzoDir::ZuzoDirApplication> ZuzoDirApplication() const = 0;
    virtual const ZuzoDir::DebugOptions& DebugOptions() const = 0;
    // Every configuration request's completion report, on the thread that finished it.
    [[nodiscard]] virtual engine::Subscription SubscribeRequestCompleted(RequestCompletedHandler handler) = 0;

    // The access token; then the stored configuration is put in place. Fails when that
    // fails.
    virtual platform::Task<void> Initialize(std::string token) = 0;
    // Asks the server; completes normally whether it succeeded or failed.
    virtual platform::Task<void> FetchConfig(std::string userId) = 0;
    // Sends user attributes (a JSON object); before the first successful fetch they wait
    // for it. Completes normally whether it succeeded or failed.
    virtual platform::Task<void> PushAttributes(std::string userId, Json attributes) = 0;
};

}  // namespace Nuvio::Sdk::ZuzoDir
