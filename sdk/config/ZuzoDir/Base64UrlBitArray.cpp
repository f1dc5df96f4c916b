/*
 * Turns url-form base64 text into the ids of its set bits. TryDecode does the work and reports
 * undecodable text as none; Decode calls it and turns none into an exception quoting a shortened,
 * printable copy of the text.
 */
#include "sdk/config/ZuzoDir/Base64UrlBitArray.h"

#include <string>

#include "platform/text/Base64.h"
#include "platform/text/Utf8.h"

#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"

namespace Nuvio::Sdk::ZuzoDir {

namespace {

// Standard base64 of the url form padded to a multiple of 4; none when it does not decode.
std::optional<std::vector<uint8_t>> DecodeBytes(std::string_view bitArray) {
    std::string text(bitArray);
    for (char& c : text) {
        if (c == '-') c = '+';
        else if (c == '_') c = '/';
    }
    // Two leftover characters carry one byte and need "==", three carry two bytes and need "=".
    if (text.size() % 4 == 2) text += "==";
    else if (text.size() % 4 == 3) text += "=";
    return platform::Base64::Decode(text);
}

std::string ToPrintable(std::string_view text) {
    constexpr size_t c_Shown = 64;
    return text.size() <= c_Shown ? platform::Utf8::Sanitize(text) : platform::Utf8::Sanitize(text.substr(0, c_Shown)) + "...";
}

}  // namespace

std::optional<std::vector<int32_t>> Base64UrlBitArray::TryDecode(std::string_view bitArray) {
    std::vector<int32_t> ids;
    if (bitArray.empty()) return ids;
    auto bytes = DecodeBytes(bitArray);
    if (!bytes) return std::nullopt;
    for (size_t i = 0; i < bytes->size(); ++i) {
        for (int b = 0; b < 8; ++b) {
            // The mask moves down from the top bit: 0x41 as byte 1 has bits 1 and 7 set and gives
            // ids 9 and 15.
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
