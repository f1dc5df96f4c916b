#pragma once

#include <cstdint>

#include "engine/DataAsset.h"
#include "engine/EnumNames.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/Vector2.h"

namespace engine::UI::Doc {

// How a UI document's panel maps to the screen: its scale (screen pixels per panel unit)
// and its place among the overlays.
class PanelSettings : public DataAsset {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    float ScaleFor(int32_t screenWidth, int32_t screenHeight) const {
        float scale = m_Scale;
        if (m_ScaleMode == ScaleMode::ScaleWithScreenSize)
            scale *= CanvasScaler::MatchScale(m_ReferenceResolution, m_ScreenMatchMode, m_Match, screenWidth, screenHeight);
        return scale > 0.0001f ? scale : 0.0001f;
    }

    ScaleMode m_ScaleMode = ScaleMode::ConstantPixelSize;
    float m_Scale = 1.0f;
    Vector2 m_ReferenceResolution{1200.0f, 800.0f};
    CanvasScaler::ScreenMatchMode m_ScreenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    float m_Match = 0.0f;
    // Higher is on top, among canvases' overlay sorting orders too.
    int32_t m_SortingOrder = 0;

    void Fields(FieldVisitor& v) override;
};
OUTPOST_ENUM_NAMES(PanelSettings::ScaleMode, ConstantPixelSize, ScaleWithScreenSize)

}  // namespace engine::UI::Doc
