#pragma once

#include <cstdint>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

class NavMeshData;

// A placed piece of walkable area (see NavMesh::AddNavMeshData).
struct NavMeshDataInstance {
    int32_t id = 0;
    bool Valid() const;
    void Remove();
};

// Navigation queries of the current runtime over every placed piece of walkable area
// (NavMeshSurface components and NavMesh::AddNavMeshData). Distances are in 3-D.
class NavMesh {
public:
    static constexpr int32_t AllAreas = -1;
    // A start or end point is on the mesh when a walkable polygon lies within this distance.
    static constexpr float c_LocateDistance = 1.0f;

    // The nearest point of the walkable area within maxDistance of `sourcePosition`, over
    // the areas of the mask. False (and hit.hit false) when there is none.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int32_t areaMask);
    // A route from `source` to `target`: A* over the polygons, then the corners of the
    // shortest way through their shared edges. The source must be on the mesh, or the
    // answer is false with an invalid, empty path. A target that is off the mesh or cannot
    // be reached gives a partial path to the reachable point nearest to it (true).
    static bool CalculatePath(const Vector3& source, const Vector3& target, int32_t areaMask, NavMeshPath& path);

    static NavMeshDataInstance AddNavMeshData(const NavMeshData* data, const Vector3& position = Vector3::Zero(),
                                              const Quaternion& rotation = Quaternion::Identity());
    static void RemoveNavMeshData(NavMeshDataInstance instance);
};

}  // namespace engine
