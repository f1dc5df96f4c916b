/*
 * Prepares server data for storing and use. ToResponseData copies an answer into
 * ConfigResponseData, filling content the server left out from the previous answer.
 * VerifyDownloadedFile lets a segmentation file through only after its digest and then its layout
 * have been checked. All methods are static and keep nothing between calls, so the caller has to
 * pass in the last response.
 */
#include "sdk/config/ZuzoDir/ConfigResponseProcessor.h"

#include "platform/text/Md5.h"

#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"

namespace Nuvio::Sdk::ZuzoDir {

namespace {
// Gives 0 to 15 for a hexadecimal digit, so 'b' and 'B' both give 11, and -1 for any other
// character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

ConfigResponseData ConfigResponseProcessor::ToResponseData(const ZuzoDirConfigResponse& answer,
                                                           const ConfigResponseData* lastResponse) {
    if (!answer.ConfigurationGroups) throw InvalidDataException("The ZuzoDir answer has no \"config_groups\".");
    ConfigResponseData data;
    if (answer.SegmentationFile) {
        data.CdnFileUrl = answer.SegmentationFile->Url;
        data.CdnFileMd5Hash = answer.SegmentationFile->Md5Hash;
    }
    data.VariantIds = answer.VariantIds.value_or(std::vector<std::string>{});
    if (const auto& segmentation = answer.Segmentation) {
        data.SegmentNames = segmentation->SegmentNames.value_or(std::vector<std::string>{});
        data.SegmentBitArray = segmentation->SegmentBitArray.value_or("");
        data.TestSegmentNames = segmentation->TestSegmentNames.value_or(std::vector<std::string>{});
        data.TestSegmentBitArray = segmentation->TestSegmentBitArray.value_or("");
        if (segmentation->SegmentationEventNames) {
            for (const auto& entry : *segmentation->SegmentationEventNames) {
                if (auto predicate = AnalyticsEventPredicate::TryParse(entry)) {
                    data.SegmentationEventPredicates.push_back(std::move(*predicate));
                }
            }
        }
    }
    if (!data.HasDecodableBitArrays()) throw InvalidDataException("The ZuzoDir answer's segment bit arrays are not base64url.");

    // ConfigGroups returns a list by value, so it is fetched once before the loop. Going through
    // it also lets a legacy single group supply content.
    const ConfigGroupList lastGroups = lastResponse ? lastResponse->ConfigGroups() : ConfigGroupList{};
    ConfigGroupList groups;
    groups.reserve(answer.ConfigurationGroups->size());
    for (const auto& group : *answer.ConfigurationGroups) {
        std::optional<Json> content = group.Configuration;
        if (!content && lastResponse) {
            for (const auto& last : lastGroups) {
                if (last.Id() == group.Id) {
                    if (last.Config()) content = *last.Config();
                    // The search ends at the first group with this id even if that one has no
                    // content; the new group is then stored without content too.
                    break;
                }
            }
        }
        groups.emplace_back(group.Id, group.Hash, group.Type, std::move(content));
    }
    data.SetConfigGroups(std::move(groups));
    return data;
}

bool ConfigResponseProcessor::DigestMatches(std::span<const uint8_t> bytes, const OptionalString& md5Hex) {
    if (!md5Hex || md5Hex->empty() || md5Hex->size() % 2 != 0) return false;
    const platform::Md5::Digest digest = platform::Md5::Hash(bytes.data(), bytes.size());
    // Two digits stand for one byte, so a 16-byte MD5 digest needs exactly 32 characters. This
    // also keeps the indexing below within the text.
    if (md5Hex->size() != 2 * digest.size()) return false;
    for (size_t i = 0; i < digest.size(); ++i) {
        const int high = HexDigit((*md5Hex)[2 * i]);
        const int low = HexDigit((*md5Hex)[2 * i + 1]);
        // "a3" gives 10 * 16 + 3 = 163. The negative checks have to come first: "gf" would give
        // -16 + 15 = -1, which the cast turns into 255, and that would match a real 0xff byte.
        if (high < 0 || low < 0 || digest[i] != static_cast<uint8_t>(high * 16 + low)) return false;
    }
    return true;
}

Overrides ConfigResponseProcessor::VerifyDownloadedFile(std::shared_ptr<const ByteBuffer> bytes,
                                                        const OptionalString& md5Hex) {
    if (!bytes || !DigestMatches(*bytes, md5Hex)) throw InvalidDataException("Hash does not match remote file.");
    if (!Overrides::VerifyOverrides(*bytes)) {
        throw InvalidDataException("Segmentation file data do not match Overrides layout.");
    }
    // The pointer is moved only here, after the last read through it. GetRootAsOverrides runs the
    // layout check again to set the flag that Root depends on.
    return Overrides::GetRootAsOverrides(std::move(bytes));
}

}  // namespace Nuvio::Sdk::ZuzoDir
