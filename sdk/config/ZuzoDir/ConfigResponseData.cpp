/*
 * Converts the stored server answer to and from its JSON cache form. Serialize goes through ToJson
 * and Parse through FromJson, so the member names in those two methods have to stay in step.
 * ConfigGroups hides whether the groups came from the stored list or from the legacy pair of
 * members, and ToJson writes the groups through it.
 */
#include "sdk/config/ZuzoDir/ConfigResponseData.h"

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/ZuzoDir/JsonRead.h"
#include "sdk/config/ZuzoDir/Base64UrlBitArray.h"

namespace Nuvio::Sdk::ZuzoDir {

namespace {
// None is written as JSON null instead of being left out, and FromJson reads null back as none.
Json OptionalText(const OptionalString& s) { return s ? Json(*s) : Json(nullptr); }
Json Strings(const std::vector<std::string>& list) {
    Json array = Json::array();
    for (const auto& s : list) array.push_back(s);
    return array;
}
}  // namespace

ConfigGroupList ConfigResponseData::ConfigGroups() const {
    // A stored list wins even when it is empty, so the legacy members count only when no list was
    // set at all.
    if (_configGroups) return *_configGroups;
    if (ConfigHash && Config) {
        return {ConfigGroup(std::string(ConfigGroup::c_GeneralGroupId), ConfigHash,
                            std::string(ConfigGroup::c_GeneralGroupId), Config)};
    }
    return {};
}

// Tells only whether both texts decode; the decoded bits are thrown away here.
bool ConfigResponseData::HasDecodableBitArrays() const {
    return Base64UrlBitArray::TryDecode(SegmentBitArray).has_value() &&
           Base64UrlBitArray::TryDecode(TestSegmentBitArray).has_value();
}

Json ConfigResponseData::ToJson() const {
    Json json = Json::object();
    json["CdnFileUrl"] = OptionalText(CdnFileUrl);
    json["CdnFileMd5Hash"] = OptionalText(CdnFileMd5Hash);
    json["VariantIds"] = Strings(VariantIds);
    json["SegmentNames"] = Strings(SegmentNames);
    json["SegmentBitArray"] = SegmentBitArray;
    json["TestSegmentNames"] = Strings(TestSegmentNames);
    json["TestSegmentBitArray"] = TestSegmentBitArray;
    Json predicates = Json::array();
    for (const auto& p : SegmentationEventPredicates) predicates.push_back(p.ToJson());
    json["SegmentationEventPredicates"] = std::move(predicates);
    Json groups = Json::array();
    // Uses the method, not the private field, so a legacy answer is written with its single
    // "general" group. With neither form present an empty array is written, and reading that back
    // gives a stored empty list, not none.
    for (const auto& g : ConfigGroups()) groups.push_back(g.ToJson());
    json["ConfigGroups"] = std::move(groups);
    json["ConfigHash"] = OptionalText(ConfigHash);
    json["Config"] = Config ? *Config : Json(nullptr);
    return json;
}

// Fills a local object and returns it only at the end, so an exception from a member leaves the
// caller with no half-read data.
ConfigResponseData ConfigResponseData::FromJson(const Json& json) {
    JsonRead::RequireObject(json, "ConfigResponseData");
    ConfigResponseData data;
    data.CdnFileUrl = JsonRead::OptString(json, "CdnFileUrl");
    data.CdnFileMd5Hash = JsonRead::OptString(json, "CdnFileMd5Hash");
    data.VariantIds = JsonRead::StringArray(json, "VariantIds");
    data.SegmentNames = JsonRead::StringArray(json, "SegmentNames");
    data.SegmentBitArray = JsonRead::String(json, "SegmentBitArray");
    data.TestSegmentNames = JsonRead::StringArray(json, "TestSegmentNames");
    data.TestSegmentBitArray = JsonRead::String(json, "TestSegmentBitArray");
    if (const Json* predicates = JsonRead::Member(json, "SegmentationEventPredicates");
        predicates && !predicates->is_null()) {
        if (!predicates->is_array()) {
            throw Configuration::JsonSerializationException("SegmentationEventPredicates: expected an array.");
        }
        for (const auto& p : *predicates) data.SegmentationEventPredicates.push_back(AnalyticsEventPredicate::FromJson(p));
    }
    // An absent or null member leaves the list unset, which keeps the legacy fallback in
    // ConfigGroups open. An empty array sets an empty list and closes it.
    if (const Json* groups = JsonRead::Member(json, "ConfigGroups"); groups && !groups->is_null()) {
        if (!groups->is_array()) throw Configuration::JsonSerializationException("ConfigGroups: expected an array.");
        ConfigGroupList list;
        list.reserve(groups->size());
        for (const auto& g : *groups) list.push_back(ConfigGroup::FromJson(g));
        data._configGroups = std::move(list);
    }
    data.ConfigHash = JsonRead::OptString(json, "ConfigHash");
    // JSON null counts as absent here. Storing it would make the optional hold a value, and
    // ConfigGroups would then take the legacy group as present.
    if (const Json* config = JsonRead::Member(json, "Config"); config && !config->is_null()) {
        if (!config->is_object()) throw Configuration::JsonSerializationException("Config: expected an object.");
        data.Config = *config;
    }
    return data;
}

std::string ConfigResponseData::Serialize() const { return Configuration::DumpJson(ToJson()); }

ConfigResponseData ConfigResponseData::Parse(std::string_view text) { return FromJson(ParseJson(text)); }

}  // namespace Nuvio::Sdk::ZuzoDir
