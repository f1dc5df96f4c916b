#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "framework/Waypoints/Node.h"

namespace CustomPackages {

// A link between two nodes, usable in both directions. At creation it registers itself with
// both nodes. Its measure is taken once, at the first query, and kept: nodes must not move
// once a path over them has been measured (positions along the link follow the nodes, the
// length does not).
class Link : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<Node> m_FromNode;
    engine::Ref<Node> m_ToNode;

    bool m_HasCache = false;
    float m_Length = 0.0f;

    // The point at a curve parameter (0 at the from-node, 1 at the to-node).
    virtual engine::Vector3 GetPositionByTime(float _Time) = 0;
    // The point at a distance from the from-node along the link.
    virtual engine::Vector3 GetPositionByDistance(float _Distance) = 0;
    virtual float GetLength() = 0;
    // Measures the link (and sets m_HasCache).
    virtual void ComputeCache() = 0;

    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_FromNode", m_FromNode);
        _Visitor.Field("m_ToNode", m_ToNode);
    }

protected:
    void EnsureCache() {
        if (!m_HasCache) ComputeCache();
    }
    engine::Vector3 FromPosition() const;
    engine::Vector3 ToPosition() const;
};

}  // namespace CustomPackages
