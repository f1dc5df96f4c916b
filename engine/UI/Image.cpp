#include "engine/UI/Image.h"

#include "engine/Mathf.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/Canvas.h"

namespace engine::UI {

void Image::SetFillAmount(float amount) { m_FillAmount = Mathf::Clamp01(amount); }

void Image::SetPixelsPerUnitMultiplier(float value) { m_PixelsPerUnitMultiplier = Mathf::Max(0.01f, value); }

float Image::PixelsPerUnit() const {
    const float spritePpu = 100.0f;
    Canvas* canvas = GetCanvas();
    float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
    if (reference <= 0.0f) reference = 100.0f;
    return spritePpu / reference * m_PixelsPerUnitMultiplier;
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::Image)
