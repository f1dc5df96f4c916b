/*
 * Builds quaternions from Euler angles, axes and directions, converts them back, and blends
 * between them. Since q and -q are the same rotation, the angle and blending code flips signs to
 * stay on the shorter arc. Normalize closes most paths and turns degenerate input into identity.
 * The clamped blends and RotateTowards only choose t and leave the work to the unclamped versions.
 */
#include "engine/Quaternion.h"

#include <cmath>

namespace engine {
namespace {

// Rotation matrix (row-major) from basis vectors given as columns.
Quaternion FromMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
                      double m22) {
    // Expects orthonormal, right-handed axes. Each branch makes s four times a component known to
    // be large enough to divide by; the others follow from sums or differences of mirrored
    // entries. The identity matrix has trace 3, so s = 4 and qw = 1.
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        // A half turn about x has diagonal 1, -1, -1: the trace is -1, w is 0, and s = 4 gives qx
        // = 1.
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion::Normalize(
        {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)});
}

// Maps a angle into [0, 360): -90 becomes 270. A tiny negative such as -1e-9 rounds up to 360 when
// narrowed to float, so the last line turns that into 0.
float WrapDegrees(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Pi / 360 converts degrees to radians and halves them, as quaternions use half angles.
    // Euler(0, 90, 0) gives y = w = 0.7071.
    double hx = ex * (3.14159265358979323846 / 360.0);
    double hy = ey * (3.14159265358979323846 / 360.0);
    double hz = ez * (3.14159265358979323846 / 360.0);
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz
    double x = cy * sx * cz + sy * cx * sz;
    double y = sy * cx * cz - cy * sx * sz;
    double z = cy * cx * sz - sy * sx * cz;
    double w = cy * cx * cz + sy * sx * sz;
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
}

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalize(*this);
    double x = q.x, y = q.y, z = q.z, w = q.w;
    // Matrix entries used by the z-x-y decomposition (R = Ry * Rx * Rz).
    double m02 = 2.0 * (x * z + w * y);
    double m10 = 2.0 * (x * y + w * z);
    double m11 = 1.0 - 2.0 * (x * x + z * z);
    double m12 = 2.0 * (y * z - w * x);
    double m22 = 1.0 - 2.0 * (x * x + y * y);
    double m00 = 1.0 - 2.0 * (y * y + z * z);
    double m20 = 2.0 * (x * z - w * y);
    double sx = -m12;
    if (sx > 1.0) sx = 1.0;
    if (sx < -1.0) sx = -1.0;
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    double ax, ay, az;
    // Within about 0.06 degrees of vertical the cosine of x nears zero, and with it both arguments
    // of each atan2 here, so y and z can no longer be told apart.
    if (std::fabs(sx) < 0.9999995) {
        ax = std::asin(sx);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: the z turn folds into y.
        ax = sx > 0 ? 3.14159265358979323846 / 2.0 : -3.14159265358979323846 / 2.0;
        // With z fixed at 0, m00 is cos y and -m20 is sin y. Euler(90, 30, 10) therefore comes
        // back as about (90, 20, 0).
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    return {WrapDegrees(ax * toDeg), WrapDegrees(ay * toDeg), WrapDegrees(az * toDeg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Keeps the angle within 0 to 180: a w of -0.7071 would read as 270 degrees, and becomes 90
    // about the opposite axis.
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    // s is the sine of the half angle; near zero there is no meaningful axis to divide out, so a
    // fixed unit one is returned.
    if (s < 1e-6f) {
        axis = Vector3::Right();
    } else {
        axis = Vector3(q.x / s, q.y / s, q.z / s);
    }
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Identity();
    double half = angle * (3.14159265358979323846 / 360.0);
    double s = std::sin(half);
    return {static_cast<float>(n.x * s), static_cast<float>(n.y * s), static_cast<float>(n.z * s),
            static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vector3 r = Vector3::Cross(upwards, f);
    // A zero `upwards` also lands here, since its cross product is zero.
    if (r.SqrMagnitude() < 1e-12f) {
        // Up is parallel to forward: take the shortest turn from the forward axis.
        return FromToRotation(Vector3::Forward(), f);
    }
    // The cross product shrinks as `upwards` leans towards f. Once r is unit length, u is too,
    // because f and r are perpendicular.
    r.Normalize();
    Vector3 u = Vector3::Cross(f, r);
    return FromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return Identity();
    // For opposite directions the cross product vanishes and 1 + d nears zero, so a half turn
    // about any perpendicular axis is used. Up replaces right when a lies along right.
    if (d <= -1.0f + 1e-7f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Cross product and 1 + d are the wanted quaternion scaled by twice the half-angle cosine, so
    // normalising suffices without trigonometry. Right to up gives (0, 0, 1, 1), a 90 degree turn
    // about z.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    // Dividing by the squared length keeps this a true inverse for non-unit input: w = 2 alone
    // gives 0.5.
    float n = Dot(q, q);
    if (n == 0.0f) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float m = std::sqrt(Dot(q, q));
    // The finite test also catches NaN, which passes the first comparison.
    if (m < Mathf::Epsilon || !std::isfinite(m)) return Identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    // Differences below roughly 0.16 degrees report as exactly 0, which RotateTowards relies on.
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    double ax = a.x, ay = a.y, az = a.z, aw = a.w;
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    double cosom = ax * bx + ay * by + az * bz + aw * bw;
    // A negative dot product means b is the far representation; negating it keeps the rotation and
    // shortens the path.
    if (cosom < 0.0) {
        cosom = -cosom;
        bx = -bx;
        by = -by;
        bz = -bz;
        bw = -bw;
    }
    double s0, s1;
    // Nearly equal inputs would divide by a sine close to zero, so plain linear weights take over.
    // For rotations 90 degrees apart, omega is 45 degrees and t = 0.5 gives both weights 0.541.
    if (1.0 - cosom > 1e-6) {
        double omega = std::acos(cosom > 1.0 ? 1.0 : cosom);
        double sinom = std::sin(omega);
        s0 = std::sin((1.0 - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    } else {
        s0 = 1.0 - t;
        s1 = t;
    }
    return Normalize({static_cast<float>(s0 * ax + s1 * bx), static_cast<float>(s0 * ay + s1 * by),
                      static_cast<float>(s0 * az + s1 * bz), static_cast<float>(s0 * aw + s1 * bw)});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float s = 1.0f - t, u = t * sign;
    return Normalize({a.x * s + b.x * u, a.y * s + b.y * u, a.z * s + b.z * u, a.w * s + b.w * u});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero and lands exactly on the target.
    if (angle == 0.0f) return to;
    // The cap prevents overshoot: 30 degrees of a 90 degree gap gives t = 1/3. A negative step
    // gives a negative t and turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
