// Queries of the navigation world: nearest point, and routes (A* over the polygons, then
// the funnel through the shared edges for the corners).
#include <algorithm>
#include <cmath>
#include <queue>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshWorld.h"

namespace engine {
namespace {

// Twice the signed area of the triangle o, a, b in the xz plane: positive when b lies left of the
// ray from o to a. With o (0, 0), a (1, 0) and b (0, 1) it is 1. Heights play no part in the
// funnel's turns.
float Cross2(const Vector3& o, const Vector3& a, const Vector3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

bool SameXZ(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

// Left and right are as seen when walking the route; Funnel's sign tests depend on that order,
// which LinkPolygons sets up.
struct Portal {
    Vector3 left, right;
};

// The shortest way through the portals (the first and last are the start and end points).
std::vector<Vector3> Funnel(const std::vector<Portal>& portals) {
    std::vector<Vector3> out;
    if (portals.empty()) return out;
    Vector3 apex = portals[0].left, left = portals[0].left, right = portals[0].right;
    // The funnel is the wedge from apex through left and right; each side remembers the portal
    // that set it, so that the walk can restart there.
    size_t apexIndex = 0, leftIndex = 0, rightIndex = 0;
    out.push_back(apex);
    for (size_t i = 1; i < portals.size(); ++i) {
        const Vector3& L = portals[i].left;
        const Vector3& R = portals[i].right;
        // The right side closes in when R turns left of the right ray.
        if (Cross2(apex, right, R) >= 0.0f) {
            // Right after a new corner, right equals apex and has no direction, so the next point
            // is taken as it is.
            if (SameXZ(apex, right) || Cross2(apex, left, R) < 0.0f) {
                right = R;
                rightIndex = i;
            } else {
                // R crosses the left side: the left point is a corner.
                apex = left;
                apexIndex = leftIndex;
                out.push_back(apex);
                left = right = apex;
                leftIndex = rightIndex = apexIndex;
                // The loop's ++i resumes at the portal after the corner's, so portals already
                // passed are tested again from the new apex.
                i = apexIndex;
                continue;
            }
        }
        if (Cross2(apex, left, L) <= 0.0f) {
            if (SameXZ(apex, left) || Cross2(apex, right, L) > 0.0f) {
                left = L;
                leftIndex = i;
            } else {
                apex = right;
                apexIndex = rightIndex;
                out.push_back(apex);
                left = right = apex;
                leftIndex = rightIndex = apexIndex;
                i = apexIndex;
                continue;
            }
        }
    }
    const Vector3& end = portals.back().left;
    // The last corner may already be the end, when the final portal made it one; a route with only
    // the start still gets its end here.
    if (!SameXZ(out.back(), end) || out.size() == 1) out.push_back(end);
    // Drop repeated points.
    std::vector<Vector3> clean;
    for (const Vector3& p : out)
        if (clean.empty() || !SameXZ(clean.back(), p) || std::fabs(clean.back().y - p.y) > 1e-4f) clean.push_back(p);
    // A route whose start and end coincide keeps two corners, so it still has both ends and a
    // length of 0.
    if (clean.size() == 1) clean.push_back(clean.front());
    return clean;
}

}  // namespace

bool NavMeshWorld::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int32_t areaMask) {
    EnsureBuilt();
    hit = NavMeshHit{};
    // Written this way round so that NaN is refused as well as negative distances.
    if (!(maxDistance >= 0.0f)) return false;
    Vector3 at;
    int32_t i = Nearest(point, maxDistance, areaMask, at);
    if (i < 0) return false;
    const Poly& p = m_polys[static_cast<size_t>(i)];
    hit.position = at;
    hit.normal = p.normal;
    hit.distance = Vector3::Distance(at, point);
    hit.mask = 1 << p.area;
    hit.hit = true;
    return true;
}

bool NavMeshWorld::CalculatePath(const Vector3& source, const Vector3& target, int32_t areaMask, NavMeshPath& path) {
    EnsureBuilt();
    path.ClearCorners();
    Vector3 start, end;
    int32_t startPoly = Nearest(source, NavMesh::c_LocateDistance, areaMask, start);
    // With no usable polygon near the source the path stays cleared and invalid.
    if (startPoly < 0) return false;
    int32_t goalPoly = Nearest(target, NavMesh::c_LocateDistance, areaMask, end);

    const size_t n = m_polys.size();
    std::vector<float> g(n, Mathf::Infinity);
    std::vector<int32_t> parent(n, -1);
    std::vector<Vector3> entry(n);
    std::vector<uint8_t> closed(n, 0);
    using Item = std::pair<float, int32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    // Without a polygon near the target the search heads for the raw target; u == goalPoly then
    // never holds, so every reachable polygon is expanded and the closest one wins.
    const Vector3& aim = goalPoly >= 0 ? end : target;
    g[static_cast<size_t>(startPoly)] = 0.0f;
    entry[static_cast<size_t>(startPoly)] = start;
    open.push({Vector3::Distance(start, aim), startPoly});
    int32_t reached = -1;
    int32_t closest = startPoly;
    float closestDistance = Mathf::Infinity;
    Vector3 closestPoint = start;
    while (!open.empty()) {
        auto [f, u] = open.top();
        open.pop();
        auto ui = static_cast<size_t>(u);
        // The queue cannot lower an entry's priority, so a cheaper way pushes the polygon again;
        // the older, dearer entry turns up later and is skipped.
        if (closed[ui]) continue;
        closed[ui] = 1;
        if (u == goalPoly) {
            reached = u;
            break;
        }
        // Keeps the best fallback for a target that cannot be reached, measured from the raw
        // target.
        Vector3 near = ClosestPoint(m_polys[ui], target);
        float d = Vector3::Distance(near, target);
        if (d < closestDistance) {
            closestDistance = d;
            closest = u;
            closestPoint = near;
        }
        for (const Link& link : m_polys[ui].links) {
            auto vi = static_cast<size_t>(link.to);
            if (closed[vi] || !Usable(m_polys[vi], areaMask)) continue;
            Vector3 mid = (link.left + link.right) * 0.5f;
            // Travel is priced through the midpoints of shared edges, an estimate: Funnel
            // straightens the route only inside the chosen chain of polygons.
            float cost = g[ui] + Vector3::Distance(entry[ui], mid);
            if (link.to == goalPoly) cost += Vector3::Distance(mid, end);
            if (cost >= g[vi]) continue;
            g[vi] = cost;
            parent[vi] = u;
            entry[vi] = mid;
            open.push({cost + Vector3::Distance(mid, aim), link.to});
        }
    }
    NavMeshPathStatus status = NavMeshPathStatus::PathComplete;
    if (reached < 0) {
        status = NavMeshPathStatus::PathPartial;
        reached = closest;
        end = closestPoint;
    }
    // The polygons from start to end, and the edges between them.
    std::vector<int32_t> chain;
    // The start polygon's parent is -1, which ends the walk back.
    for (int32_t p = reached; p >= 0; p = parent[static_cast<size_t>(p)]) chain.push_back(p);
    std::reverse(chain.begin(), chain.end());
    std::vector<Portal> portals;
    // Zero-width portals at both ends pin the route to its end points: a chain of 3 polygons gives
    // 4 portals, 2 of them shared edges.
    portals.push_back({start, start});
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        const Poly& from = m_polys[static_cast<size_t>(chain[i])];
        for (const Link& link : from.links) {
            if (link.to != chain[i + 1]) continue;
            portals.push_back({link.left, link.right});
            break;
        }
    }
    portals.push_back({end, end});
    path.Set(status, Funnel(portals));
    return true;
}

// ---- the static facade ----

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int32_t areaMask) {
    NavMeshWorld* world = NavMeshWorld::Current();
    if (!world) {
        hit = NavMeshHit{};
        return false;
    }
    return world->SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int32_t areaMask, NavMeshPath& path) {
    NavMeshWorld* world = NavMeshWorld::Current();
    if (!world) {
        path.ClearCorners();
        return false;
    }
    return world->CalculatePath(source, target, areaMask, path);
}

NavMeshDataInstance NavMesh::AddNavMeshData(const NavMeshData* data, const Vector3& position,
                                            const Quaternion& rotation) {
    NavMeshWorld* world = NavMeshWorld::Current();
    // Id 0 marks an instance that was not placed; AddData returns it too for null data.
    return NavMeshDataInstance{world ? world->AddData(data, position, rotation) : 0};
}

// Works on a copy, so the caller's handle keeps its id, but Valid turns false because the world no
// longer holds that piece.
void NavMesh::RemoveNavMeshData(NavMeshDataInstance instance) { instance.Remove(); }

bool NavMeshDataInstance::Valid() const {
    NavMeshWorld* world = NavMeshWorld::Find();
    return id != 0 && world && world->HasData(id);
}

void NavMeshDataInstance::Remove() {
    if (NavMeshWorld* world = NavMeshWorld::Find(); world && id != 0) world->RemoveData(id);
    // With the id cleared, a second call does nothing.
    id = 0;
}

}  // namespace engine
