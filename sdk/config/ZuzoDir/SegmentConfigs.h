#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/config/ZuzoDir/ZuzoDirJson.h"

namespace Nuvio::Sdk::ZuzoDir {

// The segmentation overrides in memory, as the resolution uses them. Value maps are
// JSON objects (variable name to value) in entry order.

struct VariantSegmentConfigGroup {
    std::string VariantId;
    Json Value = Json::object();
};

struct SegmentConfigGroup {
    std::string Id;
    OptionalString Type;
    Json DefaultValue = Json::object();
    std::vector<VariantSegmentConfigGroup> VariantValues;
};

struct SegmentData {
    int32_t BitPosition = 0;
    std::vector<SegmentConfigGroup> ConfigGroups;
};

struct SegmentConfigs {
    std::vector<SegmentData> RegularSegments;
    std::vector<SegmentData> TestSegments;
};

}  // namespace Nuvio::Sdk::ZuzoDir
