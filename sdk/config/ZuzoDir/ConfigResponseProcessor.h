#pragma once

#include <cstdint>
#include <span>

#include "sdk/config/ZuzoDir/ConfigResponseData.h"
#include "sdk/config/ZuzoDir/Overrides.h"
#include "sdk/config/ZuzoDir/ZuzoDirConfigResponse.h"

namespace Nuvio::Sdk::ZuzoDir {

// Turns the server's answer into the stored form, and checks segmentation files.
class ConfigResponseProcessor {
public:
    // The answer as ConfigResponseData: a group whose "conf" is absent or null takes the
    // content of the first group of `lastResponse` with its id (when there is one);
    // event names that do not parse are left out. Throws InvalidDataException when the
    // answer has no "config_groups" or a bit array does not decode, and
    // Configuration::ArgumentException when a group's content is not an object.
    static ConfigResponseData ToResponseData(const ZuzoDirConfigResponse& answer,
                                             const ConfigResponseData* lastResponse);

    // Whether the MD5 of the bytes is the digest written in hexadecimal (either case).
    // None, empty, odd-length or non-hexadecimal text matches nothing.
    static bool DigestMatches(std::span<const uint8_t> bytes, const OptionalString& md5Hex);

    // Checks a downloaded segmentation file and gives its root. Throws
    // InvalidDataException "Hash does not match remote file." or "Segmentation file data
    // do not match Overrides layout.".
    static Overrides VerifyDownloadedFile(std::shared_ptr<const ByteBuffer> bytes, const OptionalString& md5Hex);
};

}  // namespace Nuvio::Sdk::ZuzoDir
