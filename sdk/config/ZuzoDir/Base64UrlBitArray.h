#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Nuvio::Sdk::ZuzoDir {

// A player's segment membership: a bit array in base64url form without padding.
// Bit b (0 = most significant) of byte i stands for the id 8i + b.
struct Base64UrlBitArray {
    // The ids of the set bits, in increasing order; none or empty text gives no ids.
    // Throws InvalidDataException when the text is not base64url (a length of 1 modulo
    // 4, a character outside the alphabet, misplaced padding).
    static std::vector<int32_t> Decode(std::string_view bitArray);
    // As Decode, none instead of the exception.
    static std::optional<std::vector<int32_t>> TryDecode(std::string_view bitArray);
};

}  // namespace Nuvio::Sdk::ZuzoDir
