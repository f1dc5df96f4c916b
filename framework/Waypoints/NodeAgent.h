#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Quaternion.h"
#include "framework/Waypoints/NodePath.h"

namespace CustomPackages {

// Walks its path at a constant speed from distance 0, turning smoothly toward its
// direction of travel. A path that cannot be walked leaves the object where it is.
class NodeAgent : public engine::Behaviour {
public:
    // Designer-set.
    NodePath m_NodePath;
    float m_Speed = 1.0f;         // units per second
    float m_RotLerpFactor = 5.0f;  // share of the turn made per second
    bool m_IsPaused = false;

    float m_Distance = 0.0f;  // travelled so far; grows without bound
    bool m_HasRotation = false;
    engine::Quaternion m_Rotation = engine::Quaternion::Identity();

    // The path's node event: jumps to the node's distance (superseded by the move of the
    // frame in which it is raised).
    void OnNodeReached(int32_t _NodeIndex, Node* _Node, float _NewDistance);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_NodePath", m_NodePath);
        _Visitor.Field("m_Speed", m_Speed);
        _Visitor.Field("m_RotLerpFactor", m_RotLerpFactor);
        _Visitor.Field("m_IsPaused", m_IsPaused);
    }

private:
    engine::Subscription m_NodeReachedSubscription;
};

}  // namespace CustomPackages
