/*
 * Computes a sprite's flat local box from its size and pivot, and passes its fields to the visitor
 * after the base's.
 */
#include "engine/rendering/SpriteRenderer.h"

#include "engine/FieldVisitor.h"

namespace engine {

Bounds SpriteRenderer::LocalBounds() const {
    const Sprite* s = m_Sprite.Get();
    if (!s) return Bounds(Vector3::Zero(), Vector3::Zero());
    Vector2 size = s->Size();
    // The pivot sits at the local origin: size 2 x 4 with pivot (0.5, 0) puts the centre at (0,
    // 2).
    Vector3 center((0.5f - s->m_Pivot.x) * size.x, (0.5f - s->m_Pivot.y) * size.y, 0.0f);
    return Bounds(center, Vector3(size.x, size.y, 0.0f));
}

void SpriteRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Field("m_Sprite", m_Sprite);
    v.Field("m_Color", m_Color);
    v.Field("m_FlipX", m_FlipX);
    v.Field("m_FlipY", m_FlipY);
}

}  // namespace engine
