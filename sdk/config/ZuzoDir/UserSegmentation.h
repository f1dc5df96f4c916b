#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Nuvio::Sdk::ZuzoDir {

class ConfigResponseData;

// A player's decoded segment memberships and variant ids. Immutable.
class UserSegmentation {
public:
    // Throws InvalidDataException when a bit array is not valid base64url.
    UserSegmentation(std::string_view segmentBitArray, std::string_view testSegmentBitArray,
                     std::vector<std::string> variantIds);
    explicit UserSegmentation(const ConfigResponseData& data);

    const std::vector<int32_t>& SegmentIdsForUser() const { return _segmentIdsForUser; }
    const std::vector<int32_t>& TestSegmentIdsForUser() const { return _testSegmentIdsForUser; }
    const std::vector<std::string>& VariantIds() const { return _variantIds; }

private:
    std::vector<int32_t> _segmentIdsForUser;
    std::vector<int32_t> _testSegmentIdsForUser;
    std::vector<std::string> _variantIds;
};

}  // namespace Nuvio::Sdk::ZuzoDir
