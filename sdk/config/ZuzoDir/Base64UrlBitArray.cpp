#include "sdk/config/ZuzoDir/Base64UrlBitArray.h"

#include <string>

#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"
#include "sdk/config/ZuzoDir/ZuzoDirJson.h"

namespace Nuvio::Sdk::ZuzoDir {

namespace {

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-' || c == '+') return 62;  // "-" is base64url's "+"
    if (c == '_' || c == '/') return 63;  // "_" is base64url's "/"
    return -1;
}

// Standard base64 of the url form padded to a multiple of 4; none when it does not decode.
std::optional<std::vector<uint8_t>> DecodeBytes(std::string_view bitArray) {
    std::string text(bitArray);
    if (text.size() % 4 == 2) text += "==";
    else if (text.size() % 4 == 3) text += "=";
    if (text.size() % 4 != 0) return std::nullopt;

    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int value = 0;
            if (c == '=') {
                // Padding only at the very end, in the last one or two places.
                if (!last || k < 2) return std::nullopt;
                ++padding;
            } else {
                if (padding > 0) return std::nullopt;
                value = Sextet(c);
                if (value < 0) return std::nullopt;
            }
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        bytes.push_back(static_cast<uint8_t>(group >> 16));
        if (padding < 2) bytes.push_back(static_cast<uint8_t>(group >> 8));
        if (padding < 1) bytes.push_back(static_cast<uint8_t>(group));
    }
    return bytes;
}

std::string ToPrintable(std::string_view text) {
    constexpr size_t c_Shown = 64;
    return text.size() <= c_Shown ? ToValidUtf8(text) : ToValidUtf8(text.substr(0, c_Shown)) + "...";
}

}  // namespace

std::optional<std::vector<int32_t>> Base64UrlBitArray::TryDecode(std::string_view bitArray) {
    std::vector<int32_t> ids;
    if (bitArray.empty()) return ids;
    auto bytes = DecodeBytes(bitArray);
    if (!bytes) return std::nullopt;
    for (size_t i = 0; i < bytes->size(); ++i) {
        for (int b = 0; b < 8; ++b) {
            if ((*bytes)[i] & (0x80u >> b)) ids.push_back(static_cast<int32_t>(8 * i + static_cast<size_t>(b)));
        }
    }
    return ids;
}

std::vector<int32_t> Base64UrlBitArray::Decode(std::string_view bitArray) {
    auto ids = TryDecode(bitArray);
    if (!ids) {
        throw InvalidDataException("The segment bit array \"" + ToPrintable(bitArray) + "\" is not valid base64url.");
    }
    return std::move(*ids);
}

}  // namespace Nuvio::Sdk::ZuzoDir
