/*
 * Turns the placed pieces of area into one list of world-space convex polygons, a grid to find
 * them by position, and links across their shared edges. Changes mostly just set flags, and
 * EnsureBuilt does the work when a query starts: m_dirty rebuilds polygons, grid and links in that
 * order, and m_blockedDirty tests the obstacles again. The grid, links and stamps refer to
 * polygons by index, so an index holds only until the next Rebuild.
 */
#include "engine/navigation/NavMeshWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"

namespace engine {
namespace {

// Edges closer than this are one shared edge.
constexpr float c_EdgeTolerance = 0.01f;
// Neighbouring polygons whose shared edge differs more than this in height do not join.
constexpr float c_MaxStepHeight = 0.5f;
// An obstacle covers polygon corners this far below or above its volume.
constexpr float c_ObstacleSlack = 0.5f;

// Positive when the second vector turns counter-clockwise from the first, seen from above. With a
// first vector of length 1 it is the signed distance from that vector's line, which LinkPolygons
// uses.
float Cross(float ax, float az, float bx, float bz) { return ax * bz - az * bx; }

float SignedArea(const std::vector<Vector3>& v) {
    float a = 0.0f;
    for (size_t i = 0; i < v.size(); ++i) a += Cross(v[i].x, v[i].z, v[(i + 1) % v.size()].x, v[(i + 1) % v.size()].z);
    return a * 0.5f;
}

}  // namespace

NavMeshWorld::NavMeshWorld(Runtime& runtime) {
    m_agentHook = runtime.AddHook(FrameStage::AfterUpdate, [this] { UpdateAgents(Time::DeltaTime()); });
    m_obstacleHook = runtime.AddHook(FrameStage::FrameStart, [this] { CheckObstaclesMoved(); });
}

NavMeshWorld::~NavMeshWorld() = default;

NavMeshWorld* NavMeshWorld::Current() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? &runtime->GetSystem<NavMeshWorld>() : nullptr;
}

NavMeshWorld* NavMeshWorld::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindSystem<NavMeshWorld>() : nullptr;
}

// ---- pieces of area, obstacles, agents ----

int32_t NavMeshWorld::AddData(const NavMeshData* data, const Vector3& position, const Quaternion& rotation) {
    if (!data) {
        Debug::LogError("No navigation mesh data to add");
        return 0;
    }
    int32_t id = ++m_nextId;
    m_instances.push_back({id, Ref<NavMeshData>(const_cast<NavMeshData*>(data)), position, rotation});
    m_dirty = true;
    return id;
}

void NavMeshWorld::RemoveData(int32_t id) {
    if (std::erase_if(m_instances, [id](const Instance& i) { return i.id == id; }) > 0) m_dirty = true;
}

bool NavMeshWorld::HasData(int32_t id) const {
    return std::any_of(m_instances.begin(), m_instances.end(), [id](const Instance& i) { return i.id == id; });
}

void NavMeshWorld::Register(NavMeshObstacle* obstacle) {
    Transform* t = obstacle->GetTransform();
    // The pose stored here is what CheckObstaclesMoved compares with. The pointer is raw, so the
    // obstacle must unregister before it is destroyed.
    m_obstacles.push_back({obstacle, t->Position(), t->Rotation(), t->LossyScale()});
    m_blockedDirty = true;
}

void NavMeshWorld::Unregister(NavMeshObstacle* obstacle) {
    if (std::erase_if(m_obstacles, [obstacle](const ObstacleState& s) { return s.obstacle == obstacle; }) > 0)
        m_blockedDirty = true;
}

void NavMeshWorld::CheckObstaclesMoved() {
    for (ObstacleState& s : m_obstacles) {
        Transform* t = s.obstacle->GetTransform();
        Vector3 p = t->Position(), sc = t->LossyScale();
        Quaternion q = t->Rotation();
        if (p != s.position || q != s.rotation || sc != s.scale) {
            // The loop goes on after the first move found, so every stored pose becomes current
            // and the same move is not reported twice.
            s.position = p, s.rotation = q, s.scale = sc;
            m_blockedDirty = true;
        }
    }
}

