/*
 * Turns HTML-style text into colours and back. Parsing takes hex digits after '#' or a name from a
 * fixed table, packs the result into one 32-bit value, and writes the output only once the whole
 * text is accepted. Formatting goes through Color32, so components are clamped and rounded to
 * bytes first.
 */
#include "engine/ColorUtility.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "engine/Color32.h"

namespace engine {
namespace {

// Gives 0 to 15 for a hex digit of either case, and -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    // Red is in the top byte and alpha in the lowest: 0xFFA500FF is red 255, green 165, blue 0,
    // alpha 255.
    uint32_t rgba;
};

// Names must be lower case here, since the input is lowered before the comparison. "green" is the
// darker 0x008000FF; the full green of Color::Green() is called "lime".
constexpr std::array<NamedColor, 22> kNamed{{
    {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},    {"blue", 0x0000FFFF},   {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},  {"yellow", 0xFFFF00FF}, {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF},   {"white", 0xFFFFFFFF},   {"silver", 0xC0C0C0FF}, {"grey", 0x808080FF},
    {"gray", 0x808080FF},      {"black", 0x000000FF},   {"orange", 0xFFA500FF}, {"brown", 0xA52A2AFF},
    {"maroon", 0x800000FF},    {"green", 0x008000FF},   {"olive", 0x808000FF},  {"navy", 0x000080FF},
    {"teal", 0x008080FF},      {"magenta", 0xFF00FFFF},
}};

Color FromRgba(uint32_t v) {
    return Color32(static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                   static_cast<uint8_t>(v));
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        std::string lower;
        // std::tolower needs a value that fits unsigned char, and a plain char may be negative.
        for (char c : text) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        for (const auto& named : kNamed) {
            if (lower == named.name) {
                color = FromRgba(named.rgba);
                return true;
            }
        }
        return false;
    }
    std::string_view hex = text.substr(1);
    // Checked up front so that the -1 of HexDigit cannot reach the unsigned arithmetic below.
    for (char c : hex)
        if (HexDigit(c) < 0) return false;
    uint32_t rgba = 0;
    switch (hex.size()) {
        case 3:
        case 4:
            for (size_t i = 0; i < 4; ++i) {
                uint32_t d = i < hex.size() ? static_cast<uint32_t>(HexDigit(hex[i])) : 0xF;
                // Writes each digit twice, with F for a missing alpha: "#F80" becomes 0xFF8800FF.
                rgba = (rgba << 8) | (d << 4) | d;
            }
            break;
        case 6:
        case 8:
            for (size_t i = 0; i < 8; ++i) {
                // Missing alpha digits count as F: "#336699" becomes 0x336699FF.
                uint32_t d = i < hex.size() ? static_cast<uint32_t>(HexDigit(hex[i])) : 0xF;
                rgba = (rgba << 4) | d;
            }
            break;
        default: return false;
    }
    color = FromRgba(rgba);
    return true;
}

std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
    Color32 c = color;
    char buf[8];
    // Six digits and the terminating zero take 7 bytes.
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
    Color32 c = color;
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buf;
}

}  // namespace engine
