#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CircleManager;

// One zone of the living area on the ground plane: a centre (the world position of its
// transform, copied at each Refresh) and a radius. Its owner (a bubble spot, the astronaut,
// a worker) calls Init once and Refresh whenever it moves or grows. A circle takes part in
// the union, the point tests and the revivals only once it has been placed by a Refresh.
class Circle : public engine::Behaviour {
public:
    float m_Radius = 0.0f;
    engine::Vector3 m_Position;
    engine::Ref<CircleManager> m_CircleManager;
    bool m_IsPlayer = false;
    bool m_IsPassive = false;
    bool m_IsActive = false;
    bool m_IsDirty = false;

    // Registers with the scene's CircleManager: the astronaut's circle as its player circle,
    // any other in its list. The manager is not marked dirty; call Refresh next.
    void Init(bool _IsPlayer, bool _IsPassive);
    // Takes the transform's world position and the radius, and marks this circle and the
    // manager dirty.
    void Refresh(float _Radius);
    // Switches the circle in or out of the union (the manager is marked dirty).
    void SetActive(bool _IsActive);

    bool IsDirty() const { return m_IsDirty; }
    void ResetDirty() { m_IsDirty = false; }
    bool IsPassive() const { return m_IsPassive; }
    bool IsActive() const { return m_IsActive; }
    bool IsPlayer() const { return m_IsPlayer; }
    // Refreshed at least once since Init: its centre and radius are its own.
    bool IsPlaced() const { return m_IsPlaced; }

    void Fields(engine::FieldVisitor& _Visitor) override;
    void OnDestroy() override;

private:
    void MarkManager();
    bool m_IsPlaced = false;
};
