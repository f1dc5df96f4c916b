/*
 * Checks the text helpers against fixed tables: Base64, GUIDs, MD5, UTF-8, case-insensitive
 * comparison and gzip. Each area pairs accepted input with damaged or borderline input, and states
 * whether a failure shows as an empty optional, a false result or an exception. Much of it
 * concerns UTF-8, where one character may take several bytes, so the tables fix which unit a limit
 * or a returned length is counted in.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/text/Base64.h"
#include "platform/text/Gzip.h"
#include "platform/text/Guid.h"
#include "platform/text/Md5.h"
#include "platform/text/TextUtil.h"
#include "platform/text/Utf8.h"

namespace {

using platform::Base64;
using platform::Guid;
using platform::Utf8;

// Turns a failed decode into visible text, so a mismatch prints something readable instead of
// dereferencing an empty optional.
std::string Str(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

TEST(Base64Test, KnownVectorsBothAlphabets) {
    struct Case {
        std::string plain, standard, url;
    };
    // The last row is chosen to reach the two characters that differ between the alphabets. Its
    // three bytes split into the six-bit values 62, 63, 63, 62, which read "+//+" in one and
    // "-__-" in the other.
    const Case cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"user:pa:ss", "dXNlcjpwYTpzcw==", "dXNlcjpwYTpzcw"},
        {"\xfb\xff\xfe", "+//+", "-__-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(c.plain), c.standard) << c.plain;
        EXPECT_EQ(Base64::EncodeUrl(c.plain), c.url) << c.plain;
        EXPECT_EQ(Str(Base64::Decode(c.standard)), c.plain);
        EXPECT_EQ(Str(Base64::DecodeUrl(c.url)), c.plain);
    }
    EXPECT_EQ(Str(Base64::DecodeUrl("Zg==")), "f");  // padding allowed in url form
}

TEST(Base64Test, RejectsMalformedInput) {
    // Covers missing and short padding, a lone character, foreign characters, padding alone and
    // data after padding. "Zh==" looks well formed, but h leaves bits set that belong to no byte;
    // only "Zg==" is the proper form of "f".
    for (const char* bad : {"Zg", "Zg=", "Z", "Zm9v!", "Zm-v", "Zh==", "====", "Zm9vYg=a"}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
    EXPECT_FALSE(Base64::DecodeUrl("Zm+v").has_value());
    // One character carries six bits, too few for a byte, so optional padding does not help it.
    EXPECT_FALSE(Base64::DecodeUrl("Z").has_value());
}

TEST(GuidTest, NewGuidsAreVersion4AndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        Guid g = Guid::NewGuid();
        EXPECT_EQ(g.Version(), 4);
        // The top two bits of byte 8 must be 10, the variant mark that goes with the version
        // number; the other six are free.
        EXPECT_EQ(g.Bytes()[8] & 0xC0, 0x80);
        seen.insert(g.ToString());
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(GuidTest, TextFormsAndParsing) {
    // Parsing accepts upper-case digits, but the output is lower case, so compare GUIDs by value
    // or by their formatted text, not by the original input.
    Guid g = Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(g.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(g.ToString('N'), "0f8fad5bd9cb469fa16570867728950e");
    EXPECT_EQ(g.ToString('B'), "{0f8fad5b-d9cb-469f-a165-70867728950e}");
    EXPECT_EQ(g.ToString('P'), "(0f8fad5b-d9cb-469f-a165-70867728950e)");
    // Parse is not told which of the four forms it gets and has to recognise it by shape.
    for (char f : {'D', 'N', 'B', 'P'}) EXPECT_EQ(Guid::Parse(g.ToString(f)), g);
    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid().IsEmpty());
    // After the empty text come one digit too few, a wrong separator, brackets that do not match
    // and a character that is not hexadecimal.
    for (const char* bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5bxd9cb-469f-a165-70867728950e",
                            "{0f8fad5b-d9cb-469f-a165-70867728950e)", "zf8fad5bd9cb469fa16570867728950e"}) {
        EXPECT_FALSE(Guid::TryParse(bad).has_value()) << bad;
    }
    EXPECT_THROW(Guid::Parse("nope"), std::invalid_argument);
}

TEST(Md5Test, KnownDigests) {
    EXPECT_EQ(platform::Md5::ToHex(platform::Md5::Hash("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(platform::Md5::ToHex(platform::Md5::Hash("The quick brown fox jumps over the lazy dog")),
              "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(Utf8Test, TruncationNeverSplitsACharacter) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z: 1+2+3+4+1 bytes
    struct Case {
        size_t limit;
        std::string bytes, codePoints, utf16;
    };
    // The same limit cuts at different places. At 5, bytes stop after é, since € would need 6;
    // code points keep all five characters; UTF-16 ends after the emoji, as 1+1+1+2 units.
    const Case cases[] = {
        {0, "", "", ""},
        {1, "a", "a", "a"},
        {2, "a", "a\xC3\xA9", "a\xC3\xA9"},
        {3, "a\xC3\xA9", "a\xC3\xA9\xE2\x82\xAC", "a\xC3\xA9\xE2\x82\xAC"},
        {4, "a\xC3\xA9", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "a\xC3\xA9\xE2\x82\xAC"},  // the emoji needs 2 units
        {5, "a\xC3\xA9", text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {9, "a\xC3\xA9\xE2\x82\xAC", text, text},
        {10, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", text, text},
        {100, text, text, text},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::TruncateBytes(text, c.limit), c.bytes) << c.limit;
        EXPECT_EQ(Utf8::TruncateCodePoints(text, c.limit), c.codePoints) << c.limit;
        EXPECT_EQ(Utf8::TruncateUtf16(text, c.limit), c.utf16) << c.limit;
    }
    EXPECT_EQ(Utf8::CodePointCount(text), 5u);
    // The emoji lies outside the BMP and takes a surrogate pair, hence one more than the code
    // point count.
    EXPECT_EQ(Utf8::Utf16Length(text), 6u);
}

TEST(Utf8Test, ValidationAndRepair) {
    EXPECT_TRUE(Utf8::IsValid("plain \xC3\xA9"));
    // In order: a sequence cut short, an overlong form, an encoded surrogate, a value above
    // U+10FFFF, a byte UTF-8 never uses and a stray continuation byte.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "a\x80"}) {
        EXPECT_FALSE(Utf8::IsValid(bad)) << bad;
    }
    // The bad byte becomes U+FFFD and its neighbours survive. The literals are split because b is
    // a hex digit and would be read as part of the escape.
    EXPECT_EQ(Utf8::Sanitize("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
}

TEST(TextUtilTest, AsciiCaseRules) {
    EXPECT_TRUE(platform::EqualsIgnoreCaseAscii("B_Speed", "b_SPEED"));
    EXPECT_FALSE(platform::EqualsIgnoreCaseAscii("speed", "speeds"));
    EXPECT_FALSE(platform::EqualsIgnoreCaseAscii("v\xC3\xA9lo", "V\xC3\x89LO"));  // protocol text: ASCII only
    // By raw bytes "BANANA" would come first, as capitals sort below small letters.
    EXPECT_TRUE(platform::LessIgnoreCaseAscii{}("apple", "BANANA"));
    // The space between x and y stays; only the ends are trimmed.
    EXPECT_EQ(platform::TrimAsciiWhitespace("  x y\t\r\n"), "x y");
}

// The invariant culture maps each code point to its simple partner, whatever the device's
// language: no full mappings (ß), and no Turkic pairing of the dotted and dotless i.
TEST(TextUtilTest, InvariantUpperAndLowerCase) {
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    } cases[] = {
        {"Sell_\xC3\xA9", "SELL_\xC3\x89", "sell_\xC3\xA9"},                  // Sell_é
        {"v\xC3\xA9lo", "V\xC3\x89LO", "v\xC3\xA9lo"},                         // vélo
        {"stra\xC3\x9F" "e", "STRA\xC3\x9F" "E", "stra\xC3\x9F" "e"},           // ß stays, never "SS"
        {"\xE1\xBA\x9E", "\xE1\xBA\x9E", "\xC3\x9F"},                          // capital ẞ lowers to ß
        {"i", "I", "i"},                                                       // not İ
        {"I", "I", "i"},                                                       // not ı
        {"\xC4\xB1", "\xC4\xB1", "\xC4\xB1"},                                    // ı has no partner
        {"\xC4\xB0", "\xC4\xB0", "\xC4\xB0"},                                    // İ has no partner
        {"\xD0\xB6\xCE\xBB", "\xD0\x96\xCE\x9B", "\xD0\xB6\xCE\xBB"},          // Cyrillic and Greek
        {"\xC5\xBF", "S", "\xC5\xBF"},                                           // long s: shorter upper form
        {"\xC9\x90", "\xE2\xB1\xAF", "\xC9\x90"},                               // ɐ: longer upper form
        {"\xF0\x90\x90\xA8", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},          // outside the BMP
        {"a\xFF" "b\xC3", "A\xFF" "B\xC3", "a\xFF" "b\xC3"},                     // broken bytes kept
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // A result may differ from its input in byte length, as when ɐ grows from two bytes to
        // three, so a caller cannot reuse the old length.
        EXPECT_EQ(platform::ToUpperInvariant(c.text), c.upper) << c.text;
        EXPECT_EQ(platform::ToLowerInvariant(c.text), c.lower) << c.text;
    }
}

TEST(TextUtilTest, InvariantComparisonIgnoringCase) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"v\xC3\xA9lo", "V\xC3\x89LO", true},         // vélo / VÉLO
        {"v\xC3\xA9lo", "VELO", false},
        {"stra\xC3\x9F" "e", "STRA\xC3\x9F" "E", true},
        {"stra\xC3\x9F" "e", "STRASSE", false},         // a locale's full mapping would say equal
        {"\xC4\xB1", "I", false},                       // ı / I
        {"\xC4\xB0", "i", false},                       // İ / i
        {"i", "I", true},
        {"\xC5\xBF" "peed", "SPEED", true},              // ſ folds to S, so lengths may differ
        {"speed", "speeds", false},
        {"a\xFF", "A\xFF", true},
        {"a\xFF", "a\xFE", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::EqualsIgnoreCaseInvariant(c.a, c.b), c.equal) << c.a << " / " << c.b;
        // Both argument orders are tried, because folding just one side would pass some rows in
        // one direction only.
        EXPECT_EQ(platform::EqualsIgnoreCaseInvariant(c.b, c.a), c.equal) << c.b << " / " << c.a;
        const int forward = platform::CompareIgnoreCaseInvariant(c.a, c.b);
        EXPECT_EQ(forward == 0, c.equal) << c.a << " / " << c.b;
        // The test asks for the exact negative, so returning 1 one way and -2 the other would fail
        // although the signs agree.
        EXPECT_EQ(platform::CompareIgnoreCaseInvariant(c.b, c.a), -forward) << c.a << " / " << c.b;
    }
    platform::LessIgnoreCaseInvariant less;
    EXPECT_TRUE(less("apple", "BANANA"));
    // When one text is a prefix of the other, the shorter sorts first.
    EXPECT_TRUE(less("SPEED", "speeds"));
    // Equal texts must not be less than each other, or an ordered container using this comparator
    // would misbehave.
    EXPECT_FALSE(less("\xC3\xA9", "\xC3\x89"));
    EXPECT_TRUE(less("z", "\xC3\xA9"));  // by code point
}

TEST(TextUtilTest, InvariantPrefixIgnoringCaseReportsTheMatchedLengthOfTheText) {
    // The length is in bytes of the text: M, T and O take one each and the two É two each, giving
    // 7.
    EXPECT_EQ(platform::MatchPrefixIgnoreCaseInvariant("M\xC3\x89T\xC3\x89O.vent", "m\xC3\xA9t\xC3\xA9o"), 7u);
    EXPECT_EQ(platform::MatchPrefixIgnoreCaseInvariant("\xC5\xBF" "dk.http", "SDK"), 4u);  // ſ is two bytes
    // A text that ends inside the prefix is no match, even though all of it agreed.
    EXPECT_EQ(platform::MatchPrefixIgnoreCaseInvariant("sd", "SDK"), std::string_view::npos);
    EXPECT_EQ(platform::MatchPrefixIgnoreCaseInvariant("sdx", "SDK"), std::string_view::npos);
    // An empty prefix matches with length 0, so callers must test against npos and not against
    // zero.
    EXPECT_EQ(platform::MatchPrefixIgnoreCaseInvariant("anything", ""), 0u);
    EXPECT_TRUE(platform::StartsWithIgnoreCaseInvariant("V\xC3\x89LO_MAX", "v\xC3\xA9lo"));
    EXPECT_FALSE(platform::StartsWithIgnoreCaseInvariant("\xC4\xB1" "d", "ID"));
}

TEST(GzipTest, RoundTripAndDamage) {
    std::string text(10000, 'q');
    auto packed = platform::GzipCompress(text);
    EXPECT_LT(packed.size(), 200u);
    auto unpacked = platform::GzipDecompress(packed);
    EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), text);
    // Half a stream must raise an error and not return the part that could still be unpacked.
    packed.resize(packed.size() / 2);
    EXPECT_THROW(platform::GzipDecompress(packed), platform::GzipError);
    // The data is intact here; the second argument caps the unpacked size, and 10000 bytes exceed
    // 100.
    EXPECT_THROW(platform::GzipDecompress(platform::GzipCompress(text), 100), platform::GzipError);
}

}  // namespace
