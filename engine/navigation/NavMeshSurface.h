#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

// Places a piece of walkable area (a NavMeshData asset) at this object's position and
// rotation while enabled and active. A level template carries one for its ground.
class NavMeshSurface final : public Behaviour {
public:
    NavMeshData* Data() const { return m_NavMeshData.Get(); }
    // Replaces the area (placed again at once when enabled).
    void SetData(NavMeshData* data);
    // Places the area again at the object's current position and rotation.
    void Refresh();
    bool IsPlaced() const { return m_instance.Valid(); }

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<NavMeshData> m_NavMeshData;
    NavMeshDataInstance m_instance;
};

}  // namespace engine
