#pragma once

#include <cstdint>
#include <vector>

#include "engine/Event.h"
#include "engine/MemberList.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class Runtime;

// The navigation of one runtime: the placed pieces of walkable area joined into one set of
// convex polygons with their shared edges, the obstacles that block polygons, the agents
// moved after Update, and the queries behind NavMesh.
class NavMeshWorld {
public:
    explicit NavMeshWorld(Runtime& runtime);
    ~NavMeshWorld();
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    static NavMeshWorld* Current();  // made on first use; null without a runtime
    static NavMeshWorld* Find();

    int32_t AddData(const NavMeshData* data, const Vector3& position, const Quaternion& rotation);
    void RemoveData(int32_t id);
    bool HasData(int32_t id) const;

    void Register(NavMeshObstacle* obstacle);
    void Unregister(NavMeshObstacle* obstacle);
    void ObstaclesChanged() { m_blockedDirty = true; }
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);

    bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int32_t areaMask);
    bool CalculatePath(const Vector3& source, const Vector3& target, int32_t areaMask, NavMeshPath& path);

    // One polygon as built (for tests and debugging).
    struct PolygonInfo {
        std::vector<Vector3> vertices;
        int32_t area = 0;
        bool blocked = false;
        std::vector<int32_t> neighbours;
    };
    size_t PolygonCount();
    PolygonInfo Polygon(size_t index);

    // Moves every agent by one frame (run after Update; public for tests).
    void UpdateAgents(float deltaTime);

private:
    struct Link {
        int32_t to;
        Vector3 left;  // seen travelling from this polygon to `to`
        Vector3 right;
    };
    struct Poly {
        std::vector<Vector3> verts;  // counter-clockwise seen from above
        Vector3 centroid;
        Vector3 normal;
        float planeD = 0.0f;
        float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
        int32_t area = 0;
        bool blocked = false;
        std::vector<Link> links;
    };
    struct Instance {
        int32_t id;
        Ref<NavMeshData> data;
        Vector3 position;
        Quaternion rotation;
    };
    struct ObstacleState {
        NavMeshObstacle* obstacle;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    void EnsureBuilt();
    void Rebuild();
    void LinkPolygons();
    void BuildGrid();
    void RefreshBlocked();
    template <class F>
    void ForPolysNear(float x, float z, float radius, F&& f);
    bool Usable(const Poly& p, int32_t areaMask) const;
    float HeightAt(const Poly& p, float x, float z) const;
    Vector3 ClosestPoint(const Poly& p, const Vector3& point) const;
    int32_t Nearest(const Vector3& point, float maxDistance, int32_t areaMask, Vector3& at);
    void CheckObstaclesMoved();

    std::vector<Instance> m_instances;
    int32_t m_nextId = 0;
    std::vector<Poly> m_polys;
    bool m_dirty = false;
    bool m_blockedDirty = false;

    // Polygons by grid cell (XZ).
    float m_gridMinX = 0, m_gridMinZ = 0, m_gridCell = 1;
    int32_t m_gridW = 0, m_gridH = 0;
    std::vector<std::vector<int32_t>> m_grid;
    std::vector<uint32_t> m_stamp;
    uint32_t m_stampValue = 0;

    std::vector<ObstacleState> m_obstacles;
    MemberList<NavMeshAgent> m_agents;
    Subscription m_agentHook;
    Subscription m_obstacleHook;
};

}  // namespace engine
