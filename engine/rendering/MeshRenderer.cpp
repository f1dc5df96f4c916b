/*
 * Supplies the filter's mesh bounds, caching the filter between calls.
 */
#include "engine/rendering/MeshRenderer.h"

#include "engine/rendering/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::LocalBounds() const {
    MeshFilter* filter = m_filter.Get();
    if (!filter) {
        filter = GetComponent<MeshFilter>();
        m_filter = filter;
    }
    if (filter)
        if (Mesh* mesh = filter->SharedMesh(); mesh && mesh->VertexCount() > 0) return mesh->GetBounds();
    // Reached without a filter, without a mesh, or with no vertices.
    return Renderer::LocalBounds();
}

}  // namespace engine
