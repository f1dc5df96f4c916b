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

std::string Str(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

TEST(Base64Test, KnownVectorsBothAlphabets) {
    struct Case {
        std::string plain, standard, url;
    };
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
    for (const char* bad : {"Zg", "Zg=", "Z", "Zm9v!", "Zm-v", "Zh==", "====", "Zm9vYg=a"}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
    EXPECT_FALSE(Base64::DecodeUrl("Zm+v").has_value());
    EXPECT_FALSE(Base64::DecodeUrl("Z").has_value());
}

TEST(GuidTest, NewGuidsAreVersion4AndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        Guid g = Guid::NewGuid();
        EXPECT_EQ(g.Version(), 4);
        EXPECT_EQ(g.Bytes()[8] & 0xC0, 0x80);
        seen.insert(g.ToString());
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(GuidTest, TextFormsAndParsing) {
    Guid g = Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(g.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(g.ToString('N'), "0f8fad5bd9cb469fa16570867728950e");
    EXPECT_EQ(g.ToString('B'), "{0f8fad5b-d9cb-469f-a165-70867728950e}");
    EXPECT_EQ(g.ToString('P'), "(0f8fad5b-d9cb-469f-a165-70867728950e)");
    for (char f : {'D', 'N', 'B', 'P'}) EXPECT_EQ(Guid::Parse(g.ToString(f)), g);
    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid().IsEmpty());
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
    EXPECT_EQ(Utf8::Utf16Length(text), 6u);
}

TEST(Utf8Test, ValidationAndRepair) {
    EXPECT_TRUE(Utf8::IsValid("plain \xC3\xA9"));
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "a\x80"}) {
        EXPECT_FALSE(Utf8::IsValid(bad)) << bad;
    }
    EXPECT_EQ(Utf8::Sanitize("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
}

TEST(TextUtilTest, InvariantCaseRules) {
    EXPECT_TRUE(platform::EqualsIgnoreCaseAscii("B_Speed", "b_SPEED"));
    EXPECT_FALSE(platform::EqualsIgnoreCaseAscii("speed", "speeds"));
    EXPECT_EQ(platform::ToUpperInvariant("Sell_é"), "SELL_é");
    EXPECT_TRUE(platform::LessIgnoreCaseAscii{}("apple", "BANANA"));
    EXPECT_EQ(platform::TrimAsciiWhitespace("  x y\t\r\n"), "x y");
}

TEST(GzipTest, RoundTripAndDamage) {
    std::string text(10000, 'q');
    auto packed = platform::GzipCompress(text);
    EXPECT_LT(packed.size(), 200u);
    auto unpacked = platform::GzipDecompress(packed);
    EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), text);
    packed.resize(packed.size() / 2);
    EXPECT_THROW(platform::GzipDecompress(packed), platform::GzipError);
    EXPECT_THROW(platform::GzipDecompress(platform::GzipCompress(text), 100), platform::GzipError);
}

}  // namespace
