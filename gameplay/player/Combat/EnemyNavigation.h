#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {
class Transform;
}

// What both enemy kinds share to walk over the navigation mesh: a path computed once per
// walk and followed corner by corner at constant speed, height unchanged between corners.
namespace EnemyNavigation {

// Path ends are looked for within this distance of the walker and of its destination.
inline constexpr float c_PathSampleDistance = 10.0f;

// The horizontal (x, z) distance between two points.
float HorizontalDistance(engine::Vector3 _A, engine::Vector3 _B);
// The horizontal unit direction from one point to another; zero when they are closer
// than 0.00001.
engine::Vector3 HorizontalDirection(engine::Vector3 _From, engine::Vector3 _To);
// The unit direction, height included; zero when closer than 0.00001.
engine::Vector3 Direction(engine::Vector3 _From, engine::Vector3 _To);

// The state of one walker's path.
struct PathState {
    bool m_NeedToComputePath = false;
    engine::NavMeshPath m_Path;
    int32_t m_PathIndex = 0;
};

// One movement step of `_Step` units towards `_Target` along the path, computing it first
// when asked. Sets `_TargetDir` to the facing wanted. True on arrival: within `_Tolerance`
// of a corner still ahead, or on the last corner (then `_TargetDir` points at `_Target`,
// horizontally, or in full 3-D with `_FullDirectionOnArrival`).
bool GoToTarget(engine::Transform& _Walker, PathState& _State, engine::Vector3 _Target, float _Tolerance, float _Step,
                engine::Vector3& _TargetDir, bool _FullDirectionOnArrival);

}  // namespace EnemyNavigation
