/*
 * Keeps a player's segmentation both as the strings received and as integers decoded from them.
 * The constructor does all the decoding and nothing changes the members individually afterwards,
 * so the two forms stay in step and equality can look at the received form alone.
 */
#include "sdk/config/ZuzoDir/SegmentationInfo.h"

#include <charconv>
#include <optional>

#include "sdk/config/ZuzoDir/Base64UrlBitArray.h"

namespace Nuvio::Sdk::ZuzoDir {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

// The decoded lists read the string members, not the moved-from parameters. Members are
// initialised in declaration order, so each bit array must stay declared before its list.
SegmentationInfo::SegmentationInfo(std::vector<std::string> variantIds, std::vector<std::string> segmentNames,
                                   std::string segmentBitArray, std::vector<std::string> testSegmentNames,
                                   std::string testSegmentBitArray,
                                   std::vector<AnalyticsEventPredicate> segmentationEventPredicates)
    : _variantIds(std::move(variantIds)),
      _segmentNames(std::move(segmentNames)),
      _segmentBitArray(std::move(segmentBitArray)),
      _segments(Base64UrlBitArray::Decode(_segmentBitArray)),
      _testSegmentNames(std::move(testSegmentNames)),
      _testSegmentBitArray(std::move(testSegmentBitArray)),
      _testSegments(Base64UrlBitArray::Decode(_testSegmentBitArray)),
      _segmentationEventPredicates(std::move(segmentationEventPredicates)) {
    for (const auto& id : _variantIds) {
        // Ids that are not numbers are left out, so positions differ from _variantIds: "7",
        // "beta", "9" gives 7, 9.
        if (auto variant = ParseVariant(id)) _variants.push_back(*variant);
    }
}

std::optional<int32_t> SegmentationInfo::ParseVariant(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A digit must follow the sign. std::from_chars accepts a minus itself, so without this check
    // "--5" would pass.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, which rejects "12a"; a number too large for 64 bits fails
    // through error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Negating in 64 bits before the range check lets "-2147483648" through, while "2147483648" is
    // rejected.
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

bool SegmentationInfo::operator==(const SegmentationInfo& other) const {
    if (this == &other) return true;
    return _variantIds == other._variantIds && _segmentNames == other._segmentNames &&
           _testSegmentNames == other._testSegmentNames &&
           _segmentationEventPredicates == other._segmentationEventPredicates &&
           _segmentBitArray == other._segmentBitArray && _testSegmentBitArray == other._testSegmentBitArray;
}

}  // namespace Nuvio::Sdk::ZuzoDir
