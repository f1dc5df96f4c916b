#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "engine/Vector4.h"

namespace engine {

// A picture referenced by name: an area of a texture with its pivot, its pixels per world
// unit and the border a sliced image keeps unstretched. Nothing is drawn headless; the UI
// and the renderer records keep the sprite they were given.
class Sprite : public Object {
public:
    Sprite() = default;
    explicit Sprite(std::string name, const Rect& rect = Rect(0.0f, 0.0f, 100.0f, 100.0f),
                    float pixelsPerUnit = 100.0f, const Vector4& border = Vector4::Zero())
        : m_Rect(rect), m_PixelsPerUnit(pixelsPerUnit), m_Border(border) {
        SetName(std::move(name));
    }

    const Rect& GetRect() const { return m_Rect; }
    // Normalised pivot inside the rect.
    const Vector2& Pivot() const { return m_Pivot; }
    float PixelsPerUnit() const { return m_PixelsPerUnit; }
    // Left, bottom, right, top, in pixels.
    const Vector4& Border() const { return m_Border; }
    bool HasBorder() const { return m_Border.SqrMagnitude() > 0.0f; }

    Rect m_Rect{0.0f, 0.0f, 100.0f, 100.0f};
    Vector2 m_Pivot{0.5f, 0.5f};
    float m_PixelsPerUnit = 100.0f;
    Vector4 m_Border;
};

}  // namespace engine
