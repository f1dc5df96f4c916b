/*
 * Keeps at most one placed piece per surface: Refresh removes the old piece before adding one at
 * the transform's current pose. Nothing here watches for later moves, so a moved surface needs
 * another Refresh.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/FieldVisitor.h"
#include "engine/Transform.h"

namespace engine {

void NavMeshSurface::OnEnable() { Refresh(); }

void NavMeshSurface::OnDisable() { m_instance.Remove(); }

void NavMeshSurface::SetData(NavMeshData* data) {
    m_NavMeshData = data;
    if (IsActiveAndEnabled()) Refresh();
}

void NavMeshSurface::Refresh() {
    m_instance.Remove();
    if (!IsActiveAndEnabled() || !m_NavMeshData) return;
    const Transform* t = GetTransform();
    m_instance = NavMesh::AddNavMeshData(m_NavMeshData.Get(), t->Position(), t->Rotation());
}

void NavMeshSurface::Fields(FieldVisitor& v) { v.Field("m_NavMeshData", m_NavMeshData); }

}  // namespace engine
