/*
 * Implements the longer Vector3 operations: stepping, angles, projection, spherical interpolation
 * and damped following. They build on each other: RotateTowards uses Angle and SlerpUnclamped, and
 * falls back to MoveTowards when a vector has no usable direction. Nothing is stored between
 * calls; SmoothDamp keeps its motion in the caller's velocity argument.
 */
#include "engine/Vector3.h"

#include "engine/Time.h"

namespace engine {

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sq = d.SqrMagnitude();
    // The zero test prevents 0 / 0 below, and returning target avoids rounding error on arrival. A
    // negative step never counts as reaching the target unless the points already coincide.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sq);
    return current + d / dist * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = v.SqrMagnitude();
    // Comparing squares saves a root for short vectors. An infinite maxLength never passes this
    // test, so v comes back unchanged.
    if (sq > maxLength * maxLength) {
        float m = std::sqrt(sq);
        return v / m * maxLength;
    }
    return v;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Keeps rounding error from taking acos outside its domain.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    // The cross product points along the turn axis, so its dot with `axis` is positive when both
    // lie on the same side. Forward to Right about Up gives +90.
    float sign = Mathf::Sign(Dot(axis, Cross(from, to)));
    return unsignedAngle * sign;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return Zero();
    // Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) on (2, 0, 0)
    // gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float sqrMag = Dot(planeNormal, planeNormal);
    // Without a usable normal there is no plane, so the vector stays whole, whereas Project gives
    // zero.
    if (sqrMag < Mathf::Epsilon) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sqrMag);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    float f = -2.0f * Dot(normal, direction);
    return normal * f + direction;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float la = a.Magnitude(), lb = b.Magnitude();
    // A near-zero vector has no direction to turn, so the blend is linear.
    if (la < kEpsilon || lb < kEpsilon) return LerpUnclamped(a, b, t);
    Vector3 ua = a / la, ub = b / lb;
    float dot = Mathf::Clamp(Dot(ua, ub), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    // Removes from ub its part along ua, leaving the perpendicular direction in the plane of the
    // turn. ua and rel then act as the two axes of that plane.
    Vector3 rel = ub - ua * dot;
    if (rel.SqrMagnitude() < kEpsilon * kEpsilon) {
        // Almost the same direction: rel is too short to normalise, and a linear blend is
        // practically identical.
        if (dot > 0.0f) return LerpUnclamped(a, b, t);
        // Opposite directions: turn about any axis perpendicular to a.
        Vector3 axis = Cross(ua, Right());
        // When a lies nearly along the x axis, its cross product with Right vanishes, so Up is
        // used instead.
        if (axis.SqrMagnitude() < kEpsilon) axis = Cross(ua, Up());
        // The path passes through this direction: for exact opposites, t = 0.5 makes theta 90
        // degrees and dir equals rel.
        rel = axis.Normalized();
    } else {
        rel.Normalize();
    }
    Vector3 dir = ua * std::cos(theta) + rel * std::sin(theta);
    // From (1, 0, 0) to (0, 0, 2) at t = 0.5, the 45 degree direction is scaled to 1.5, giving
    // about (1.06, 0, 1.06).
    return dir * (la + (lb - la) * t);
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float lc = current.Magnitude(), lt = target.Magnitude();
    if (lc < kEpsilon || lt < kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    float angle = Angle(current, target) * Mathf::Deg2Rad;
    float length = Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
    // Already aligned: only the length changes, and the division by angle below is avoided.
    if (angle < 1e-6f) return current / lc * length;
    // Turns the allowed radians into a fraction of the whole turn: pi / 4 out of pi / 2 gives 0.5.
    // The cap at 1 prevents turning past the target.
    float t = Mathf::Min(1.0f, maxRadiansDelta / angle);
    return SlerpUnclamped(current / lc, target / lt, t).Normalized() * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A polynomial approximation of e^-x. With smoothTime 0.5 and deltaTime 0.1, omega is 4, x is
    // 0.4 and the result is about 0.670.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    // Limiting the gap limits the speed. `to` is then a nearer goal on the same line, which is why
    // the real target was saved first.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    Vector3 to = current - change;
    Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * exp;
    Vector3 output = to + (change + temp) * exp;
    // A positive dot means output lies beyond the real target as seen from current, so it snaps
    // there and stops.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        // output equals originalTo here, so the velocity becomes zero; the test on deltaTime
        // avoids 0 / 0.
        currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : Zero();
    }
    return output;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, Time::DeltaTime());
}

}  // namespace engine
