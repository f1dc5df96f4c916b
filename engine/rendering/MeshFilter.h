#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rendering/Mesh.h"

namespace engine {

// The mesh a MeshRenderer on the same object draws.
class MeshFilter final : public Component {
public:
    Mesh* SharedMesh() const { return m_Mesh.Get(); }
    void SetSharedMesh(Mesh* mesh);
    // This filter's own mesh, to change freely: a copy of the shared one made on first use
    // (an empty mesh when there is none). It lives as long as the filter.
    Mesh* GetMesh();
    // Uses `mesh` as this filter's mesh (it is not copied; the caller keeps it alive).
    void SetMesh(Mesh* mesh) { SetSharedMesh(mesh); }

    void Fields(FieldVisitor& v) override;

private:
    Ref<Mesh> m_Mesh;
    std::unique_ptr<Mesh> m_instance;
};

}  // namespace engine
