#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/EnumNames.h"
#include "engine/FieldVisitor.h"
#include "engine/Vector2.h"

namespace engine::UI {

// Sets the scale factor of the screen-space root canvas on its object.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode {
        MatchWidthOrHeight,  // blend of the width and height ratios (in log space) by m_MatchWidthOrHeight
        Expand,              // the smaller ratio: the whole reference area stays visible
        Shrink,              // the larger ratio: the reference area fills the screen
    };

    // Constant pixel size: m_ScaleFactor. Scale with screen size: the screen's size against
    // the reference resolution, by the match mode.
    float ComputeScaleFactor(int32_t screenWidth, int32_t screenHeight) const;
    // The scale that fits a reference resolution to a screen by a match mode (shared with
    // UI document panels).
    static float MatchScale(const Vector2& referenceResolution, ScreenMatchMode mode, float matchWidthOrHeight,
                            int32_t screenWidth, int32_t screenHeight);

    void Fields(FieldVisitor& v) override;

    ScaleMode m_UiScaleMode = ScaleMode::ConstantPixelSize;
    float m_ScaleFactor = 1.0f;
    Vector2 m_ReferenceResolution{800.0f, 600.0f};
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_MatchWidthOrHeight = 0.0f;  // 0: width, 1: height
    float m_ReferencePixelsPerUnit = 100.0f;
};
OUTPOST_ENUM_NAMES(CanvasScaler::ScaleMode, ConstantPixelSize, ScaleWithScreenSize)
OUTPOST_ENUM_NAMES(CanvasScaler::ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

}  // namespace engine::UI
