#pragma once

#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace CustomPackages {

class Link;
class Node;

// A link as seen from one of its nodes: forward means from the link's from-node to its
// to-node.
struct NodeLink {
    engine::Ref<Link> m_Link;
    bool m_Forward = true;

    // The node the walk leaves from / arrives at, in the walking direction (null without a
    // link).
    Node* StartNode() const;
    Node* EndNode() const;
    float Length() const;
    // The point at a distance from the walking start along the link (mirrored on the link
    // when it is walked backward).
    engine::Vector3 PositionAt(float _LocalDistance) const;
};

}  // namespace CustomPackages
