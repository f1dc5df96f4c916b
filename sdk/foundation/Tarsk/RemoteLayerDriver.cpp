/*
 * Feeds configuration updates and segment identifiers to the SDK by wrapping each in a job for
 * ThreadInfo::RunOnMainThread. The jobs own their data, because a posted one runs after the call
 * has returned.
 */
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"

#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Orbix/SegmentationIdentifiers.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Tarsk/DvrDatabase.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

namespace RavuvEvora::Tarsk {
namespace {
using Nuvio::Sdk::Foundation::ThreadInfo;
}

void RemoteLayerDriver::PushUpdate(std::vector<std::pair<std::string, nlohmann::json>> generalGroup) {
    ThreadInfo::RunOnMainThread([group = std::move(generalGroup)] {
        // The whole update is applied before the event, so ConfigUpdated handlers read only new
        // values.
        Config::Database().Update(group);
        Config::ConfigUpdated.Invoke();
    });
}

void RemoteLayerDriver::PushUpdate(nlohmann::json generalGroup) {
    ThreadInfo::RunOnMainThread([group = std::move(generalGroup)] {
        Config::Database().Update(group);
        Config::ConfigUpdated.Invoke();
    });
}

bool RemoteLayerDriver::PushUpdateText(std::string_view generalGroupJson) {
    // The last argument turns exceptions off; a syntax error yields a discarded value instead.
    auto parsed = nlohmann::json::parse(generalGroupJson, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Nuvio::Sdk::Logging::LoggerFactory::Create(DvrDatabase::c_LoggerCategory)
            ->LogError("Remote variables update ignored: the text is not a JSON object.");
        return false;
    }
    // True means the text was accepted; off the main thread the update is still waiting in the
    // queue.
    PushUpdate(std::move(parsed));
    return true;
}

void RemoteLayerDriver::PushSegmentation(std::string playerSegmentsId) {
    // mutable lets the job move its captured string out instead of copying it.
    ThreadInfo::RunOnMainThread([id = std::move(playerSegmentsId)]() mutable {
        Orbix::SegmentationIdentifiers::SetPlayerSegmentsId(std::move(id));
    });
}

void RemoteLayerDriver::CompleteInitialization() { Config::CompleteInitialization(); }

void RemoteLayerDriver::CompleteFirstUpdate(nlohmann::json generalGroup) {
    PushUpdate(std::move(generalGroup));
    CompleteInitialization();
}

}  // namespace RavuvEvora::Tarsk
