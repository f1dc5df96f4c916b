/*
 * Smooths the frame time in Update and turns it into a label in OnGUI, which rebuilds style,
 * rectangle and text on each call so that changed fields or screen sizes show at once.
 */
#include "framework/CustomPackages/FPSDisplayer.h"

#include <cmath>
#include <cstdio>

#include "engine/Time.h"
#include "engine/TypeRegistration.h"

namespace {

// A fixed-point text of `value`, rounding half away from zero.
std::string Fixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const double scale = std::pow(10.0, decimals);
    // Rounded before printing because printf may take ties to even: 2.5 with no decimals becomes 3
    // here, not 2.
    const double rounded = std::round(value * scale) / scale;
    char buffer[64];
    // Replaces negative zero, which would print as "-0".
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded == 0 ? 0.0 : rounded);
    return buffer;
}

}  // namespace

void FPSDisplayer::Awake() { m_Style = TextStyle{}; }

// Moves a tenth of the way to the newest frame time: from 0, a 0.02 s frame gives 0.002.
void FPSDisplayer::Update() { m_DeltaTime += (engine::Time::DeltaTime() - m_DeltaTime) * 0.1f; }

std::string FPSDisplayer::FormatText(float deltaTime) {
    const double msec = static_cast<double>(deltaTime) * 1000.0;
    // A zero frame time divides to infinity, which Fixed prints as a word.
    const double fps = 1.0 / static_cast<double>(deltaTime);
    return Fixed(msec, 1) + " ms (" + Fixed(fps, 0) + " fps)";
}

void FPSDisplayer::OnGUI(int32_t screenWidth, int32_t screenHeight) {
    const auto w = static_cast<float>(screenWidth);
    const auto h = static_cast<float>(screenHeight);
    m_Style.alignment = textAnchor;
    // Two percent of the height in whole pixels: 1080 gives 21.
    m_Style.fontSize = screenHeight * 2 / 100;
    m_Style.textColor = color;
    m_LastLabel.rect = engine::Rect(-0.02f * w, h / 2, w, 0.02f * h);
    m_LastLabel.text = FormatText(m_DeltaTime);
    m_LastLabel.style = m_Style;
}

OUTPOST_REGISTER_COMPONENT(FPSDisplayer)
