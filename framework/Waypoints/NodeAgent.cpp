/*
 * Moves its object along a node path at constant speed. Update advances m_Distance, asks the path
 * for the new position and turns toward the path's rotation, while the node-reached event can
 * reset the distance and place the object at once.
 */
#include "framework/Waypoints/NodeAgent.h"

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"

namespace CustomPackages {

void NodeAgent::Start() {
    m_Distance = 0.0f;
    m_HasRotation = false;
    m_Rotation = engine::Quaternion::Identity();
    m_NodeReachedSubscription = m_NodePath.onNodeReached.Subscribe(
        [this](int32_t _Index, Node* _Node, float _NewDistance) { OnNodeReached(_Index, _Node, _NewDistance); });
}

// The callback captures this, so it must not outlive the agent.
void NodeAgent::OnDestroy() { m_NodeReachedSubscription.Unsubscribe(); }

void NodeAgent::OnNodeReached(int32_t _NodeIndex, Node* _Node, float _NewDistance) {
    (void)_NodeIndex;
    (void)_Node;
    m_Distance = _NewDistance;
    GetTransform()->SetPosition(m_NodePath.GetPosByDistance(m_Distance));
}

void NodeAgent::Update() {
    // The distance is left untouched while paused, so walking resumes from the same place.
    if (m_IsPaused || !m_NodePath.CanBeWalked()) return;
    const float dt = engine::Time::DeltaTime();
    const float next = m_Distance + m_Speed * dt;
    engine::Transform* transform = GetTransform();
    transform->SetPosition(m_NodePath.MoveByDistance(m_Distance, next, m_Rotation));
    // The first step snaps to the rotation; later ones blend toward it.
    if (m_HasRotation) {
        // With dt 0.02 and a factor of 5 this turns a tenth of the way; the cap keeps a long frame
        // from overshooting.
        transform->SetRotation(engine::Quaternion::Lerp(transform->Rotation(), m_Rotation,
                                                        engine::Mathf::Min(dt * m_RotLerpFactor, 1.0f)));
    } else {
        transform->SetRotation(m_Rotation);
        m_HasRotation = true;
    }
    m_Distance = next;
}

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::NodeAgent)
