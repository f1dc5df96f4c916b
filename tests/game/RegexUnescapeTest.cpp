/*
 * Checks that RegexUnescape turns backslash escapes back into the characters they stand for, and
 * throws std::invalid_argument for an escape it cannot read.
 */
#include <gtest/gtest.h>

#include "framework/Utils/RegexUnescape.h"

TEST(RegexUnescape, UndoesEscapes) {
    // The row with \0 gives its length of 3, because a std::string built from the bare literal
    // would stop at the zero byte.
    const std::pair<const char*, std::string> cases[] = {
        {R"({\"enabled\":true})", R"({"enabled":true})"},
        {R"(a\\b)", R"(a\b)"},
        {R"(\/\.\ \{)", "/. {"},
        {R"(\n\t\r\f\v\a\e\b)", "\n\t\r\f\v\a\x1B\b"},
        {R"(\x41\101\0)", std::string("AA\0", 3)},
        {R"(\u00e9\u20AC)", "\xC3\xA9\xE2\x82\xAC"},
        {R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
        {R"(\cA\cz)", "\x01\x1A"},
        {"plain text", "plain text"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Utils::RegexUnescape(in), out) << in;
}

TEST(RegexUnescape, RefusesUnknownOrTruncatedEscapes) {
    for (const char* bad : {"tail\\", R"(\q)", R"(\8)", R"(\_)", R"(\x4)", R"(\u12G4)", R"(\c)", R"(\c1)"})
        EXPECT_THROW(Utils::RegexUnescape(bad), std::invalid_argument) << bad;
}
