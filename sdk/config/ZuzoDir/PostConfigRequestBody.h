#pragma once

#include <string>
#include <vector>

#include "sdk/config/ZuzoDir/ZuzoDirJson.h"
#include "sdk/foundation/Application/TargetRuntimePlatform.h"

namespace Nuvio::Sdk::ZuzoDir {

struct ZuzoDirDebugParameter {
    bool ShowValidationDetails = false;
};

struct CurrentConfigGroup {
    std::string Id;
    std::string Hash;
};

// The body of the configuration request.
class PostConfigRequestBody {
public:
    // "user_agent" and "app_version" from the running application.
    PostConfigRequestBody();
    // `userAgent` is "ANDROID", "IOS" or "OTHER".
    PostConfigRequestBody(std::string userAgent, std::string appVersion)
        : UserAgent(std::move(userAgent)), AppVersion(std::move(appVersion)) {}

    // "ANDROID", "IOS" or "OTHER".
    static std::string UserAgentFor(Foundation::TargetRuntimePlatform platform);

    std::string UserAgent;
    std::string AppVersion;
    std::string TokenId;
    ZuzoDirDebugParameter DebugParameter;
    std::vector<CurrentConfigGroup> CurrentConfigGroups;
    OptionalString UserId;
    // User attributes: a JSON object of name to string, number or boolean.
    Json Attributes = Json::object();
    OptionalString EnvironmentName;

    // Members in the wire order: "user_agent", "app_version", "token_id", "debug",
    // "current_config_groups", "device_id", "attributes", "environment"; a member
    // without value is null.
    Json ToJson() const;
    std::string Serialize() const;
};

}  // namespace Nuvio::Sdk::ZuzoDir
