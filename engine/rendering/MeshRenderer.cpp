#include "engine/rendering/MeshRenderer.h"

#include "engine/rendering/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::LocalBounds() const {
    if (auto* filter = GetComponent<MeshFilter>())
        if (Mesh* mesh = filter->SharedMesh(); mesh && mesh->VertexCount() > 0) return mesh->GetBounds();
    return Renderer::LocalBounds();
}

}  // namespace engine
