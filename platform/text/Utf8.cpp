/*
 * Checks, repairs, measures and cuts UTF-8 text. SequenceLength decides what is well formed, and
 * the other functions, except TruncateBytes, step through the text by its answer. Where it answers
 * 0 they take one byte as one character, or stop in the case of IsValid, so a walk over malformed
 * text still ends. The counts therefore agree with what Sanitize would produce, one U+FFFD for
 * each such byte.
 */
#include "platform/text/Utf8.h"

namespace platform {

// Needs i < text.size(), as the first byte is read unchecked. Later bytes are read only after
// `left` shows they exist.
size_t Utf8::SequenceLength(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    size_t left = text.size() - i;
    auto cont = [&](size_t k) { return (byte(k) & 0xC0) == 0x80; };
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to 0, as does a stray
    // continuation byte.
    if (c >= 0xC2 && c <= 0xDF) return (left >= 2 && cont(i + 1)) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !cont(i + 1) || !cont(i + 2)) return 0;
        unsigned char c1 = byte(i + 1);
        if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
        if (c == 0xED && c1 > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        unsigned char c1 = byte(i + 1);
        // Below 0x90 the value would fit in three bytes (overlong); after 0xF4, above 0x8F it
        // would pass U+10FFFF.
        if (c == 0xF0 && c1 < 0x90) return 0;
        if (c == 0xF4 && c1 > 0x8F) return 0;
        return 4;
    }
    return 0;
}

bool Utf8::IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {  // ASCII runs are the common case
            ++i;
            continue;
        }
        size_t n = SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Utf8::Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceLength(text, i);
        if (n == 0) {
            // These bytes are U+FFFD. Only one input byte is skipped, so a cut-off "\xE2\x82"
            // gives two replacements, and the output can outgrow the input.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string Utf8::TruncateBytes(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[cut] is the first byte to be dropped. For "aé" with maxBytes 2 it is the second byte of
    // "é", so the cut moves back to 1 and "a" remains.
    size_t cut = maxBytes;
    // Step back over continuation bytes to the start of the character that straddles the cut.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut));
}

std::string Utf8::TruncateCodePoints(std::string_view text, size_t maxChars) {
    size_t i = 0, count = 0;
    while (i < text.size() && count < maxChars) {
        size_t n = SequenceLength(text, i);
        i += n == 0 ? 1 : n;
        ++count;
    }
    return std::string(text.substr(0, i));
}

std::string Utf8::TruncateUtf16(std::string_view text, size_t maxUnits) {
    size_t i = 0, units = 0;
    while (i < text.size()) {
        size_t n = SequenceLength(text, i);
        // Four-byte sequences are the code points above U+FFFF, which UTF-16 writes as two units.
        size_t width = n == 4 ? 2 : 1;
        // Stops before a pair that would only half fit, so the result may be one unit short of the
        // limit.
        if (units + width > maxUnits) break;
        units += width;
        i += n == 0 ? 1 : n;
    }
    return std::string(text.substr(0, i));
}

size_t Utf8::CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        size_t n = SequenceLength(text, i);
        i += n == 0 ? 1 : n;
    }
    return count;
}

size_t Utf8::Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceLength(text, i);
        units += n == 4 ? 2 : 1;
        i += n == 0 ? 1 : n;
    }
    return units;
}

}  // namespace platform
