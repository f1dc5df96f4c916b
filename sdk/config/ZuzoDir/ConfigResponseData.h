#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/config/ZuzoDir/AnalyticsEventPredicate.h"
#include "sdk/config/ZuzoDir/ConfigGroup.h"

namespace Nuvio::Sdk::ZuzoDir {

// One accepted answer of the ZuzoDir server, as stored in the response cache file.
class ConfigResponseData {
public:
    OptionalString CdnFileUrl;
    OptionalString CdnFileMd5Hash;
    std::vector<std::string> VariantIds;
    std::vector<std::string> SegmentNames;
    std::string SegmentBitArray;
    std::vector<std::string> TestSegmentNames;
    std::string TestSegmentBitArray;
    std::vector<AnalyticsEventPredicate> SegmentationEventPredicates;
    // The single-group form of older cache files; never set by this version.
    OptionalString ConfigHash;
    std::optional<Json> Config;

    // The stored groups; when none are stored, the legacy single group ("general",
    // ConfigHash, "general", Config) when both legacy members are present, else empty.
    ConfigGroupList ConfigGroups() const;
    void SetConfigGroups(std::optional<ConfigGroupList> groups) { _configGroups = std::move(groups); }
    bool HasStoredConfigGroups() const { return _configGroups.has_value(); }

    // True when both bit arrays decode (Base64UrlBitArray::TryDecode).
    bool HasDecodableBitArrays() const;

    // The cache file's object, members in their fixed order, legacy members null
    // unless set.
    Json ToJson() const;
    // Reads the cache file's object: member order free, names matched ignoring case,
    // missing members empty. Throws on a member of the wrong kind or a group whose
    // content is not an object.
    static ConfigResponseData FromJson(const Json& json);

    std::string Serialize() const;
    // Throws on text that is not JSON or not such an object.
    static ConfigResponseData Parse(std::string_view text);

private:
    std::optional<ConfigGroupList> _configGroups;
};

}  // namespace Nuvio::Sdk::ZuzoDir
