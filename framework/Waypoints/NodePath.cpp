/*
 * Turns a list of nodes into a measured chain of links and answers positions, node distances and
 * walking steps from it. ComputeCache builds the chain and its total length; the position and node
 * queries go through CanBeWalked, which measures on first use, and give a resting answer when the
 * chain is unusable. A distance passes through Wrap, then LinkAt, which yields a link and the
 * distance into it. Both rely on that check, as they need a length above zero and at least one
 * link.
 */
#include "framework/Waypoints/NodePath.h"

#include <cmath>
#include <string>

#include "engine/Debug.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "framework/Waypoints/Link.h"

namespace CustomPackages {
namespace {

std::string NodeName(const Node* _Node) { return _Node ? "\"" + _Node->Name() + "\"" : std::string("(none)"); }

}  // namespace

void NodePath::ComputeCache() {
    // Set before measuring, so a failed measure is kept too and its error is not logged at each
    // query. A later change of m_Path or m_MovingMode takes effect only when this method is called
    // again.
    m_HasCache = true;
    m_NodeLinks.clear();
    m_Length = 0.0f;
    m_Walkable = false;
    const size_t count = m_Path.size();
    std::vector<std::pair<size_t, size_t>> steps;
    for (size_t i = 0; i < count; ++i) {
        if (i + 1 < count)
            steps.emplace_back(i, i + 1);
        else if (m_MovingMode == MovingMode::LOOP)
            steps.emplace_back(i, 0);
    }
    // Three nodes give 0-1, 1-2 on the way out and 2-1, 1-0 on the way back; a single node gives
    // no step.
    if (m_MovingMode == MovingMode::PING_PONG)
        for (size_t i = count; i-- > 1;) steps.emplace_back(i, i - 1);

    for (const auto& [from, to] : steps) {
        const Node* a = m_Path[from].Get();
        const Node* b = m_Path[to].Get();
        std::optional<NodeLink> link = a ? a->GetLink(b) : std::nullopt;
        if (!link) {
            engine::Debug::LogError("NodePath: waypoint " + NodeName(a) + " (index " + std::to_string(from) +
                                    ") has no link to " + NodeName(b) + " (index " + std::to_string(to) +
                                    "); the path cannot be walked");
            // Links gathered before the gap are dropped, so no half route remains.
            m_NodeLinks.clear();
            m_Length = 0.0f;
            return;
        }
        m_NodeLinks.push_back(*link);
        m_Length += link->Length();
    }
    if (!(m_Length > 0.0f)) {
        if (!m_Path.empty()) engine::Debug::LogError("NodePath: the path has no length; it cannot be walked");
        m_Length = 0.0f;
        return;
    }
    m_Walkable = true;
}

bool NodePath::CanBeWalked() {
    EnsureCache();
    return m_Walkable;
}

float NodePath::GetLength() {
    EnsureCache();
    return m_Length;
}

float NodePath::Wrap(float _Distance) const { return std::fmod(_Distance, m_Length); }

size_t NodePath::LinkAt(float _Distance, float& _Local) const {
    float start = 0.0f;
    for (size_t i = 0; i < m_NodeLinks.size(); ++i) {
        const float length = m_NodeLinks[i].Length();
        // With links of 4 and 6, distance 7 passes the first and lies 3 into the second; distance
        // 4 is already the start of the second, as the comparison is strict.
        if (_Distance < start + length) {
            _Local = _Distance - start;
            return i;
        }
        start += length;
    }
    // Rounding left the distance at the very end: the end of the last link.
    _Local = m_NodeLinks.back().Length();
    return m_NodeLinks.size() - 1;
}

engine::Vector3 NodePath::RestPosition() const {
    const Node* first = m_Path.empty() ? nullptr : m_Path.front().Get();
    return first ? first->GetTransform()->Position() : engine::Vector3::Zero();
}

int32_t NodePath::IndexInPath(const Node* _Node) const {
    for (size_t i = 0; i < m_Path.size(); ++i)
        if (m_Path[i].Get() == _Node) return static_cast<int32_t>(i);
    return -1;
}

engine::Vector3 NodePath::GetPosByDistance(float _Distance) {
    if (!CanBeWalked()) return RestPosition();
    float local = 0.0f;
    const size_t index = LinkAt(Wrap(_Distance), local);
    return m_NodeLinks[index].PositionAt(local);
}

float NodePath::GetNodeDistance(const Node* _Node) {
    if (!CanBeWalked()) return 0.0f;
    float sum = 0.0f;
    for (const NodeLink& link : m_NodeLinks) {
        // The start node is compared before the length is added and the end node after it. The
        // first match wins, so a node met twice in PING_PONG answers with its outward distance.
        if (link.StartNode() == _Node) return sum;
        sum += link.Length();
        if (link.EndNode() == _Node) return sum;
    }
    return m_Length;
}

engine::Vector3 NodePath::MoveByDistance(float _From, float _To, engine::Quaternion& _Rotation) {
    if (!CanBeWalked()) return RestPosition();
    float fromLocal = 0.0f, toLocal = 0.0f;
    const size_t fromLink = LinkAt(Wrap(_From), fromLocal);
    const size_t toLink = LinkAt(Wrap(_To), toLocal);

    if (!onNodeReached.Empty()) {
        constexpr float c_Smallest = engine::Mathf::Epsilon;
        // The raw distance is tested, not the wrapped one, so later laps do not raise the start
        // again.
        if (_From < c_Smallest && !m_Path.empty()) onNodeReached.Invoke(0, m_Path.front().Get(), 2.0f * c_Smallest);
        // A path of one link wraps onto the same link: passing its end still reaches a node.
        const bool wrapped = std::floor(_To / m_Length) != std::floor(_From / m_Length);
        // With a length of 10 and one link, a step from 9 to 11 stays on link 0, but its lap
        // number goes from 0 to 1 and the end node is still raised.
        if (toLink != fromLink || wrapped) {
            Node* reached = m_NodeLinks[fromLink].EndNode();
            onNodeReached.Invoke(IndexInPath(reached), reached, GetNodeDistance(reached) + c_Smallest);
        }
    }

    const engine::Vector3 fromPoint = m_NodeLinks[fromLink].PositionAt(fromLocal);
    const engine::Vector3 toPoint = m_NodeLinks[toLink].PositionAt(toLocal);
    const engine::Vector3 step = toPoint - fromPoint;
    // Below about 1e-6 units of movement there is no usable direction, so the caller's rotation
    // stays.
    if (step.SqrMagnitude() > 1e-12f) _Rotation = engine::Quaternion::LookRotation(step, engine::Vector3::Up());
    return toPoint;
}

}  // namespace CustomPackages