void NavMeshWorld::Register(NavMeshAgent* agent) {
    m_agents.Add(agent);
}

void NavMeshWorld::Unregister(NavMeshAgent* agent) { m_agents.Remove(agent); }

void NavMeshWorld::UpdateAgents(float deltaTime) {
    m_agents.ForEach([deltaTime](NavMeshAgent* agent) { agent->Tick(deltaTime); });
}

// ---- building ----

void NavMeshWorld::EnsureBuilt() {
    // A piece whose asset went away drops out.
    if (std::erase_if(m_instances, [](const Instance& i) { return !i.data; }) > 0) m_dirty = true;
    if (m_dirty) Rebuild();
    if (m_blockedDirty) {
        // Stores the poses RefreshBlocked is about to use, so the next frame start does not flag
        // the same moves again; the flag this may set is cleared right after.
        CheckObstaclesMoved();
        RefreshBlocked();
    }
}

void NavMeshWorld::Rebuild() {
    m_dirty = false;
    m_polys.clear();
    for (const Instance& instance : m_instances) {
        for (auto& built : instance.data->Build()) {
            Poly p;
            p.area = built.area;
            for (const Vector3& v : built.vertices) p.verts.push_back(instance.position + instance.rotation * v);
            // Later steps rely on counter-clockwise corners: the inside test in ClosestPoint and
            // the left and right ends of the links.
            if (SignedArea(p.verts) < 0.0f) std::reverse(p.verts.begin(), p.verts.end());  // a mirroring turn
            m_polys.push_back(std::move(p));
        }
    }
    for (Poly& p : m_polys) {
        p.minX = p.minY = p.minZ = Mathf::Infinity;
        p.maxX = p.maxY = p.maxZ = Mathf::NegativeInfinity;
        Vector3 sum, normal;
        for (size_t i = 0; i < p.verts.size(); ++i) {
            const Vector3& a = p.verts[i];
            const Vector3& b = p.verts[(i + 1) % p.verts.size()];
            sum += a;
            p.minX = std::min(p.minX, a.x), p.maxX = std::max(p.maxX, a.x);
            p.minY = std::min(p.minY, a.y), p.maxY = std::max(p.maxY, a.y);
            p.minZ = std::min(p.minZ, a.z), p.maxZ = std::max(p.maxZ, a.z);
            // Newell's normal, pointing up for a counter-clockwise polygon seen from above.
            normal.x += (a.y - b.y) * (a.z + b.z);
            normal.y += (a.z - b.z) * (a.x + b.x);
            normal.z += (a.x - b.x) * (a.y + b.y);
        }
        // The mean of the corners, which for a convex polygon lies inside it; LinkPolygons needs
        // that to tell on which side of an edge the polygon is.
        p.centroid = sum / static_cast<float>(p.verts.size());
        p.normal = normal.Normalized();
        // Normals are made to point up before planeD is taken from them; the two must share one
        // sign or HeightAt gives wrong heights.
        if (p.normal.y < 0.0f) p.normal = -p.normal;
        p.planeD = Vector3::Dot(p.normal, p.centroid);
    }
    BuildGrid();
    LinkPolygons();
    m_blockedDirty = true;
}

