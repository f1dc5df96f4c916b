#pragma once

#include <string>
#include <string_view>

namespace platform {

// Case rules of the ASCII letters only, for protocol text (header names, schemes, hosts,
// format letters); other bytes are kept as they are.
constexpr char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
bool StartsWithIgnoreCaseAscii(std::string_view text, std::string_view prefix);
// Ordering for case-insensitive maps.
struct LessIgnoreCaseAscii {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// Case rules of the invariant culture over UTF-8 text, the same on every device whatever its
// language: each code point maps to its simple upper- or lower-case partner ("é" and "É"),
// never to several ("ß" stays "ß"), and the Turkic dotted and dotless i have no partner
// ("i" upper-cases to "I", "ı" and "İ" stay as they are). Bytes that are not well-formed
// UTF-8 are kept and compared as they are.
std::string ToUpperInvariant(std::string_view text);
std::string ToLowerInvariant(std::string_view text);
// Compares the invariant upper-case forms code point by code point: < 0, 0 or > 0.
int CompareIgnoreCaseInvariant(std::string_view a, std::string_view b);
bool EqualsIgnoreCaseInvariant(std::string_view a, std::string_view b);
// The number of bytes at the start of `text` that equal `prefix` ignoring case (invariant
// culture), or npos when `text` does not start with it (the two can differ in length).
size_t MatchPrefixIgnoreCaseInvariant(std::string_view text, std::string_view prefix);
bool StartsWithIgnoreCaseInvariant(std::string_view text, std::string_view prefix);
// Ordering for maps whose keys compare ignoring case (invariant culture).
struct LessIgnoreCaseInvariant {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareIgnoreCaseInvariant(a, b) < 0; }
};

std::string_view TrimAsciiWhitespace(std::string_view text);

}  // namespace platform
