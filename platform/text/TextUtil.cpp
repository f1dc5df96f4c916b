/*
 * Compares, maps and trims text under two sets of case rules: one for ASCII letters byte by byte,
 * one for UTF-8 using ICU's simple case mappings. The second set runs quickly over leading ASCII
 * and then goes on with Next, which yields one code point or one marked raw byte at a time. Upper
 * and Lower pass marked bytes through unchanged, and Append turns them back into the original
 * byte, so malformed text survives a conversion.
 */
#include "platform/text/TextUtil.h"

#include <algorithm>
#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace platform {

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ToUpperAscii(a[i]) != ToUpperAscii(b[i])) return false;
    }
    return true;
}

bool StartsWithIgnoreCaseAscii(std::string_view text, std::string_view prefix) {
    // The length test comes first, so that substr yields as many bytes as the prefix has.
    return text.size() >= prefix.size() && EqualsIgnoreCaseAscii(text.substr(0, prefix.size()), prefix);
}

bool LessIgnoreCaseAscii::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Plain char may be signed; the casts make bytes from 0x80 up sort after ASCII on every
        // platform.
        return static_cast<unsigned char>(ToUpperAscii(x)) < static_cast<unsigned char>(ToUpperAscii(y));
    });
}

namespace {

constexpr UChar32 c_DotlessSmallI = 0x0131;  // ı
constexpr UChar32 c_DottedCapitalI = 0x0130;  // İ
// A byte that is not part of well-formed UTF-8 stands for itself, above every code point.
constexpr UChar32 c_RawByteBase = 0x110000;

// The next code point of `text` at `i` (advanced past it), or a raw byte.
UChar32 Next(std::string_view text, size_t& i) {
    // The caller must ensure that i is inside the text.
    const auto first = static_cast<unsigned char>(text[i]);
    if (first < 0x80) {
        ++i;
        return first;
    }
    const size_t start = i;
    const auto length = static_cast<int32_t>(text.size());
    auto at = static_cast<int32_t>(i);
    UChar32 c = 0;
    U8_NEXT(text.data(), at, length, c);
    if (c < 0) {
        // U8_NEXT may step over several bytes of a bad sequence. Going back to start + 1 uses up
        // just one, so the following bytes are examined again. A lone 0xFF comes out as 0x1100FF.
        i = start + 1;
        return c_RawByteBase + first;
    }
    i = static_cast<size_t>(at);
    return c;
}

UChar32 Upper(UChar32 c) {
    if (c < 0x80) return ToUpperAscii(static_cast<char>(c));
    // ICU would upper-case the dotless i to "I", making it equal to "i" in comparisons.
    if (c >= c_RawByteBase || c == c_DotlessSmallI) return c;
    return u_toupper(c);
}

UChar32 Lower(UChar32 c) {
    if (c < 0x80) return ToLowerAscii(static_cast<char>(c));
    // ICU's simple mapping would lower-case the dotted capital to a plain "i".
    if (c >= c_RawByteBase || c == c_DottedCapitalI) return c;
    return u_tolower(c);
}

void Append(std::string& out, UChar32 c) {
    if (c >= c_RawByteBase) {
        out.push_back(static_cast<char>(c - c_RawByteBase));
        return;
    }
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    // This macro checks neither range nor space; c is a valid code point here and the buffer holds
    // the longest encoding.
    U8_APPEND_UNSAFE(bytes, length, c);
    out.append(bytes, static_cast<size_t>(length));
}

// Maps the ASCII start in place, then cuts the copy at the first other byte and rebuilds the rest
// from the untouched `text`. For "aé", out shrinks to "A" and "É" is appended. The length can
// change: U+0250 takes two bytes, its upper-case form U+2C6F three.
template <class Ascii, class Map>
std::string MapEach(std::string_view text, Ascii ascii, Map map) {
    std::string out(text);
    size_t i = 0;
    for (; i < out.size() && static_cast<unsigned char>(out[i]) < 0x80; ++i) out[i] = ascii(out[i]);
    if (i == out.size()) return out;
    out.resize(i);  // the rest code point by code point: a mapping can change the length
    while (i < text.size()) Append(out, map(Next(text, i)));
    return out;
}

}  // namespace

std::string ToUpperInvariant(std::string_view text) { return MapEach(text, ToUpperAscii, Upper); }

std::string ToLowerInvariant(std::string_view text) { return MapEach(text, ToLowerAscii, Lower); }

// Both loops stop at the first difference. When one text runs out first it is the smaller, so
// "abc" against "ABCD" gives -1.
int CompareIgnoreCaseInvariant(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const auto x = static_cast<unsigned char>(ToUpperAscii(a[i]));
        const auto y = static_cast<unsigned char>(ToUpperAscii(b[j]));
        // Leaves before advancing, so both positions are still at the start of a character for
        // Next.
        if (x >= 0x80 || y >= 0x80) break;  // the rest code point by code point
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    while (i < a.size() && j < b.size()) {
        const UChar32 x = Upper(Next(a, i));
        const UChar32 y = Upper(Next(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    return j < b.size() ? -1 : 0;
}

bool EqualsIgnoreCaseInvariant(std::string_view a, std::string_view b) { return CompareIgnoreCaseInvariant(a, b) == 0; }

// Walks both texts together and returns how far it got in `text`: "Étude" with prefix "é" gives 2,
// the bytes of "É". An empty prefix matches with 0, so a caller must test against npos and not
// against zero.
size_t MatchPrefixIgnoreCaseInvariant(std::string_view text, std::string_view prefix) {
    size_t i = 0;
    size_t j = 0;
    while (j < prefix.size() && i < text.size()) {
        const auto x = static_cast<unsigned char>(ToUpperAscii(text[i]));
        const auto y = static_cast<unsigned char>(ToUpperAscii(prefix[j]));
        if (x >= 0x80 || y >= 0x80) break;  // the rest code point by code point
        if (x != y) return std::string_view::npos;
        ++i;
        ++j;
    }
    while (j < prefix.size()) {
        // Also catches a text that ended in the ASCII loop above while some of the prefix
        // remained.
        if (i >= text.size()) return std::string_view::npos;
        if (Upper(Next(text, i)) != Upper(Next(prefix, j))) return std::string_view::npos;
    }
    return i;
}

bool StartsWithIgnoreCaseInvariant(std::string_view text, std::string_view prefix) {
    return MatchPrefixIgnoreCaseInvariant(text, prefix) != std::string_view::npos;
}

// Returns a view into the caller's characters, valid only as long as they are; text of blanks
// alone gives an empty view.
std::string_view TrimAsciiWhitespace(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace platform
