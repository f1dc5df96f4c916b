/*
 * Checks colour conversion between floats and bytes, interpolation, HSV and the parsing and
 * printing of HTML colours. The expected numbers pin down the rounding, which differs between
 * converting a colour and interpolating bytes.
 */
#include <gtest/gtest.h>

#include "engine/Color.h"
#include "engine/Color32.h"
#include "engine/ColorUtility.h"

using engine::Color;
using engine::Color32;
using engine::ColorUtility;

TEST(Color, Color32ConversionClampsAndRoundsHalfToEven) {
    EXPECT_EQ(Color32(Color(0.5f, 0.0f, 1.0f, 1.0f)), Color32(128, 0, 255, 255));  // 127.5 -> 128 (even)
    // Out-of-range channels are clamped before scaling, and 0.1 * 255 = 25.5 becomes 26.
    EXPECT_EQ(Color32(Color(2.0f, -1.0f, 0.1f, 0.0f)), Color32(255, 0, 26, 0));
    Color back = Color32(255, 0, 51, 255);
    EXPECT_TRUE(back == Color(1.0f, 0.0f, 0.2f, 1.0f));
    // Byte interpolation drops the fraction: halfway from 0 to 255 is 127.5 and gives 127, where
    // the conversion above gives 128.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 100, 0, 255), 0.5f), Color32(100, 50, 0, 127));
}

TEST(Color, LerpHsvAndGrayscale) {
    EXPECT_TRUE(Color::Lerp(Color::Black(), Color::White(), 0.25f) == Color(0.25f, 0.25f, 0.25f, 1.0f));
    EXPECT_TRUE(Color::Lerp(Color::Black(), Color::White(), 4.0f) == Color::White());
    float h, s, v;
    Color::RGBToHSV(Color(0.0f, 0.5f, 1.0f), h, s, v);
    // Blue is the largest channel, so the hue is 60 * (4 + (0 - 0.5) / 1) = 210 degrees, stored as
    // a fraction of a full turn.
    EXPECT_NEAR(h, 210.0f / 360.0f, 1e-5f);
    EXPECT_NEAR(s, 1.0f, 1e-6f);
    EXPECT_NEAR(v, 1.0f, 1e-6f);
    EXPECT_TRUE(Color::HSVToRGB(h, s, v) == Color(0.0f, 0.5f, 1.0f));
    EXPECT_NEAR(Color::White().Grayscale(), 1.0f, 1e-6f);
}

TEST(ColorUtility, ParsesHtmlColoursAndRejectsTheRest) {
    struct Case {
        const char* text;
        bool ok;
        Color32 expected;
    };
    // In the short forms each digit is doubled, so the 8 in #F80 means 0x88 = 136. Names match
    // whatever their case, and hex digits need the leading #.
    const Case cases[] = {
        {"#FF8000", true, {255, 128, 0, 255}},   {"#ff800080", true, {255, 128, 0, 128}},
        {"#F80", true, {255, 136, 0, 255}},      {"#F808", true, {255, 136, 0, 136}},
        {"red", true, {255, 0, 0, 255}},         {"White", true, {255, 255, 255, 255}},
        {"#12345", false, {}},                   {"#GG0000", false, {}},
        {"FF0000", false, {}},                   {"", false, {}},
        {"#", false, {}},                        {"notacolour", false, {}},
    };
    for (const auto& c : cases) {
        Color color(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, color), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(Color32(color), c.expected) << c.text;
        } else {
            // A failed parse must leave the caller's colour as it was.
            EXPECT_TRUE(color == Color(0.1f, 0.2f, 0.3f, 0.4f)) << c.text;
        }
    }
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color32(255, 128, 0, 16)), "FF800010");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color32(1, 2, 171, 16)), "0102AB");
}
