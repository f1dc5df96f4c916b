#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Nuvio::Sdk::MediationMax {

// The custom data handed to the ad-mediation plugin with every full-screen show: compact
// JSON with "placement", "impression_id", "variaxid", "segment_bit_array", "total_playtime",
// "level", "app_version", then one text member per user property, sorted by name. A user
// property named like one of the fixed members is left out: the fixed member wins.
struct AdCustomData {
    std::optional<std::string> PlacementName;
    std::optional<std::string> ImpressionId;
    std::string VariaxId;
    std::string SegmentBitArray;
    double TotalPlayTime = 0;
    int32_t Level = 0;
    std::string AppVersion;
    std::map<std::string, std::string> _analyticsProperties;

    std::string ToJson() const;
};

// The custom data of a banner: the first four members of AdCustomData.
struct BannerCustomData {
    std::optional<std::string> PlacementName;
    std::optional<std::string> ImpressionId;
    std::string VariaxId;
    std::string SegmentBitArray;

    std::string ToJson() const;
};

}  // namespace Nuvio::Sdk::MediationMax
