/*
 * Covers the frame time overlay: its text format, the smoothing done on each engine step, and the
 * label that OnGUI lays out for a given screen size. The tests call OnGUI themselves and read the
 * outcome from LastLabel().
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/JsonUtility.h"
#include "framework/CustomPackages/FPSDisplayer.h"
#include "support/engine/EngineFixture.h"

namespace {
class FPSDisplayerTest : public enginetest::EngineTest {};
}  // namespace

TEST(FPSDisplayerText, FormatsMillisecondsAndFramesPerSecond) {
    const std::pair<float, const char*> cases[] = {
        {0.02f, "20.0 ms (50 fps)"},   {1.0f / 60, "16.7 ms (60 fps)"}, {0.1f, "100.0 ms (10 fps)"},
        {0.0333f, "33.3 ms (30 fps)"}, {0.5f, "500.0 ms (2 fps)"},     {0.0f, "0.0 ms (Infinity fps)"},
    };
    for (const auto& [dt, text] : cases) EXPECT_EQ(FPSDisplayer::FormatText(dt), text) << dt;
}

TEST_F(FPSDisplayerTest, SteadyFiftyFramesPerSecondSettlesOnTwentyMilliseconds) {
    auto* overlay = engine::GameObject::Create("Overlay")->AddComponent<FPSDisplayer>();
    Rt().Step(0.02);
    // First frame: a tenth of the way from 0.
    EXPECT_NEAR(overlay->m_DeltaTime, 0.002f, 1e-6f);
    // Each step closes a tenth of the remaining gap, so after 301 steps the error is 0.02 times
    // 0.9 to the power 301, far below the tolerance.
    for (int i = 0; i < 300; ++i) Rt().Step(0.02);
    EXPECT_NEAR(overlay->m_DeltaTime, 0.02f, 1e-6f);
    overlay->OnGUI(1920, 1080);
    const auto& label = overlay->LastLabel();
    EXPECT_EQ(label.text, "20.0 ms (50 fps)");
    // The layout follows the screen: x is -2% of the width (1920 gives -38.4), y half the height,
    // and the label is 2% of the height tall.
    EXPECT_FLOAT_EQ(label.rect.x, -38.4f);
    EXPECT_FLOAT_EQ(label.rect.y, 540);
    EXPECT_FLOAT_EQ(label.rect.width, 1920);
    EXPECT_FLOAT_EQ(label.rect.height, 21.6f);
    EXPECT_EQ(label.style.fontSize, 21);  // 2 x 1080 / 100 in integers
    EXPECT_EQ(label.style.alignment, FPSDisplayer::TextAnchor::LowerRight);
    EXPECT_EQ(label.style.textColor, engine::Color(1, 1, 1, 1));

    // Designer settings: the anchor by name, the colour as components.
    engine::JsonUtility::FromJsonOverwrite(R"({"textAnchor": "UpperLeft", "color": [1, 0, 0, 1]})", *overlay);
    EXPECT_EQ(overlay->textAnchor, FPSDisplayer::TextAnchor::UpperLeft);
    // A height of 49 is the largest that gives font size 0: 2 x 49 / 100 is 98 / 100, cut to 0 in
    // integers.
    overlay->OnGUI(800, 49);
    EXPECT_EQ(overlay->LastLabel().style.fontSize, 0);
    EXPECT_EQ(overlay->LastLabel().style.alignment, FPSDisplayer::TextAnchor::UpperLeft);
    EXPECT_EQ(overlay->LastLabel().style.textColor, engine::Color(1, 0, 0, 1));
}

TEST_F(FPSDisplayerTest, ADisabledOverlayStopsSmoothing) {
    auto* overlay = engine::GameObject::Create("Overlay")->AddComponent<FPSDisplayer>();
    for (int i = 0; i < 10; ++i) Rt().Step(0.05);
    const float held = overlay->m_DeltaTime;
    overlay->SetEnabled(false);
    // A long frame makes leftover smoothing obvious: the held value is about 0.033, and one more
    // update would lift it to about 0.079.
    Rt().Step(0.5);
    EXPECT_EQ(overlay->m_DeltaTime, held);
}
