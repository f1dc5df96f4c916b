/*
 * Adds a sprite reference, a tint and two flip flags to Renderer, and replaces the default unit
 * cube with a box taken from the sprite.
 */
#pragma once

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/rendering/Renderer.h"

namespace engine {

// Draws a sprite in the world, tinted by a colour.
class SpriteRenderer final : public Renderer {
public:
    Sprite* GetSprite() const { return m_Sprite.Get(); }
    // The world bounds follow without further calls, because GetBounds asks LocalBounds each time
    // and notices a different box.
    void SetSprite(Sprite* sprite) { m_Sprite = sprite; }
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    bool FlipX() const { return m_FlipX; }
    void SetFlipX(bool flip) { m_FlipX = flip; }
    bool FlipY() const { return m_FlipY; }
    void SetFlipY(bool flip) { m_FlipY = flip; }

    void Fields(FieldVisitor& v) override;

protected:
    Bounds LocalBounds() const override;

private:
    Ref<Sprite> m_Sprite;
    Color m_Color = Color::White();
    bool m_FlipX = false;
    bool m_FlipY = false;
};

}  // namespace engine
