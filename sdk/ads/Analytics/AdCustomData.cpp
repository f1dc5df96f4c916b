/*
 * Writes the custom data of full-screen and banner shows as compact JSON, with the members in the
 * order in which they are assigned.
 */
#include "sdk/ads/Analytics/AdCustomData.h"

#include <nlohmann/json.hpp>

namespace Nuvio::Sdk::MediationMax {
namespace {
// An absent text is written as null, so the member itself is present in either case.
nlohmann::ordered_json TextOrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}
}  // namespace

// The fixed members go in first, so the contains test drops a user property of the same name: with
// Level 7 and a property "level" of "gold", the result holds "level":7. dump throws on text that
// is not valid UTF-8.
std::string AdCustomData::ToJson() const {
    nlohmann::ordered_json json;
    json["placement"] = TextOrNull(PlacementName);
    json["impression_id"] = TextOrNull(ImpressionId);
    json["variaxid"] = VariaxId;
    json["segment_bit_array"] = SegmentBitArray;
    json["total_playtime"] = TotalPlayTime;
    json["level"] = Level;
    json["app_version"] = AppVersion;
    // std::map keeps the names in ascending order.
    for (const auto& [name, value] : _analyticsProperties)
        if (!json.contains(name)) json[name] = value;
    return json.dump();
}

std::string BannerCustomData::ToJson() const {
    nlohmann::ordered_json json;
    json["placement"] = TextOrNull(PlacementName);
    json["impression_id"] = TextOrNull(ImpressionId);
    json["variaxid"] = VariaxId;
    json["segment_bit_array"] = SegmentBitArray;
    return json.dump();
}

}  // namespace Nuvio::Sdk::MediationMax
