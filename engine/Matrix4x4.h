#pragma once

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {

// An affine transform as a 4x4 matrix, m[row][column], acting on column vectors: the last
// column is the translation and the last row stays (0, 0, 0, 1).
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static constexpr Matrix4x4 Identity() { return {}; }

    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
        Matrix4x4 r;
        Rotation3x3(rotation, r.m);
        const float s[3] = {scale.x, scale.y, scale.z};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) r.m[row][col] *= s[col];
        r.m[0][3] = position.x;
        r.m[1][3] = position.y;
        r.m[2][3] = position.z;
        return r;
    }

    // The inverse of TRS(position, rotation, scale), where a zero scale on an axis inverts
    // to zero on that axis (the point is flattened there rather than sent to infinity).
    static Matrix4x4 InverseTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
        float rot[4][4];
        Rotation3x3(rotation, rot);
        const float s[3] = {SafeInverse(scale.x), SafeInverse(scale.y), SafeInverse(scale.z)};
        Matrix4x4 r;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) r.m[row][col] = s[row] * rot[col][row];
            r.m[row][3] = -(r.m[row][0] * position.x + r.m[row][1] * position.y + r.m[row][2] * position.z);
        }
        return r;
    }

    Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }
    float operator()(int row, int column) const { return m[row][column]; }

    // Composition of two affine transforms: (a * b) applies b first, then a.
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                r.m[row][col] = a.m[row][0] * b.m[0][col] + a.m[row][1] * b.m[1][col] + a.m[row][2] * b.m[2][col];
            r.m[row][3] = a.m[row][0] * b.m[0][3] + a.m[row][1] * b.m[1][3] + a.m[row][2] * b.m[2][3] + a.m[row][3];
        }
        return r;
    }

private:
    static float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
    // The rotation part, as the rotation of a vector by the quaternion computes it.
    static void Rotation3x3(const Quaternion& q, float (&r)[4][4]) {
        float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
        float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
        float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
        r[0][0] = 1.0f - (yy + zz), r[0][1] = xy - wz, r[0][2] = xz + wy;
        r[1][0] = xy + wz, r[1][1] = 1.0f - (xx + zz), r[1][2] = yz - wx;
        r[2][0] = xz - wy, r[2][1] = yz + wx, r[2][2] = 1.0f - (xx + yy);
    }
};

}  // namespace engine
