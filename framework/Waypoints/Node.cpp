/*
 * Keeps each node's neighbours and lets callers travel a link from either end. Link registers
 * itself here twice, once per node, and NodeLink pairs it with a direction flag that swaps start
 * and end and mirrors distances.
 */
#include "framework/Waypoints/Node.h"

#include "engine/TypeRegistration.h"
#include "framework/Waypoints/Link.h"

namespace CustomPackages {

void Node::RegisterLink(Node* _Target, Link* _Link, bool _Forward) {
    // Both lists must grow together, because GetLink uses an index found in one to read the other.
    m_ReachableNodes.emplace_back(_Target);
    m_Links.push_back(NodeLink{_Link, _Forward});
}

bool Node::IsNodeReachable(const Node* _Target) const {
    if (!_Target) return false;
    for (const engine::Ref<Node>& node : m_ReachableNodes)
        if (node.Get() == _Target) return true;
    return false;
}

std::optional<NodeLink> Node::GetLink(const Node* _Target) const {
    if (!_Target) return std::nullopt;
    for (size_t i = 0; i < m_ReachableNodes.size(); ++i) {
        if (m_ReachableNodes[i].Get() != _Target) continue;
        // The search ends at the first match, even if a later link to the same target still
        // exists.
        if (!m_Links[i].m_Link) return std::nullopt;
        return m_Links[i];
    }
    return std::nullopt;
}

Node* NodeLink::StartNode() const {
    const Link* link = m_Link.Get();
    if (!link) return nullptr;
    return (m_Forward ? link->m_FromNode : link->m_ToNode).Get();
}

Node* NodeLink::EndNode() const {
    const Link* link = m_Link.Get();
    if (!link) return nullptr;
    return (m_Forward ? link->m_ToNode : link->m_FromNode).Get();
}

float NodeLink::Length() const {
    Link* link = m_Link.Get();
    return link ? link->GetLength() : 0.0f;
}

engine::Vector3 NodeLink::PositionAt(float _LocalDistance) const {
    Link* link = m_Link.Get();
    if (!link) return engine::Vector3::Zero();
    // Going backward, the distance is counted from the far end: 3 along a link of length 10
    // becomes 7.
    return link->GetPositionByDistance(m_Forward ? _LocalDistance : link->GetLength() - _LocalDistance);
}

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::Node)
