/*
 * Converts bytes to Base64 text and back, three bytes against four characters of 6 bits each. The
 * public functions only choose an alphabet and a padding rule; EncodeWith and DecodeWith do the
 * work. Decoding gives the whole result or nullopt, and empty text decodes to an empty vector.
 */
#include "platform/text/Base64.h"

namespace platform {

namespace {

const char* const c_standard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char* const c_url = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string EncodeWith(const uint8_t* data, size_t size, const char* alphabet, bool pad) {
    std::string out;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One byte left gives two characters and two pads, two bytes give three and one. The byte 0x4D
    // alone splits into 19 and 16, hence "TQ==".
    size_t rest = size - i;
    if (rest > 0) {
        uint32_t v = uint32_t(data[i]) << 16;
        if (rest == 2) v |= uint32_t(data[i + 1]) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        if (rest == 2) out += alphabet[(v >> 6) & 63];
        if (pad) out.append(rest == 1 ? 2 : 1, '=');
    }
    return out;
}

std::optional<std::vector<uint8_t>> DecodeWith(std::string_view text, const char* alphabet, bool padRequired) {
    int8_t table[256];
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);

    size_t padding = 0;
    // Takes off at most two pads; a third stays in the text and fails the table lookup below.
    while (!text.empty() && text.back() == '=' && padding < 2) {
        text.remove_suffix(1);
        ++padding;
    }
    size_t total = text.size() + padding;
    // "TQ" without pads is refused when padding is required and accepted otherwise, but pads that
    // are present must complete a group of four.
    if (padRequired ? (total % 4 != 0) : (padding > 0 && total % 4 != 0)) return std::nullopt;
    // A single character over carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    if (padding > 0 && (text.size() + padding) % 4 != 0) return std::nullopt;

    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t accumulator = 0;
    int bits = 0;
    for (char c : text) {
        int8_t v = table[static_cast<unsigned char>(c)];
        if (v < 0) return std::nullopt;
        // Older bits fall off the top harmlessly, as only the lowest 12 at most are still needed.
        // For "TQ", 19 and 16 make 12 bits: the upper 8 give 0x4D and the 4 left over are zero.
        accumulator = (accumulator << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((accumulator >> bits) & 0xFF));
        }
    }
    // The bits left over must be zero (canonical encoding).
    if (bits > 0 && (accumulator & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

}  // namespace

std::string Base64::Encode(const uint8_t* data, size_t size) { return EncodeWith(data, size, c_standard, true); }
std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) { return DecodeWith(text, c_standard, true); }
std::string Base64::EncodeUrl(const uint8_t* data, size_t size) { return EncodeWith(data, size, c_url, false); }
std::optional<std::vector<uint8_t>> Base64::DecodeUrl(std::string_view text) { return DecodeWith(text, c_url, false); }

}  // namespace platform
