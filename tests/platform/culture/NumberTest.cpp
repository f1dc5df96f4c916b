/*
 * Fixes the exact texts that numbers turn into and the numbers that texts turn into, for doubles,
 * floats, integers and booleans under several cultures. Large tables of cases run through one loop
 * each, and the failure message names the row. Formatting and parsing take a culture by argument;
 * the last test covers the current culture that applies when none is given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/culture/Number.h"

namespace {

using platform::CultureInfo;
using platform::Number;
using platform::NumberStyles;

const CultureInfo& C(const char* name) { return CultureInfo::GetCultureInfo(name); }
// The group separator expected in fr-FR texts, several bytes long in UTF-8.
const std::string nnbsp = "\xE2\x80\xAF";

TEST(NumberFormatTest, DoubleTextsMatchDotNet) {
    struct Case {
        double value;
        // An empty format asks for the shortest text that reads back to the same value. An empty
        // culture name means the invariant culture.
        const char* format;
        const char* culture;
        std::string expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Without a format, an exponent appears from 1E+15 upwards and below 0.0001, and 0.1 + 0.2
    // needs 17 digits to read back. G3 turns to an exponent because 123456 has more than three
    // integer digits. F2 and the custom patterns differ on ties: 0.125 gives 0.12 with F2 and 0.13
    // with 0.##. In a custom pattern # drops zeros and 0 keeps them, so 2 stays 2 under 0.## while
    // 5 becomes 05 under 00.
    const Case cases[] = {
        {0.1, "", "", "0.1"},
        {0.1 + 0.2, "", "", "0.30000000000000004"},
        {1e15, "", "", "1E+15"},
        {1e14, "", "", "100000000000000"},
        {123456789.123, "", "", "123456789.123"},
        {0.0001, "", "", "0.0001"},
        {0.00001, "", "", "1E-05"},
        {1.5e-7, "", "", "1.5E-07"},
        {-60, "", "", "-60"},
        {-0.0, "", "", "-0"},
        {2.5, "", "fr-FR", "2,5"},
        {std::nan(""), "", "", "NaN"},
        {inf, "", "", "Infinity"},
        {-inf, "", "", "-Infinity"},
        {inf, "", "en-US", "\xE2\x88\x9E"},
        {1.0 / 3, "G5", "", "0.33333"},
        {123456.0, "G3", "", "1.23E+05"},
        {4.99 / (1 - 50 / 100.0), "F2", "en-US", "9.98"},
        {0.125, "F2", "", "0.12"},  // an exact tie rounds to even, as the exact digits do
        {1.005, "F2", "", "1.00"},  // 1.00499999...
        {2.5, "F0", "", "2"},
        {1234.5, "F2", "fr-FR", "1234,50"},
        {-0.001, "F2", "", "-0.00"},
        {7, "F", "", "7.00"},
        {1234567.891, "N2", "en-US", "1,234,567.89"},
        {1234567.891, "N2", "de-DE", "1.234.567,89"},
        {1234567.891, "N2", "fr-FR", "1" + nnbsp + "234" + nnbsp + "567,89"},
        {999.5, "N0", "", "1,000"},
        {3.14159, "0.##", "", "3.14"},
        {2.0, "0.##", "", "2"},
        {0.125, "0.##", "", "0.13"},  // custom patterns round half up on the digits
        {1234567.891, "0.##", "", "1234567.89"},
        {0, "0.##", "", "0"},
        {1e20, "0.##", "", "100000000000000000000"},
        {16.66666, "0.0", "de-DE", "16,7"},
        {60.2, "0.", "", "60"},
        {5, "00", "", "05"},
        {1234.5, "#,##0.00", "en-US", "1,234.50"},
        {0.5, "0.0' ms'", "", "0.5 ms"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Number::ToString(c.value, c.format, C(c.culture)), c.expected)
            << c.value << " '" << c.format << "' " << c.culture;
    }
}

TEST(NumberFormatTest, FloatTextsUseFloatPrecision) {
    struct Case {
        float value;
        const char* format;
        std::string expected;
    };
    // The shortest text is sought among floats: 0.1f is 0.1, where its exact value as a double
    // would need many more digits. 1e7 gets an exponent, but the larger 16777216 stays plain
    // because all its 8 digits are written. 2.675f is stored slightly below 2.675, hence 2.67.
    const Case cases[] = {
        {0.1f, "", "0.1"},    {1.2f, "", "1.2"},       {1e7f, "", "1E+07"},
        {16777216.f, "", "16777216"}, {3.14159f, "", "3.14159"}, {100.f, "", "100"},
        {0.1f, "R", "0.1"},   {1.1f, "0.##", "1.1"},   {2.675f, "F2", "2.67"},
    };
    for (const auto& c : cases) EXPECT_EQ(Number::ToString(c.value, c.format, C("")), c.expected) << c.value;
    EXPECT_EQ(Number::ToString(1.2f, "", C("de-DE")), "1,2");
}

TEST(NumberFormatTest, IntegerTexts) {
    EXPECT_EQ(Number::ToString(int64_t{-12}, "", C("")), "-12");
    EXPECT_EQ(Number::ToString(int32_t{7}, "D3", C("")), "007");
    EXPECT_EQ(Number::ToString(int64_t{1234567}, "N0", C("en-US")), "1,234,567");
    EXPECT_EQ(Number::ToString(int64_t{5}, "00", C("")), "05");
    EXPECT_EQ(Number::ToString(int64_t{638000000000000000}, "", C("")), "638000000000000000");
    // The lowest value has no positive counterpart in 64 bits, so its digits cannot come from
    // negating it.
    EXPECT_EQ(Number::ToString(INT64_MIN, "", C("")), "-9223372036854775808");
    // F1 works on integers too and takes the decimal comma of the culture.
    EXPECT_EQ(Number::ToString(int32_t{3}, "F1", C("fr-FR")), "3,0");
    EXPECT_EQ(Number::ToString(true), "True");
    EXPECT_EQ(Number::ToString(false), "False");
    EXPECT_THROW(Number::ToString(1.0, "Q", C("")), platform::FormatException);
}

TEST(NumberParseTest, FloatStylesInEachCulture) {
    struct Case {
        const char* text;
        const char* culture;
        // Empty means that the text must be refused.
        std::optional<double> expected;
    };
    // A group separator is skipped wherever it follows a digit, without a check on group size, so
    // 1,2 reads as 12 in en-US. Where the comma is the decimal separator, a second one makes the
    // text fail. Values out of range are not failures: 0.0001e400 is 1e396 and becomes infinity,
    // and 0.0000000001e-320 is 1e-330 and becomes 0. An exponent too long for an integer must end
    // the same way.
    const Case cases[] = {
        {"1,2", "en-US", 12.0},  // the version "1.2" with "." turned into ","
        {"1,2", "fr-FR", 1.2},
        {"1,2", "de-DE", 1.2},
        {"1.2", "de-DE", 12.0},
        {"1.2", "fr-FR", std::nullopt},
        {"1,2,3", "en-US", 123.0},
        {"1,2,3", "de-DE", std::nullopt},
        {"  -1.5e3  ", "", -1500.0},
        {"+5", "", 5.0},
        {"5,", "en-US", 5.0},
        {",5", "en-US", std::nullopt},
        {"1 234,5", "fr-FR", 1234.5},  // a plain space stands for the no-break group separator
        {".5", "", 0.5},
        {"5.", "", 5.0},
        {"1e", "", std::nullopt},
        {"(5)", "", std::nullopt},
        {"5-", "", std::nullopt},
        {"", "", std::nullopt},
        {"   ", "", std::nullopt},
        {"1.2.3", "fr-FR", std::nullopt},
        {"12abc", "", std::nullopt},
        {"1e999", "", std::numeric_limits<double>::infinity()},
        {"-1e999", "", -std::numeric_limits<double>::infinity()},
        {"1e-999", "", 0.0},
        {"0.0001e400", "", std::numeric_limits<double>::infinity()},
        {"0.0000000001e-320", "", 0.0},
        {"1e99999999999999999999", "", std::numeric_limits<double>::infinity()},
        {"Infinity", "", std::numeric_limits<double>::infinity()},
        {"\xE2\x88\x9E", "en-US", std::numeric_limits<double>::infinity()},
        {"-\xE2\x88\x9E", "en-US", -std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        auto parsed = Number::TryParseDouble(c.text, NumberStyles::FloatAndThousands, C(c.culture));
        EXPECT_EQ(parsed, c.expected) << "'" << c.text << "' in " << c.culture;
    }
    // NaN never equals itself, so it needs isnan and could not be a row in the table.
    EXPECT_TRUE(std::isnan(*Number::TryParseDouble("nan", NumberStyles::Float, C(""))));
    // Float without thousands refuses the comma that the table's style skips.
    EXPECT_FALSE(Number::TryParseDouble("1,2", NumberStyles::Float, C("en-US")).has_value());
    // Parentheses and a trailing minus mean a negative number only if the style allows them; the
    // table's style refuses both.
    EXPECT_EQ(Number::TryParseDouble("(5)", NumberStyles::Number | NumberStyles::AllowParentheses, C("")), -5.0);
    EXPECT_EQ(Number::TryParseDouble("5-", NumberStyles::Number, C("")), -5.0);
    EXPECT_THROW(Number::ParseDouble("x", NumberStyles::Float, C("")), platform::FormatException);
}

TEST(NumberParseTest, FloatsRoundOnceToFloat) {
    // 16777217 lies halfway between two floats and goes to the even one, 16777216.
    EXPECT_EQ(Number::ParseFloat("16777217", NumberStyles::Float, C("")), 16777216.f);
    EXPECT_EQ(Number::ParseFloat("0.1", NumberStyles::Float, C("")), 0.1f);
    EXPECT_EQ(Number::ParseFloat(Number::ToString(0.3f, "", C("fr-FR")), NumberStyles::Float, C("fr-FR")), 0.3f);
    // 1e39 fits a double but is past the largest float, about 3.4e38, so it becomes infinity.
    EXPECT_EQ(Number::ParseFloat("1e39", NumberStyles::Float, C("")), std::numeric_limits<float>::infinity());
}

TEST(NumberParseTest, Integers) {
    EXPECT_EQ(Number::TryParseInt64("638412345678901234", NumberStyles::Integer, C("")), 638412345678901234);
    EXPECT_EQ(Number::TryParseInt32(" -42 ", NumberStyles::Integer, C("")), -42);
    // One more than the largest 32-bit value, so there is no result and no wrapping.
    EXPECT_FALSE(Number::TryParseInt32("2147483648", NumberStyles::Integer, C("")).has_value());
    EXPECT_FALSE(Number::TryParseInt32("1.5", NumberStyles::Integer, C("")).has_value());
    EXPECT_FALSE(Number::TryParseInt32("1,000", NumberStyles::Integer, C("en-US")).has_value());
    // The same text that Integer refused above is read once the style allows group separators.
    EXPECT_EQ(Number::TryParseInt32("1,000", NumberStyles::Number, C("en-US")), 1000);
    // A fraction is accepted for an integer here because its digits are all zeros.
    EXPECT_EQ(Number::TryParseInt32("3.00", NumberStyles::Number, C("")), 3);
    // A well-formed number that is too large throws overflow_error, while text that is no number
    // throws FormatException. The Try forms return empty for either.
    EXPECT_THROW(Number::ParseInt64("99999999999999999999", NumberStyles::Integer, C("")), std::overflow_error);
    EXPECT_THROW(Number::ParseInt32("abc", NumberStyles::Integer, C("")), platform::FormatException);
}

TEST(NumberParseTest, Booleans) {
    // Spaces around the word and its case are ignored, but only the words true and false count,
    // not 1 or yes.
    EXPECT_EQ(Number::TryParseBool(" true "), true);
    EXPECT_EQ(Number::TryParseBool("FALSE"), false);
    EXPECT_FALSE(Number::TryParseBool("1").has_value());
    EXPECT_FALSE(Number::TryParseBool("yes").has_value());
}

TEST(CultureTest, LookupAndCurrentCulture) {
    // The lookup ignores case and gives back the culture's own spelling of its name.
    EXPECT_EQ(C("EN-us").Name(), "en-US");
    EXPECT_EQ(C("de-DE").TwoLetterISOLanguageName(), "de");
    EXPECT_TRUE(CultureInfo::InvariantCulture().IsInvariant());
    // An unknown name throws and does not fall back to the invariant culture.
    EXPECT_THROW(CultureInfo::GetCultureInfo("xx-YY"), platform::CultureNotFoundException);
    // The current culture outlasts this test, so it is kept here and put back at the end;
    // otherwise later tests would write decimal commas.
    const CultureInfo& before = CultureInfo::CurrentCulture();
    CultureInfo::SetCurrentCulture("fr-FR");
    EXPECT_EQ(Number::ToString(1.5), "1,5");
    CultureInfo::SetCurrentCulture(before);
}

}  // namespace
