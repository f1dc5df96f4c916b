/*
 * Turns the server's JSON into typed values under two different policies. FromJson tolerates
 * absent, null and unknown members but throws on a wrong kind or an undecodable bit array, so a
 * caller gets a whole answer or none. ZuzoDirErrorResponse::TryParse never throws for a bad body
 * and accepts nothing beyond its two members, because it runs while another failure is being
 * reported. The file-local helpers fold absent and null into one case.
 */
#include "sdk/config/ZuzoDir/ZuzoDirConfigResponse.h"

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/ZuzoDir/Base64UrlBitArray.h"
#include "sdk/config/ZuzoDir/JsonRead.h"
#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"

namespace Nuvio::Sdk::ZuzoDir {

namespace {

// A member present with a value other than null.
const Json* Value(const Json& object, std::string_view name) {
    const Json* value = JsonRead::ExactMember(object, name);
    return value && !value->is_null() ? value : nullptr;
}

// Null means absent or JSON null; a value of another kind throws with the member's name, so
// callers need only test the pointer.
const Json* ObjectValue(const Json& object, std::string_view name) {
    const Json* value = Value(object, name);
    if (value && !value->is_object()) {
        throw Configuration::JsonSerializationException(std::string(name) + ": expected an object, found " +
                                                        Configuration::JsonKindName(*value) + ".");
    }
    return value;
}

std::optional<std::vector<std::string>> Strings(const Json& object, std::string_view name) {
    // Tested first so that null and absent both give none, while an empty array still gives an
    // empty list.
    if (!Value(object, name)) return std::nullopt;
    return JsonRead::StringArray(object, name, false);
}

OptionalString Text(const Json& object, std::string_view name) { return JsonRead::OptString(object, name, false); }

// The decoded bits are discarded and the text is kept as received; the check only makes a
// malformed array fail while the answer is being read.
void CheckBitArray(const OptionalString& bitArray, std::string_view name) {
    if (bitArray && !Base64UrlBitArray::TryDecode(*bitArray)) {
        throw InvalidDataException("The answer's \"" + std::string(name) + "\" is not a valid base64url bit array.");
    }
}

}  // namespace

ZuzoDirConfigResponse ZuzoDirConfigResponse::FromJson(const Json& json) {
    JsonRead::RequireObject(json, "ZuzoDirConfigResponse");
    ZuzoDirConfigResponse response;
    if (const Json* file = ObjectValue(json, "file")) {
        // An object without "url" or "md5" still sets SegmentationFile, so its presence doesn't
        // prove that there is an address to fetch.
        response.SegmentationFile = CdnFileDefinition{Text(*file, "url"), Text(*file, "md5")};
    }
    response.VariantIds = Strings(json, "variant_ids");
    if (const Json* segmentation = ObjectValue(json, "segmentation")) {
        SegmentationConfig config;
        config.SegmentNames = Strings(*segmentation, "segment_names");
        config.SegmentBitArray = Text(*segmentation, "segment_bit_array");
        config.TestSegmentNames = Strings(*segmentation, "test_segment_names");
        config.TestSegmentBitArray = Text(*segmentation, "test_segment_bit_array");
        config.SegmentationEventNames = Strings(*segmentation, "segmentation_event_names");
        // Both arrays are tested before the section is stored, and the exception abandons the
        // whole answer, not just the segmentation.
        CheckBitArray(config.SegmentBitArray, "segment_bit_array");
        CheckBitArray(config.TestSegmentBitArray, "test_segment_bit_array");
        response.Segmentation = std::move(config);
    }
    response.Warnings = Strings(json, "warnings");
    if (const Json* groups = Value(json, "config_groups")) {
        if (!groups->is_array()) {
            throw Configuration::JsonSerializationException("config_groups: expected an array, found " +
                                                            std::string(Configuration::JsonKindName(*groups)) + ".");
        }
        std::vector<ConfigurationGroup> list;
        list.reserve(groups->size());
        for (const auto& item : *groups) {
            // A null entry is refused, not skipped, unlike a null member elsewhere in the answer.
            if (item.is_null()) {
                throw Configuration::JsonSerializationException("config_groups: an entry is null.");
            }
            JsonRead::RequireObject(item, "config_groups entry");
            ConfigurationGroup group;
            group.Id = Text(item, "id");
            group.Type = Text(item, "type");
            group.Hash = Text(item, "hash");
            // Any JSON kind is accepted for "conf" and copied, so the group doesn't depend on the
            // parsed document staying alive.
            if (const Json* conf = Value(item, "conf")) group.Configuration = *conf;
            list.push_back(std::move(group));
        }
        // An empty array ends up as an empty list, which stays distinct from the none of an absent
        // "config_groups".
        response.ConfigurationGroups = std::move(list);
    }
    return response;
}

ZuzoDirConfigResponse ZuzoDirConfigResponse::Parse(std::string_view text) { return FromJson(ParseJson(text)); }

std::optional<ZuzoDirErrorResponse> ZuzoDirErrorResponse::TryParse(std::string_view text) {
    try {
        const Json json = ParseJson(text);
        if (!json.is_object()) return std::nullopt;
        // A single unknown key disqualifies the body: {"status":"denied"} is accepted with no
        // message, while {"status":"denied","code":5} gives none.
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it.key() != "status" && it.key() != "message") return std::nullopt;
        }
        const Json* status = JsonRead::ExactMember(json, "status");
        if (!status || !status->is_string()) return std::nullopt;
        const Json* message = JsonRead::ExactMember(json, "message");
        // A null message counts as absent, but a number or an object makes the body something
        // else.
        if (message && !message->is_string() && !message->is_null()) return std::nullopt;
        ZuzoDirErrorResponse error;
        error.Status = status->get<std::string>();
        if (message && message->is_string()) error.Message = message->get<std::string>();
        return error;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace Nuvio::Sdk::ZuzoDir