void NavMeshWorld::BuildGrid() {
    m_grid.clear();
    m_gridW = m_gridH = 0;
    // Stamps restart at 0 together with the counter; ForPolysNear raises the counter before
    // comparing, so a fresh polygon is not taken as visited.
    m_stamp.assign(m_polys.size(), 0);
    m_stampValue = 0;
    if (m_polys.empty()) return;
    float minX = Mathf::Infinity, minZ = Mathf::Infinity, maxX = Mathf::NegativeInfinity, maxZ = Mathf::NegativeInfinity;
    for (const Poly& p : m_polys) {
        minX = std::min(minX, p.minX), maxX = std::max(maxX, p.maxX);
        minZ = std::min(minZ, p.minZ), maxZ = std::max(maxZ, p.maxZ);
    }
    float extent = std::max(maxX - minX, maxZ - minZ);
    // Cells are at least 2 wide, and no more than about 129 fit along an axis: an extent of 100
    // gives cells of 2 and 51 columns, 512 gives cells of 4 and 129 columns. The extra 1 keeps the
    // far border inside the grid.
    m_gridCell = std::max(2.0f, extent / 128.0f);
    m_gridMinX = minX;
    m_gridMinZ = minZ;
    m_gridW = static_cast<int32_t>((maxX - minX) / m_gridCell) + 1;
    m_gridH = static_cast<int32_t>((maxZ - minZ) / m_gridCell) + 1;
    m_grid.assign(static_cast<size_t>(m_gridW) * static_cast<size_t>(m_gridH), {});
    for (size_t i = 0; i < m_polys.size(); ++i) {
        const Poly& p = m_polys[i];
        // A polygon goes into every cell its bounds touch, widened by the tolerance so that a
        // neighbour just across a cell border is found when linking.
        int32_t x0 = static_cast<int32_t>((p.minX - c_EdgeTolerance - m_gridMinX) / m_gridCell);
        int32_t x1 = static_cast<int32_t>((p.maxX + c_EdgeTolerance - m_gridMinX) / m_gridCell);
        int32_t z0 = static_cast<int32_t>((p.minZ - c_EdgeTolerance - m_gridMinZ) / m_gridCell);
        int32_t z1 = static_cast<int32_t>((p.maxZ + c_EdgeTolerance - m_gridMinZ) / m_gridCell);
        for (int32_t z = std::max(0, z0); z <= std::min(m_gridH - 1, z1); ++z)
            for (int32_t x = std::max(0, x0); x <= std::min(m_gridW - 1, x1); ++x)
                m_grid[static_cast<size_t>(z * m_gridW + x)].push_back(static_cast<int32_t>(i));
    }
}

template <class F>
void NavMeshWorld::ForPolysNear(float x, float z, float radius, F&& f) {
    if (m_polys.empty()) return;
    // A polygon listed in several cells is passed to f once: its stamp is set to this walk's
    // number at first sight. f must not start another walk, since that would change the number
    // midway.
    ++m_stampValue;
    // An infinite or NaN radius cannot be turned into cell numbers, so such calls, and those with
    // a huge radius, visit every polygon.
    if (!std::isfinite(radius) || radius > 1e6f) {
        for (size_t i = 0; i < m_polys.size(); ++i) f(static_cast<int32_t>(i));
        return;
    }
    auto cell = [this](float v, float min) { return static_cast<int32_t>(std::floor((v - min) / m_gridCell)); };
    int32_t x0 = std::max(0, cell(x - radius, m_gridMinX)), x1 = std::min(m_gridW - 1, cell(x + radius, m_gridMinX));
    int32_t z0 = std::max(0, cell(z - radius, m_gridMinZ)), z1 = std::min(m_gridH - 1, cell(z + radius, m_gridMinZ));
    for (int32_t gz = z0; gz <= z1; ++gz)
        for (int32_t gx = x0; gx <= x1; ++gx)
            for (int32_t i : m_grid[static_cast<size_t>(gz * m_gridW + gx)]) {
                if (m_stamp[static_cast<size_t>(i)] == m_stampValue) continue;
                m_stamp[static_cast<size_t>(i)] = m_stampValue;
                f(i);
            }
}

