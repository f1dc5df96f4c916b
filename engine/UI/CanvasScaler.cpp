/*
 * Computes how many pixels one UI unit spans, either as a fixed factor or by comparing the screen
 * with a reference resolution. Canvas::ScaleFactor asks for it with the current screen size while
 * the scaler is active and enabled.
 */
#include "engine/UI/CanvasScaler.h"

#include <cmath>

#include "engine/Mathf.h"
#include "engine/TypeRegistration.h"

namespace engine::UI {

float CanvasScaler::ComputeScaleFactor(int32_t screenWidth, int32_t screenHeight) const {
    if (m_UiScaleMode == ScaleMode::ConstantPixelSize) return m_ScaleFactor;
    return MatchScale(m_ReferenceResolution, m_ScreenMatchMode, m_MatchWidthOrHeight, screenWidth, screenHeight);
}

float CanvasScaler::MatchScale(const Vector2& referenceResolution, ScreenMatchMode mode, float matchWidthOrHeight,
                               int32_t screenWidth, int32_t screenHeight) {
    // Keeps the divisions below away from zero and negative sizes.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float rw = static_cast<float>(screenWidth) / referenceResolution.x;
    const float rh = static_cast<float>(screenHeight) / referenceResolution.y;
    switch (mode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending the logarithms treats doubling and halving as equal and opposite. Ratios 2
            // and 0.5 at a match of 0.5 give logs 1 and -1, blended 0, factor 1; a plain average
            // would give 1.25.
            float logWidth = std::log2(rw);
            float logHeight = std::log2(rh);
            float blended = Mathf::Lerp(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight));
            return std::pow(2.0f, blended);
        }
        // With ratios 2 and 1.5, Expand takes 1.5 so the whole reference area fits, while Shrink
        // takes 2 so the canvas never exceeds it.
        case ScreenMatchMode::Expand: return Mathf::Min(rw, rh);
        case ScreenMatchMode::Shrink: return Mathf::Max(rw, rh);
    }
    return 1.0f;
}

void CanvasScaler::Fields(FieldVisitor& v) {
    v.Field("m_UiScaleMode", m_UiScaleMode);
    v.Field("m_ScaleFactor", m_ScaleFactor);
    v.Field("m_ReferenceResolution", m_ReferenceResolution);
    v.Field("m_ScreenMatchMode", m_ScreenMatchMode);
    v.Field("m_MatchWidthOrHeight", m_MatchWidthOrHeight);
    v.Field("m_ReferencePixelsPerUnit", m_ReferencePixelsPerUnit);
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::CanvasScaler)
