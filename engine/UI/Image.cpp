#include "engine/UI/Image.h"

#include "engine/Mathf.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

namespace engine::UI {

void Image::SetFillAmount(float amount) { m_FillAmount = Mathf::Clamp01(amount); }

void Image::SetPixelsPerUnitMultiplier(float value) { m_PixelsPerUnitMultiplier = Mathf::Max(0.01f, value); }

float Image::PixelsPerUnit() const {
    float spritePpu = GetSprite() ? GetSprite()->PixelsPerUnit() : 100.0f;
    Canvas* canvas = GetCanvas();
    float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
    if (reference <= 0.0f) reference = 100.0f;
    return spritePpu / reference * m_PixelsPerUnitMultiplier;
}

void Image::SetNativeSize() {
    Sprite* sprite = GetSprite();
    if (!sprite) return;
    float ppu = PixelsPerUnit();
    if (ppu <= 0.0f) return;
    RectTransform* rt = GetRectTransform();
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(sprite->GetRect().Size() / ppu);
}

}  // namespace engine::UI
