/*
 * Makes, prints and reads 16-byte identifiers. Bytes stand in the text in storage order, two
 * digits each, with no swapping in the leading groups. ToString and TryParse share the same dash
 * positions, before bytes 4, 6, 8 and 10, so either reads what the other writes; Parse is TryParse
 * with an exception in place of nullopt.
 */
#include "platform/text/Guid.h"

#include <mutex>
#include <random>
#include <stdexcept>

#include "platform/text/TextUtil.h"

namespace platform {

Guid Guid::NewGuid() {
    static std::mutex mutex;
    // Seeded once, on the first call, from eight random_device values; later calls continue the
    // same sequence.
    static std::mt19937_64 engine{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    std::array<uint8_t, 16> bytes{};
    {
        // Each draw changes the shared engine, so threads must take turns.
        std::lock_guard lock(mutex);
        uint64_t a = engine(), b = engine();
        for (int i = 0; i < 8; ++i) {
            bytes[i] = static_cast<uint8_t>(a >> (8 * i));
            bytes[8 + i] = static_cast<uint8_t>(b >> (8 * i));
        }
    }
    // Puts version 4 in the high half of byte 6 and the variant bits 10 at the top of byte 8: 0xAB
    // becomes 0x4B, and 0xFF becomes 0xBF.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Guid(bytes);
}

std::string Guid::ToString(char format) const {
    static const char* hex = "0123456789abcdef";
    std::string digits;
    for (int i = 0; i < 16; ++i) {
        if (format != 'N' && format != 'n' && (i == 4 || i == 6 || i == 8 || i == 10)) digits += '-';
        digits += hex[m_bytes[i] >> 4];
        digits += hex[m_bytes[i] & 0x0F];
    }
    // The format is checked only here, so an unknown letter has its digits built before it throws.
    switch (format) {
        case 'N': case 'n': case 'D': case 'd': return digits;
        case 'B': case 'b': return "{" + digits + "}";
        case 'P': case 'p': return "(" + digits + ")";
        default: throw std::invalid_argument("Unknown Guid format");
    }
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    text = TrimAsciiWhitespace(text);
    // 38 is the dashed form of 36 plus a matching pair of brackets. Brackets around 32 bare digits
    // are refused by the length test below.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        text = text.substr(1, 36);
    }
    bool dashed = text.size() == 36;
    if (!dashed && text.size() != 32) return std::nullopt;
    std::array<uint8_t, 16> bytes{};
    size_t pos = 0;
    // The loop reads 32 digits, plus 4 dashes when dashed, which is exactly the checked length, so
    // pos stays in range.
    for (int i = 0; i < 16; ++i) {
        if (dashed && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[pos++];
            int v = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (v < 0) return std::nullopt;
            value = value * 16 + v;
        }
        bytes[i] = static_cast<uint8_t>(value);
    }
    return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
    auto guid = TryParse(text);
    if (!guid) throw std::invalid_argument("Unrecognized Guid format: " + std::string(text));
    return *guid;
}

}  // namespace platform
