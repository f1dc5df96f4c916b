/*
 * Collects the client's identity, environment, attributes and current group hashes, and writes
 * them as one JSON text. Serialize builds the tree with ToJson at the moment of the call, so the
 * fields must be filled in before it.
 */
#include "sdk/config/ZuzoDir/PostConfigRequestBody.h"

#include "sdk/foundation/Application/ApplicationInfo.h"

namespace Nuvio::Sdk::ZuzoDir {

PostConfigRequestBody::PostConfigRequestBody()
    : PostConfigRequestBody(UserAgentFor(Foundation::ApplicationInfo::TargetRuntimePlatform()),
                            Foundation::ApplicationInfo::ApplicationVersion()) {}

std::string PostConfigRequestBody::UserAgentFor(Foundation::TargetRuntimePlatform platform) {
    switch (platform) {
        case Foundation::TargetRuntimePlatform::Android: return "ANDROID";
        case Foundation::TargetRuntimePlatform::IOs: return "IOS";
        // Platforms without a case of their own, including ones added to the enumeration later,
        // report "OTHER".
        default: return "OTHER";
    }
}

Json PostConfigRequestBody::ToJson() const {
    // The documented wire order follows from the order of the assignments below.
    Json json = Json::object();
    json["user_agent"] = UserAgent;
    json["app_version"] = AppVersion;
    json["token_id"] = TokenId;
    json["debug"] = Json::object({{"show_validation_details", DebugParameter.ShowValidationDetails}});
    // With no current groups this is sent as an empty array, not as null.
    Json groups = Json::array();
    for (const auto& group : CurrentConfigGroups) {
        Json item = Json::object();
        item["id"] = group.Id;
        item["hash"] = group.Hash;
        groups.push_back(std::move(item));
    }
    json["current_config_groups"] = std::move(groups);
    json["device_id"] = UserId ? Json(*UserId) : Json(nullptr);
    // Attributes that are not an object, such as null or an array, are sent as {}.
    json["attributes"] = Attributes.is_object() ? Attributes : Json::object();
    json["environment"] = EnvironmentName ? Json(*EnvironmentName) : Json(nullptr);
    return json;
}

std::string PostConfigRequestBody::Serialize() const { return Configuration::DumpJson(ToJson()); }

}  // namespace Nuvio::Sdk::ZuzoDir