void NavMeshWorld::LinkPolygons() {
    for (size_t ai = 0; ai < m_polys.size(); ++ai) {
        Poly& A = m_polys[ai];
        float cx = (A.minX + A.maxX) * 0.5f, cz = (A.minZ + A.maxZ) * 0.5f;
        float reach = std::max(A.maxX - A.minX, A.maxZ - A.minZ) * 0.5f + c_EdgeTolerance;
        ForPolysNear(cx, cz, reach, [&](int32_t bi) {
            // Each pair is handled once, from its lower index, and linked both ways below; this
            // also skips A itself.
            if (static_cast<size_t>(bi) <= ai) return;
            Poly& B = m_polys[static_cast<size_t>(bi)];
            if (B.minX > A.maxX + c_EdgeTolerance || B.maxX < A.minX - c_EdgeTolerance ||
                B.minZ > A.maxZ + c_EdgeTolerance || B.maxZ < A.minZ - c_EdgeTolerance)
                return;
            for (size_t i = 0; i < A.verts.size(); ++i) {
                const Vector3& a0 = A.verts[i];
                const Vector3& a1 = A.verts[(i + 1) % A.verts.size()];
                float dx = a1.x - a0.x, dz = a1.z - a0.z;
                float len = std::sqrt(dx * dx + dz * dz);
                if (len < c_EdgeTolerance) continue;
                float ux = dx / len, uz = dz / len;
                for (size_t j = 0; j < B.verts.size(); ++j) {
                    const Vector3& b0 = B.verts[j];
                    const Vector3& b1 = B.verts[(j + 1) % B.verts.size()];
                    // Both ends of B's edge on A's edge line.
                    if (std::fabs(Cross(ux, uz, b0.x - a0.x, b0.z - a0.z)) > c_EdgeTolerance ||
                        std::fabs(Cross(ux, uz, b1.x - a0.x, b1.z - a0.z)) > c_EdgeTolerance)
                        continue;
                    // Positions along A's edge in length units. For A's edge from (0, 0) to (4, 0)
                    // and B's from (6, 0) to (1, 0), t0 is 6 and t1 is 1, so lo is 1 and hi is 4:
                    // a passage 3 wide.
                    float t0 = ux * (b0.x - a0.x) + uz * (b0.z - a0.z);
                    float t1 = ux * (b1.x - a0.x) + uz * (b1.z - a0.z);
                    float lo = std::max(0.0f, std::min(t0, t1)), hi = std::min(len, std::max(t0, t1));
                    // Polygons that only touch at a corner are not joined. Past this test t0 and
                    // t1 differ, so pointAt can divide by their difference.
                    if (hi - lo <= c_EdgeTolerance) continue;
                    // On opposite sides of the line (not two overlapping polygons).
                    float sa = Cross(ux, uz, A.centroid.x - a0.x, A.centroid.z - a0.z);
                    float sb = Cross(ux, uz, B.centroid.x - a0.x, B.centroid.z - a0.z);
                    if (sa * sb >= 0.0f) continue;
                    auto pointAt = [&](float t) {
                        float ya = a0.y + (a1.y - a0.y) * (t / len);
                        float s = (t - t0) / (t1 - t0);
                        float yb = b0.y + (b1.y - b0.y) * s;
                        return std::pair<Vector3, float>{Vector3(a0.x + ux * t, (ya + yb) * 0.5f, a0.z + uz * t),
                                                         std::fabs(ya - yb)};
                    };
                    auto [pLo, dyLo] = pointAt(lo);
                    auto [pHi, dyHi] = pointAt(hi);
                    // Both ends have to pass: edges at heights 1.0 and 1.4 join at 1.2, while 1.0
                    // and 1.6 stay apart.
                    if (dyLo > c_MaxStepHeight || dyHi > c_MaxStepHeight) continue;
                    // A is counter-clockwise: leaving it, the far end along its edge is on the left.
                    A.links.push_back({bi, pHi, pLo});
                    // Coming from B the same edge is crossed the other way, so the ends swap
                    // sides.
                    B.links.push_back({static_cast<int32_t>(ai), pLo, pHi});
                }
            }
        });
    }
}

void NavMeshWorld::RefreshBlocked() {
    m_blockedDirty = false;
    // Starts from nothing blocked, so polygons an obstacle has left open up again.
    for (Poly& p : m_polys) p.blocked = false;
    for (const ObstacleState& s : m_obstacles) {
        NavMeshObstacle* o = s.obstacle;
        if (!o->Carving()) continue;
        Vector3 mn, mx;
        o->WorldBounds(mn, mx);
        Vector3 c = (mn + mx) * 0.5f;
        float reach = std::max(mx.x - mn.x, mx.z - mn.z) * 0.5f;
        ForPolysNear(c.x, c.z, reach, [&](int32_t i) {
            Poly& p = m_polys[static_cast<size_t>(i)];
            if (p.blocked) return;
            // Box and cylinder are convex, as is the polygon, so covered corners mean a covered
            // polygon. A single obstacle has to cover them all: two that cover half each do not
            // block it.
            bool all = true;
            for (const Vector3& v : p.verts)
                if (!o->Covers(v, c_ObstacleSlack)) {
                    all = false;
                    break;
                }
            p.blocked = all;
        });
    }
}

