#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Vector2.h"
#include "engine/Vector3.h"

// The outline of the living area, computed on the ground plane (x, z; heights ignored)
// from plain circle data. Nothing here touches scene objects: CircleManager feeds it the
// circles it holds and turns the result into border, disc and fog meshes.
//
// Bearings are in degrees in [0, 360): 0 along +X, increasing from +X toward -Z.
namespace OutlineGeometry {

struct CircleShape {
    engine::Vector3 m_Position;  // y is kept for the shaders; geometry reads x and z
    float m_Radius = 0.0f;
};

// A point where the outline leaves circle m_FromIndex and goes on along circle m_ToIndex
// (indices into the working list); the angles are the point's bearings around those two.
struct Intersection {
    engine::Vector3 m_Position;
    int32_t m_FromIndex = 0;
    float m_FromAngle = 0.0f;
    int32_t m_ToIndex = 0;
    float m_ToAngle = 0.0f;
};

// One piece of the outline: along circle m_CircleIndex (index into the list given to
// ComputeOutline) from bearing m_FromAngle to bearing m_ToAngle in increasing bearing,
// wrapping through 360.
struct ArcShape {
    int32_t m_CircleIndex = 0;
    float m_FromAngle = 0.0f;
    float m_ToAngle = 0.0f;
    engine::Vector3 m_Center;
    float m_Radius = 0.0f;
};

// One closed loop of the outline; a lone circle is a loop of one arc with a small gap.
struct ArcLoop {
    std::vector<ArcShape> m_Arcs;
    bool m_IsLoneCircle = false;
};

struct Outline {
    // False when the loops could not be closed; the groups are then empty and the caller
    // keeps what it drew before.
    bool m_Ok = true;
    std::vector<ArcLoop> m_Groups;
};

// Loops of the outline that one computation may build.
inline constexpr int32_t c_MaxLoopPasses = 100;
// Below this distance two centres count as the same point for directions.
inline constexpr float c_DirectionEpsilon = 0.00001f;

// XZ distance between two points.
float Distance(const engine::Vector3& _A, const engine::Vector3& _B);
// Strictly inside: XZ distance below the radius.
bool IsInside(const CircleShape& _Circle, const engine::Vector3& _Point);
// Inside some circle of the list other than those at the two indices.
bool IsInsideOtherCircle(const std::vector<CircleShape>& _Circles, const engine::Vector3& _Point, int32_t _FromIndex,
                         int32_t _ToIndex);
// Inside some circle of the list.
bool IsInsideAny(const std::vector<CircleShape>& _Circles, const engine::Vector3& _Point);

// Bearing of a point around a centre; a point at the centre has bearing 0.
float GetSignedAngle(const engine::Vector3& _Center, const engine::Vector3& _Position);
// The point at a bearing on a circle (y = 0).
engine::Vector3 PointAt(const engine::Vector3& _Center, float _Radius, float _Bearing);
// Target length of one segment of a disc or border mesh: 1 below radius 6, 2 below 12,
// else 5.
float GetPerimeterOffset(float _Radius);

// Indices of the circles that stay once every circle lying inside another one (internally
// tangent included) is dropped. Two equal circles at the same place both stay.
std::vector<int32_t> DropContained(const std::vector<CircleShape>& _Circles);

struct PairIntersections {
    bool m_AreIsolated = true;
    bool m_HasTopInters = false;
    Intersection m_TopInters;
    bool m_HasBottomInters = false;
    Intersection m_BottomInters;
};
// The crossing points of circles i and j of the working list; a point inside a third
// circle of the list is dropped. Tangent circles meet in one point, given twice.
PairIntersections FindIntersections(const std::vector<CircleShape>& _Circles, int32_t _FromIndex, int32_t _ToIndex);

// Grows _Group (which holds its start) by always taking the next crossing with the smallest
// turn along the current circle; true when it comes back to the start. Chosen members are
// removed from _Intersections.
bool FindGroup(const Intersection& _FromInters, std::vector<Intersection>& _Group,
               std::vector<Intersection>& _Intersections);
// Puts each member's successor (the next crossing along its circle) right after it.
void OrderIntersGroup(const std::vector<CircleShape>& _Circles, std::vector<Intersection>& _IntersGroup);

// The outline of the union of the circles, in the given order (the caller's working list
// before contained circles are dropped). _SafeAngle is the gap left in a lone circle's
// border. On failure the error "Unable to compute groups" is logged.
Outline ComputeOutline(const std::vector<CircleShape>& _Circles, float _SafeAngle);

// Points along an arc, one every GetPerimeterOffset(r) or so, both ends included; an arc
// too short for one segment gives its two ends. Equal angles make a full turn.
std::vector<engine::Vector3> GetArcPoints(const ArcShape& _Arc);
float ArcSweep(float _FromAngle, float _ToAngle);

struct MeshData {
    std::vector<engine::Vector3> m_Vertices;
    std::vector<int32_t> m_Triangles;
    std::vector<engine::Vector2> m_UV;
    std::vector<engine::Vector3> m_Normals;
};
// A vertical wall along the points, seen from both sides: bottom row lowered by
// _UnderHeight, top row _Height above the outline; UVs are the points' world (x, z).
MeshData BuildBorder(const std::vector<engine::Vector3>& _Points, float _UnderHeight, float _Height);
// Segment count of the disc of a circle: floor(2 pi r / segment length).
int32_t DiscSegments(float _Radius);
// A flat fan around the origin with _Segments outer vertices on radius _OuterRadius
// (empty when there are fewer than 3 segments); normals up, UVs the local (x, z).
MeshData BuildDisc(int32_t _Segments, float _OuterRadius);

// The outline as JSON text: {"ok":bool,"groups":[{"lone":bool,"arcs":[{"circle":i,
// "from":deg,"to":deg,"center":[x,y,z],"radius":r,"points":[[x,z],...]}]}]}.
std::string ToJson(const Outline& _Outline);

}  // namespace OutlineGeometry
