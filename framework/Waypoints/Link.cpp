/*
 * Ties a link to its two nodes at Awake and gives the concrete links their end positions, read
 * from the node transforms at each call.
 */
#include "framework/Waypoints/Link.h"

#include "engine/Debug.h"
#include "engine/Transform.h"

namespace CustomPackages {

void Link::Awake() {
    Node* from = m_FromNode.Get();
    Node* to = m_ToNode.Get();
    if (!from || !to) {
        engine::Debug::LogWarning(Name() + ": a waypoint link needs both its nodes; it links nothing");
        return;
    }
    // Both nodes store this same link; the flag tells whether leaving that node follows the link's
    // own direction or runs against it.
    from->RegisterLink(to, this, true);
    to->RegisterLink(from, this, false);
}

engine::Vector3 Link::FromPosition() const {
    const Node* node = m_FromNode.Get();
    return node ? node->GetTransform()->Position() : engine::Vector3::Zero();
}

engine::Vector3 Link::ToPosition() const {
    const Node* node = m_ToNode.Get();
    return node ? node->GetTransform()->Position() : engine::Vector3::Zero();
}

}  // namespace CustomPackages
