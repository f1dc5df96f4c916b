#pragma once

#include <cstdint>
#include <vector>

#include "engine/EnumNames.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "framework/Waypoints/Node.h"
#include "framework/Waypoints/NodeLink.h"

namespace CustomPackages {

// A route through linked nodes, walked by distance. It measures itself at its first query
// and keeps that measure. Distances wrap around the total length, so a walker's distance
// may grow without bound.
//
// Consecutive nodes (and, in LOOP mode, the last and the first) must be linked, and the
// route must have some length: otherwise the path cannot be walked. It says so once in the
// log, and its queries answer the first node's position (the origin without nodes) and move
// nothing.
class NodePath {
public:
    enum class MovingMode : int32_t {
        TELEPORT = 0,   // open path: at its end the walker jumps back to the start
        PING_PONG = 1,  // there and back
        LOOP = 2,       // the last node links back to the first
    };
    // (index of the node in m_Path, the node, the distance at which it lies on the path).
    using OnNodeReached = engine::Event<int32_t, Node*, float>;

    NodePath() = default;
    // A copy takes the route, the mode and the measure; its event keeps its own listeners
    // (none for a new path).
    NodePath(const NodePath& _Other) { CopyRoute(_Other); }
    NodePath& operator=(const NodePath& _Other) {
        if (this != &_Other) CopyRoute(_Other);
        return *this;
    }

    // Raised while walking (MoveByDistance) when the walk starts and when it passes a node.
    OnNodeReached onNodeReached;

    // Designer-set.
    std::vector<engine::Ref<Node>> m_Path;
    MovingMode m_MovingMode = MovingMode::TELEPORT;

    bool m_HasCache = false;
    // The links walked, in order, and the total length.
    std::vector<NodeLink> m_NodeLinks;
    float m_Length = 0.0f;

    float GetLength();
    // The point at a distance along the path (wrapped by the total length).
    engine::Vector3 GetPosByDistance(float _Distance);
    // The distance along the path at which the node is first reached; the total length when
    // the path never passes it.
    float GetNodeDistance(const Node* _Node);
    // One step of a walker from one distance to another: raises onNodeReached for the start
    // of the walk and for the node passed at the end of the step's first link, sets
    // _Rotation to look from the step's start point to its end point (unchanged when they
    // coincide) and returns the end point.
    engine::Vector3 MoveByDistance(float _From, float _To, engine::Quaternion& _Rotation);
    // Measures the path: the links between consecutive nodes, and the way back in PING_PONG.
    void ComputeCache();
    // Measured, every link present, and a total length above zero.
    bool CanBeWalked();

    void Fields(engine::FieldVisitor& _Visitor) {
        _Visitor.Field("m_Path", m_Path);
        _Visitor.Field("m_MovingMode", m_MovingMode);
    }

private:
    void CopyRoute(const NodePath& _Other) {
        m_Path = _Other.m_Path;
        m_MovingMode = _Other.m_MovingMode;
        m_HasCache = _Other.m_HasCache;
        m_NodeLinks = _Other.m_NodeLinks;
        m_Length = _Other.m_Length;
        m_Walkable = _Other.m_Walkable;
    }
    void EnsureCache() {
        if (!m_HasCache) ComputeCache();
    }
    // The index of the link at a distance already wrapped, with the distance into it.
    size_t LinkAt(float _Distance, float& _Local) const;
    float Wrap(float _Distance) const;
    engine::Vector3 RestPosition() const;
    int32_t IndexInPath(const Node* _Node) const;

    bool m_Walkable = false;
};

OUTPOST_ENUM_NAMES(NodePath::MovingMode, TELEPORT, PING_PONG, LOOP)

}  // namespace CustomPackages
