/*
 * Turns escaped text into plain text in one pass from left to right. Ordinary bytes are copied
 * through; after a backslash the next byte selects the form. Octal and hex forms build a number
 * that AppendUtf8 encodes, and the others append one byte or throw. The index is checked against
 * the text size before each read, so truncated escapes end in an exception.
 */
#include "framework/Utils/RegexUnescape.h"

#include <cstdint>

namespace Utils {
namespace {

// The size of cp decides between one and four bytes: the lead byte carries the top bits and each
// later byte six more. For example 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Gives 0 to 15, or -1 for a non-hex character, which callers must test before adding it to a
// value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsWordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace

std::string RegexUnescape(std::string_view text) {
    if (text.find('\\') == std::string_view::npos) return std::string(text);
    std::string out;
    // No escape produces more bytes than it occupies, so this capacity is enough for the whole
    // result.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i++];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= text.size()) throw std::invalid_argument("Illegal \\ at end of text");
        char e = text[i++];
        if (e >= '0' && e <= '7') {
            uint32_t value = static_cast<uint32_t>(e - '0');
            // Takes at most two more octal digits and stops at the first other byte: \101 goes 1,
            // 8, 65, which is 'A'.
            for (int n = 1; n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++n)
                value = value * 8 + static_cast<uint32_t>(text[i++] - '0');
            // Three digits can reach 511 (\777); the mask keeps the low eight bits, here 255.
            AppendUtf8(out, value & 0xFF);
            continue;
        }
        switch (e) {
            case 'x':
            case 'u': {
                int digits = e == 'x' ? 2 : 4;
                uint32_t value = 0;
                for (int n = 0; n < digits; ++n) {
                    int h = i < text.size() ? HexValue(text[i]) : -1;
                    if (h < 0) throw std::invalid_argument("Insufficient hex digits");
                    value = value * 16 + static_cast<uint32_t>(h);
                    ++i;
                }
                // A UTF-16 pair written as two escapes is one character.
                if (value >= 0xD800 && value <= 0xDBFF && i + 6 <= text.size() && text[i] == '\\' &&
                    text[i + 1] == 'u') {
                    uint32_t low = 0;
                    bool ok = true;
                    for (size_t n = 0; n < 4; ++n) {
                        int h = HexValue(text[i + 2 + n]);
                        if (h < 0) ok = false;
                        low = low * 16 + static_cast<uint32_t>(h < 0 ? 0 : h);
                    }
                    // Only a valid low half is consumed. Otherwise i stays put and the main loop
                    // handles the second escape by itself.
                    if (ok && low >= 0xDC00 && low <= 0xDFFF) {
                        value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
                        i += 6;
                    }
                }
                AppendUtf8(out, value);
                break;
            }
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'e': out += '\x1B'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'v': out += '\v'; break;
            case 'c': {
                if (i >= text.size()) throw std::invalid_argument("Missing control character");
                char ctl = text[i++];
                // Folding to upper case makes \cj and \cJ the same: 0x4A - 0x40 = 10, a line feed.
                if (ctl >= 'a' && ctl <= 'z') ctl = static_cast<char>(ctl - 'a' + 'A');
                if (ctl < '@' || ctl > '_') throw std::invalid_argument("Unrecognized control character");
                out += static_cast<char>(ctl - '@');
                break;
            }
            default:
                // The digits 8 and 9 also end up here, since the octal branch accepts only 0 to 7.
                if (IsWordChar(e)) throw std::invalid_argument(std::string("Unrecognized escape sequence \\") + e);
                out += e;
        }
    }
    return out;
}

}  // namespace Utils
