#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 helpers that never cut a character in two.
class Utf8 {
public:
    static bool IsValid(std::string_view text);
    // Invalid sequences replaced by U+FFFD.
    static std::string Sanitize(std::string_view text);
    // At most `maxBytes` bytes, ending on a character boundary.
    static std::string TruncateBytes(std::string_view text, size_t maxBytes);
    // At most `maxChars` characters (code points).
    static std::string TruncateCodePoints(std::string_view text, size_t maxChars);
    // At most `maxUnits` UTF-16 code units, as a .NET string's length counts them (a
    // character outside the basic plane counts two and is kept whole or dropped whole).
    static std::string TruncateUtf16(std::string_view text, size_t maxUnits);
    static size_t CodePointCount(std::string_view text);
    static size_t Utf16Length(std::string_view text);
    // Length of the well-formed sequence starting at byte `i`, or 0 when it is not one.
    static size_t SequenceLength(std::string_view text, size_t i);
};

}  // namespace platform
