/*
 * Holds the settings of a drawn sprite and works out how many sprite pixels go to one UI unit.
 */
#include "engine/UI/Image.h"

#include "engine/Mathf.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/Canvas.h"

namespace engine::UI {

void Image::SetFillAmount(float amount) { m_FillAmount = Mathf::Clamp01(amount); }

void Image::SetPixelsPerUnitMultiplier(float value) { m_PixelsPerUnitMultiplier = Mathf::Max(0.01f, value); }

// With a canvas reference of 50 and a multiplier of 2 this gives 100 / 50 * 2 = 4. No canvas, or a
// reference of zero or less, counts as 100, so the division is defined and the multiplier alone
// decides.
float Image::PixelsPerUnit() const {
    const float spritePpu = 100.0f;
    Canvas* canvas = GetCanvas();
    float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
    if (reference <= 0.0f) reference = 100.0f;
    return spritePpu / reference * m_PixelsPerUnitMultiplier;
}

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("m_Sprite", m_Sprite);
    v.Field("m_Type", m_Type);
    v.Field("m_FillMethod", m_FillMethod);
    v.Field("m_FillAmount", m_FillAmount);
    v.Field("m_FillOrigin", m_FillOrigin);
    v.Field("m_FillClockwise", m_FillClockwise);
    v.Field("m_FillCenter", m_FillCenter);
    v.Field("m_PreserveAspect", m_PreserveAspect);
    v.Field("m_PixelsPerUnitMultiplier", m_PixelsPerUnitMultiplier);
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::Image)
