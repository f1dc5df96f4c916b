#pragma once

#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "framework/Waypoints/NodeLink.h"

namespace CustomPackages {

class Link;

// A waypoint; its position is its object's world position. Links register themselves with
// both their nodes when they are created.
class Node : public engine::Behaviour {
public:
    // Filled at run time, index-parallel: the nodes one link away, and those links.
    std::vector<engine::Ref<Node>> m_ReachableNodes;
    std::vector<NodeLink> m_Links;

    void RegisterLink(Node* _Target, Link* _Link, bool _Forward);
    bool IsNodeReachable(const Node* _Target) const;
    // The link toward the target (the first one registered); none when the target is not
    // reachable or its link has been destroyed.
    std::optional<NodeLink> GetLink(const Node* _Target) const;
};

}  // namespace CustomPackages
