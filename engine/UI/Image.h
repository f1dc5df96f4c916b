#pragma once

#include <cstdint>

#include "engine/EnumNames.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI/Graphic.h"

namespace engine::UI {

// A sprite (or a plain colour when it has none) over the rectangle: stretched (simple),
// nine-sliced along the sprite's border, tiled, or filled to a fraction along a method.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins, by method: horizontal Left/Right; vertical Bottom/Top; radial 90 a
    // corner (BottomLeft, TopLeft, TopRight, BottomRight); radial 180 and 360 an edge or
    // corner index as written by the designer.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };

    Sprite* GetSprite() const { return m_Sprite.Get(); }
    void SetSprite(Sprite* sprite) { m_Sprite = sprite; }
    Type GetType() const { return m_Type; }
    void SetType(Type type) { m_Type = type; }
    FillMethod GetFillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod method) { m_FillMethod = method; }
    float FillAmount() const { return m_FillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    int32_t FillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int32_t origin) { m_FillOrigin = origin; }
    bool FillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool value) { m_FillClockwise = value; }
    bool FillCenter() const { return m_FillCenter; }
    void SetFillCenter(bool value) { m_FillCenter = value; }
    bool PreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool value) { m_PreserveAspect = value; }
    float PixelsPerUnitMultiplier() const { return m_PixelsPerUnitMultiplier; }
    // At least 0.01.
    void SetPixelsPerUnitMultiplier(float value);
    // Sprite pixels per UI unit: the canvas's reference pixels per unit (sprites are
    // records, at 100 pixels per unit) over the reference, times the multiplier.
    float PixelsPerUnit() const;

    void Fields(FieldVisitor& v) override;

    Ref<Sprite> m_Sprite;
    Type m_Type = Type::Simple;
    FillMethod m_FillMethod = FillMethod::Radial360;
    float m_FillAmount = 1.0f;
    int32_t m_FillOrigin = 0;
    bool m_FillClockwise = true;
    bool m_FillCenter = true;
    bool m_PreserveAspect = false;
    float m_PixelsPerUnitMultiplier = 1.0f;
};
OUTPOST_ENUM_NAMES(Image::Type, Simple, Sliced, Tiled, Filled)
OUTPOST_ENUM_NAMES(Image::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

}  // namespace engine::UI