// ---- geometry ----

bool NavMeshWorld::Usable(const Poly& p, int32_t areaMask) const {
    // Bit n of the mask allows area n: mask 5 allows areas 0 and 2, and -1 allows all. Areas must
    // stay within 0..31, as a larger shift is undefined.
    return !p.blocked && ((static_cast<uint32_t>(areaMask) >> p.area) & 1u);
}

float NavMeshWorld::HeightAt(const Poly& p, float x, float z) const {
    if (std::fabs(p.normal.y) < 1e-4f) return p.centroid.y;
    return (p.planeD - p.normal.x * x - p.normal.z * z) / p.normal.y;
}

// Finds the nearest point in plan, then lifts it onto the polygon's plane; on a slope this need
// not be the nearest point in space.
Vector3 NavMeshWorld::ClosestPoint(const Poly& p, const Vector3& point) const {
    const size_t n = p.verts.size();
    bool inside = true;
    for (size_t i = 0; i < n && inside; ++i) {
        const Vector3& a = p.verts[i];
        const Vector3& b = p.verts[(i + 1) % n];
        if (Cross(b.x - a.x, b.z - a.z, point.x - a.x, point.z - a.z) < 0.0f) inside = false;
    }
    float x = point.x, z = point.z;
    if (!inside) {
        float best = Mathf::Infinity;
        for (size_t i = 0; i < n; ++i) {
            const Vector3& a = p.verts[i];
            const Vector3& b = p.verts[(i + 1) % n];
            float dx = b.x - a.x, dz = b.z - a.z;
            float len2 = dx * dx + dz * dz;
            // Clamping keeps the point on the edge: for (0, 0) to (4, 0) and the point (5, -1), t
            // is 1.25 and is cut to 1, the far corner. An edge without length in plan uses its
            // first corner.
            float t = len2 > 0.0f ? Mathf::Clamp01(((point.x - a.x) * dx + (point.z - a.z) * dz) / len2) : 0.0f;
            float qx = a.x + dx * t, qz = a.z + dz * t;
            float d = (qx - point.x) * (qx - point.x) + (qz - point.z) * (qz - point.z);
            if (d < best) best = d, x = qx, z = qz;
        }
    }
    return {x, HeightAt(p, x, z), z};
}

// Does not build anything itself, so EnsureBuilt has to run first. Distance includes height: of
// two floors above each other the closer one wins, and a point 3 above flat ground is not found
// with maxDistance 2. When nothing qualifies, `at` is left as it was.
int32_t NavMeshWorld::Nearest(const Vector3& point, float maxDistance, int32_t areaMask, Vector3& at) {
    int32_t best = -1;
    float bestDistance = Mathf::Infinity;
    ForPolysNear(point.x, point.z, maxDistance, [&](int32_t i) {
        const Poly& p = m_polys[static_cast<size_t>(i)];
        if (!Usable(p, areaMask)) return;
        Vector3 q = ClosestPoint(p, point);
        float d = Vector3::Distance(q, point);
        if (d <= maxDistance && d < bestDistance) {
            bestDistance = d;
            best = i;
            at = q;
        }
    });
    return best;
}

size_t NavMeshWorld::PolygonCount() {
    EnsureBuilt();
    return m_polys.size();
}

NavMeshWorld::PolygonInfo NavMeshWorld::Polygon(size_t index) {
    EnsureBuilt();
    PolygonInfo info;
    // An index past the end gives a default info. The neighbour numbers filled in below are
    // indices into this same list.
    if (index >= m_polys.size()) return info;
    const Poly& p = m_polys[index];
    info.vertices = p.verts;
    info.area = p.area;
    info.blocked = p.blocked;
    for (const Link& l : p.links) info.neighbours.push_back(l.to);
    return info;
}

}  // namespace engine
