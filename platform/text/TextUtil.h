#pragma once

#include <string>
#include <string_view>

namespace platform {

// Case rules of the invariant culture for the ASCII letters; other characters are kept
// as they are (keys, header names and identifiers of this system are ASCII).
char ToUpperAscii(char c);
char ToLowerAscii(char c);
std::string ToUpperInvariant(std::string_view text);
std::string ToLowerInvariant(std::string_view text);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
bool StartsWithIgnoreCaseAscii(std::string_view text, std::string_view prefix);
// Ordering for case-insensitive maps.
struct LessIgnoreCaseAscii {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

std::string_view TrimAsciiWhitespace(std::string_view text);

}  // namespace platform
