#pragma once

#include <cstdint>

#include "engine/EnumNames.h"
#include "engine/FieldVisitor.h"

namespace CustomPackages {

// One margin that shrinks the screen to the area in which off-screen markers stay. Several
// margins of one side add up.
struct Margin {
    enum class MarginSide : int32_t { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3 };
    enum class MarginType : int32_t {
        PIXEL_BASED = 0,                   // m_MarginSize pixels
        PIXEL_CANVAS_SCALED_BASED = 1,     // m_MarginSize canvas units, times the canvas's scale
        RATIO_HEIGHT_BASED = 2,            // a fraction (-1 to 1) of the screen height
        RATIO_WIDTH_BASED = 3,             // a fraction (-1 to 1) of the screen width
        RATIO_HEIGHT_AND_WIDTH_BASED = 4,  // of the height for TOP and BOTTOM, of the width for LEFT and RIGHT
    };

    MarginSide m_MarginSide = MarginSide::LEFT;
    MarginType m_MarginType = MarginType::PIXEL_BASED;
    float m_MarginSize = 0.0f;

    // The margin in pixels on the current screen; _CanvasScale is the canvas object's x scale.
    float GetValue(float _CanvasScale) const;

    void Fields(engine::FieldVisitor& _Visitor) {
        _Visitor.Field("m_MarginSide", m_MarginSide);
        _Visitor.Field("m_MarginType", m_MarginType);
        _Visitor.Field("m_MarginSize", m_MarginSize);
    }
};

OUTPOST_ENUM_NAMES(Margin::MarginSide, LEFT, TOP, RIGHT, BOTTOM)
OUTPOST_ENUM_NAMES(Margin::MarginType, PIXEL_BASED, PIXEL_CANVAS_SCALED_BASED, RATIO_HEIGHT_BASED, RATIO_WIDTH_BASED,
                   RATIO_HEIGHT_AND_WIDTH_BASED)

}  // namespace CustomPackages
