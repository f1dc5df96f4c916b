#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace RavuvEvora::Tarsk {

// Drives the remote-variable layer the way the remote-configuration service does, for tests
// and for runs without that service: pushes configuration updates (the general group's key
// and JSON value pairs) into the database and completes the first update. Each call may come
// from any thread; the work always runs on the main thread (posted when called elsewhere).
class RemoteLayerDriver {
public:
    // One configuration update: the pairs go to the DvrDatabase writer, then ConfigUpdated
    // is raised.
    static void PushUpdate(std::vector<std::pair<std::string, nlohmann::json>> generalGroup);
    // The members of a JSON object, as one update.
    static void PushUpdate(nlohmann::json generalGroup);
    // A JSON object text; text that is not a JSON object is logged and nothing is applied.
    static bool PushUpdateText(std::string_view generalGroupJson);

    // New segment identifiers (raises IdentifiersChanged when they differ).
    static void PushSegmentation(std::string playerSegmentsId);

    // Ends the first configuration update: Config::Initialized becomes true and the stored
    // OnInitialized handlers run.
    static void CompleteInitialization();
    // An update followed by the completion of the first update (what a first fetch does,
    // whether it succeeded or fell back to nothing).
    static void CompleteFirstUpdate(nlohmann::json generalGroup = nlohmann::json::object());
};

}  // namespace RavuvEvora::Tarsk
