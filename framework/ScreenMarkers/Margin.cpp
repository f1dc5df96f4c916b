/*
 * Converts one margin to pixels according to its type, reading the screen size at each call, so a
 * result kept by the caller does not follow a resize.
 */
#include "framework/ScreenMarkers/Margin.h"

#include "engine/Mathf.h"
#include "engine/rendering/Screen.h"

namespace CustomPackages {

float Margin::GetValue(float _CanvasScale) const {
    const float height = static_cast<float>(engine::Screen::Height());
    const float width = static_cast<float>(engine::Screen::Width());
    // Used by the ratio types alone: 1.5 counts as 1, the full side, and 0.1 of a 1080 pixel
    // height gives 108. Pixel sizes are not limited.
    const float ratio = engine::Mathf::Clamp(m_MarginSize, -1.0f, 1.0f);
    switch (m_MarginType) {
        case MarginType::PIXEL_BASED:
            return m_MarginSize;
        case MarginType::PIXEL_CANVAS_SCALED_BASED:
            return m_MarginSize * _CanvasScale;
        case MarginType::RATIO_HEIGHT_BASED:
            return ratio * height;
        case MarginType::RATIO_WIDTH_BASED:
            return ratio * width;
        case MarginType::RATIO_HEIGHT_AND_WIDTH_BASED: {
            const bool vertical = m_MarginSide == MarginSide::TOP || m_MarginSide == MarginSide::BOTTOM;
            return ratio * (vertical ? height : width);
        }
    }
    return 0.0f;
}

}  // namespace CustomPackages
