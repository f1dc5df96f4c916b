/*
 * Stores blend-shape weights in a list that grows on demand, and picks the local box from which
 * the base class computes the world bounds.
 */
#include "engine/rendering/SkinnedMeshRenderer.h"

#include "engine/Debug.h"
#include "engine/FieldVisitor.h"

namespace engine {

float SkinnedMeshRenderer::GetBlendShapeWeight(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_BlendShapeWeights.size()) return 0.0f;
    return m_BlendShapeWeights[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int32_t index, float weight) {
    if (index < 0 || index > 1023) {
        Debug::LogError("Blend shape index " + std::to_string(index) + " of '" + Name() + "' is out of range");
        return;
    }
    // Growing fills the gap with zeros: setting index 3 on an empty list makes four weights, the
    // first three 0.
    if (static_cast<size_t>(index) >= m_BlendShapeWeights.size()) m_BlendShapeWeights.resize(static_cast<size_t>(index) + 1);
    m_BlendShapeWeights[static_cast<size_t>(index)] = weight;
}

Bounds SkinnedMeshRenderer::LocalBounds() const {
    // Zero extents mean that no box was set. The mesh's box comes next, and the base's unit cube
    // serves when the mesh is missing or has no vertices.
    if (m_LocalBounds.extents.SqrMagnitude() > 0.0f) return m_LocalBounds;
    if (Mesh* mesh = m_Mesh.Get(); mesh && mesh->VertexCount() > 0) return mesh->GetBounds();
    return Renderer::LocalBounds();
}

void SkinnedMeshRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Field("m_Mesh", m_Mesh);
    v.Field("m_LocalBoundsCenter", m_LocalBounds.center);
    v.Field("m_LocalBoundsExtents", m_LocalBounds.extents);
    v.Field("m_BlendShapeWeights", m_BlendShapeWeights);
}

}  // namespace engine
