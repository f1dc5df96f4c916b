/*
 * Decodes both segment bit arrays once, at construction, and keeps the results beside the variant
 * ids for read-only use.
 */
#include "sdk/config/ZuzoDir/UserSegmentation.h"

#include "sdk/config/ZuzoDir/ConfigResponseData.h"
#include "sdk/config/ZuzoDir/Base64UrlBitArray.h"

namespace Nuvio::Sdk::ZuzoDir {

UserSegmentation::UserSegmentation(std::string_view segmentBitArray, std::string_view testSegmentBitArray,
                                   std::vector<std::string> variantIds)
    : _segmentIdsForUser(Base64UrlBitArray::Decode(segmentBitArray)),
      _testSegmentIdsForUser(Base64UrlBitArray::Decode(testSegmentBitArray)),
      _variantIds(std::move(variantIds)) {}

// Delegates to the other constructor, so it throws in the same cases; the ids are copied and data
// is not referenced afterwards.
UserSegmentation::UserSegmentation(const ConfigResponseData& data)
    : UserSegmentation(data.SegmentBitArray, data.TestSegmentBitArray, data.VariantIds) {}

}  // namespace Nuvio::Sdk::ZuzoDir
