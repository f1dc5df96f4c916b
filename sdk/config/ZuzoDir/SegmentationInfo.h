#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/config/ZuzoDir/AnalyticsEventPredicate.h"

namespace Nuvio::Sdk::ZuzoDir {

// The player's segmentation as the service publishes it. Immutable.
class SegmentationInfo {
public:
    // The empty information: every list empty, both bit arrays "".
    SegmentationInfo() = default;
    // Decodes both bit arrays and the numeric variants at once; throws
    // InvalidDataException when a bit array is not valid base64url.
    SegmentationInfo(std::vector<std::string> variantIds, std::vector<std::string> segmentNames,
                     std::string segmentBitArray, std::vector<std::string> testSegmentNames,
                     std::string testSegmentBitArray, std::vector<AnalyticsEventPredicate> segmentationEventPredicates);

    const std::vector<std::string>& VariantIds() const { return _variantIds; }
    const std::vector<std::string>& SegmentNames() const { return _segmentNames; }
    const std::string& SegmentBitArray() const { return _segmentBitArray; }
    const std::vector<int32_t>& Segments() const { return _segments; }
    const std::vector<std::string>& TestSegmentNames() const { return _testSegmentNames; }
    const std::string& TestSegmentBitArray() const { return _testSegmentBitArray; }
    const std::vector<int32_t>& TestSegments() const { return _testSegments; }
    // The variant ids that read as decimal 32-bit integers, in order.
    const std::vector<int32_t>& Variants() const { return _variants; }
    const std::vector<AnalyticsEventPredicate>& SegmentationEventPredicates() const {
        return _segmentationEventPredicates;
    }

    // Compares the given lists and bit arrays; the decoded lists follow from them.
    bool operator==(const SegmentationInfo& other) const;
    bool operator!=(const SegmentationInfo& other) const { return !(*this == other); }

    // A variant id as a decimal 32-bit integer: optional sign, surrounding white space
    // allowed; none otherwise.
    static std::optional<int32_t> ParseVariant(std::string_view text);

private:
    std::vector<std::string> _variantIds;
    std::vector<std::string> _segmentNames;
    std::string _segmentBitArray;
    std::vector<int32_t> _segments;
    std::vector<std::string> _testSegmentNames;
    std::string _testSegmentBitArray;
    std::vector<int32_t> _testSegments;
    std::vector<int32_t> _variants;
    std::vector<AnalyticsEventPredicate> _segmentationEventPredicates;
};

}  // namespace Nuvio::Sdk::ZuzoDir
