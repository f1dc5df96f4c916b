#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/config/ZuzoDir/ZuzoDirJson.h"

namespace Nuvio::Sdk::ZuzoDir {

// "file": where the segmentation file is and its MD5 digest.
struct CdnFileDefinition {
    OptionalString Url;
    OptionalString Md5Hash;
};

// "segmentation"
struct SegmentationConfig {
    std::optional<std::vector<std::string>> SegmentNames;
    OptionalString SegmentBitArray;
    std::optional<std::vector<std::string>> TestSegmentNames;
    OptionalString TestSegmentBitArray;
    std::optional<std::vector<std::string>> SegmentationEventNames;
};

// One entry of "config_groups".
struct ConfigurationGroup {
    static constexpr const char* GeneralGroupId = "general";

    OptionalString Id;
    OptionalString Type;
    OptionalString Hash;
    // "conf": none when absent or JSON null (the server left out a group whose hash
    // the client sent).
    std::optional<Json> Configuration;
};

// The answer of the configuration request. Every member may be absent or null; other
// members are ignored.
struct ZuzoDirConfigResponse {
    std::optional<CdnFileDefinition> SegmentationFile;
    std::optional<std::vector<std::string>> VariantIds;
    std::optional<SegmentationConfig> Segmentation;
    std::optional<std::vector<std::string>> Warnings;
    std::optional<std::vector<ConfigurationGroup>> ConfigurationGroups;

    // Reads the answer. Throws Configuration::JsonSerializationException on a member
    // of the wrong kind and InvalidDataException on a segment bit array that is not
    // base64url: such an answer must never be accepted.
    static ZuzoDirConfigResponse FromJson(const Json& json);
    // As FromJson, from text (nesting limited to c_MaxJsonDepth).
    static ZuzoDirConfigResponse Parse(std::string_view text);
};

// The error body, read strictly: "status" (required) and "message", nothing else.
struct ZuzoDirErrorResponse {
    std::string Status;
    OptionalString Message;

    // None unless the text is exactly such a body.
    static std::optional<ZuzoDirErrorResponse> TryParse(std::string_view text);
};

}  // namespace Nuvio::Sdk::ZuzoDir
