/*
 * Holds a mesh reference and swaps in a private copy on demand.
 */
#include "engine/rendering/MeshFilter.h"

#include "engine/FieldVisitor.h"

namespace engine {

void MeshFilter::SetSharedMesh(Mesh* mesh) { m_Mesh = mesh; }

Mesh* MeshFilter::GetMesh() {
    Mesh* shared = m_Mesh.Get();
    if (m_instance && shared == m_instance.get()) return shared;
    if (shared) {
        // Replacing the instance destroys the previous one, so pointers from earlier calls end
        // here.
        m_instance = shared->Clone();
    } else {
        m_instance = std::make_unique<Mesh>();
        m_instance->SetName("Mesh");
    }
    m_Mesh = m_instance.get();
    return m_instance.get();
}

void MeshFilter::Fields(FieldVisitor& v) { v.Field("m_Mesh", m_Mesh); }

}  // namespace engine
