/*
 * Builds world-space spheres, boxes and capsules and tests them for overlap, nearest point and ray
 * entry. The factories make sizes non-negative and fill in the bounds, which Overlap compares
 * first to reject distant pairs before it picks an exact test for the two types. Tests of a box
 * against a point, segment or ray work in the box's local frame, while a capsule is handled as a
 * segment thickened by its radius. No state is kept between calls.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Squared distance from a point to the box [-h, h] (local frame).
float SqrDistanceToLocalBox(const Vector3& p, const Vector3& h) {
    float d = 0.0f;
    // Each axis adds only how far the point sticks out past the box, so a point inside gives 0.
    // With h = (1, 1, 1), p = (3, 0, -2) gives 4 + 0 + 1 = 5.
    for (int i = 0; i < 3; ++i) {
        float v = p[i];
        if (v < -h[i]) d += (v + h[i]) * (v + h[i]);
        else if (v > h[i]) d += (v - h[i]) * (v - h[i]);
    }
    return d;
}

Vector3 ToBoxLocal(const ColliderShape& box, const Vector3& p) {
    // Rotation keeps lengths, so distances measured in this frame also hold in world space.
    return Quaternion::Inverse(box.rotation) * (p - box.center);
}

bool SphereBox(const ColliderShape& s, const ColliderShape& box) {
    return SqrDistanceToLocalBox(ToBoxLocal(box, s.center), box.halfExtents) <= s.radius * s.radius;
}

bool CapsuleBox(const ColliderShape& c, const ColliderShape& box) {
    Vector3 a = ToBoxLocal(box, c.segmentA);
    Vector3 b = ToBoxLocal(box, c.segmentB);
    const float r2 = c.radius * c.radius;
    // The squared distance along the segment is convex: narrow down on its minimum.
    float lo = 0.0f, hi = 1.0f;
    // Each round keeps two thirds of the range, so 40 rounds narrow it to about 1e-7 of the
    // segment. A sample within the radius already proves contact and ends the search.
    for (int i = 0; i < 40; ++i) {
        float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
        float f1 = SqrDistanceToLocalBox(Vector3::LerpUnclamped(a, b, m1), box.halfExtents);
        if (f1 <= r2) return true;
        float f2 = SqrDistanceToLocalBox(Vector3::LerpUnclamped(a, b, m2), box.halfExtents);
        if (f2 <= r2) return true;
        // By convexity the minimum cannot lie beyond m2 when f1 is smaller, nor before m1
        // otherwise.
        if (f1 < f2) hi = m2;
        else lo = m1;
    }
    // The samples only close in on the segment's ends, so both ends are also tested directly.
    return SqrDistanceToLocalBox(Vector3::LerpUnclamped(a, b, (lo + hi) * 0.5f), box.halfExtents) <= r2 ||
           SqrDistanceToLocalBox(a, box.halfExtents) <= r2 || SqrDistanceToLocalBox(b, box.halfExtents) <= r2;
}

// Separating-axis test of two oriented boxes.
bool BoxBox(const ColliderShape& A, const ColliderShape& B) {
    Vector3 au[3] = {A.rotation * Vector3::Right(), A.rotation * Vector3::Up(), A.rotation * Vector3::Forward()};
    Vector3 bu[3] = {B.rotation * Vector3::Right(), B.rotation * Vector3::Up(), B.rotation * Vector3::Forward()};
    const Vector3& a = A.halfExtents;
    const Vector3& b = B.halfExtents;
    float R[3][3], AbsR[3][3];
    constexpr float eps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R expresses B's axes in A's frame, which lets the projections below reuse these nine
            // dot products.
            R[i][j] = Vector3::Dot(au[i], bu[j]);
            // Nearly parallel edges have a cross product close to zero, where rounding could
            // report a false gap. The small addition prevents that by leaning borderline cases
            // towards overlap.
            AbsR[i][j] = std::fabs(R[i][j]) + eps;
        }
    Vector3 d = B.center - A.center;
    float t[3] = {Vector3::Dot(d, au[0]), Vector3::Dot(d, au[1]), Vector3::Dot(d, au[2])};
    // A's face axes: the boxes are apart if the centre offset along one exceeds both reaches. For
    // aligned boxes of half size 1, an offset of 2.5 exceeds 1 + 1 and separates them, while 2
    // counts as touching.
    for (int i = 0; i < 3; ++i) {
        float ra = a[i], rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    // B's face axes, with the centre offset turned into B's frame through R.
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j], rb = b[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    // The nine cross products of an edge of A and an edge of B find gaps between boxes that pass
    // edge to edge, which face axes can miss. They need no normalising because both sides of the
    // comparison scale alike.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool RaySphere(const Vector3& c, float r, const Ray& ray, float& t, Vector3& normal) {
    Vector3 m = ray.origin - c;
    float cc = m.SqrMagnitude() - r * r;
    if (cc < 0.0f) return false;  // starts inside
    // The quadratic's leading term is taken as 1, so the ray direction must have unit length.
    float b = Vector3::Dot(m, ray.direction);
    if (b > 0.0f) return false;  // outside and pointing away
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    // The smaller root is the entry. From 5 units in front of a sphere of radius 1, b = -5, cc =
    // 24 and disc = 1, so t = 4.
    t = std::max(0.0f, -b - std::sqrt(disc));
    // With radius 0 there is no surface direction to derive, so the normal faces back along the
    // ray.
    normal = r > 0.0f ? (ray.GetPoint(t) - c) / r : -ray.direction;
    return true;
}

bool RayBox(const ColliderShape& box, const Ray& ray, float& t, Vector3& normal) {
    Quaternion inv = Quaternion::Inverse(box.rotation);
    Vector3 o = inv * (ray.origin - box.center);
    Vector3 d = inv * ray.direction;
    const Vector3& h = box.halfExtents;
    if (std::fabs(o.x) <= h.x && std::fabs(o.y) <= h.y && std::fabs(o.z) <= h.z) return false;
    // tmin is the latest entry and tmax the earliest exit over the three pairs of faces; the ray
    // hits only if it has entered all pairs before leaving one.
    float tmin = 0.0f, tmax = Mathf::Infinity;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them: it misses if it starts outside them,
        // and otherwise this axis sets no limit. This also avoids dividing by nearly zero.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv_d = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv_d, t2 = (h[i] - o[i]) * inv_d;
        // Travelling in the positive direction, the ray enters through the negative face, so the
        // outward normal is -1; a swap means the opposite.
        float s = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        // This also rejects a box behind the origin, whose exit distance is negative while tmin
        // starts at 0.
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;
    Vector3 n;
    n[axis] = sign;
    t = tmin;
    normal = box.rotation * n;
    return true;
}

bool RayCapsule(const ColliderShape& c, const Ray& ray, float& t, Vector3& normal) {
    Vector3 onSegment = shapes::ClosestPointOnSegment(c.segmentA, c.segmentB, ray.origin);
    if ((ray.origin - onSegment).SqrMagnitude() < c.radius * c.radius) return false;  // starts inside
    bool any = false;
    float best = Mathf::Infinity;
    Vector3 bestNormal;
    float ts;
    Vector3 ns;
    // The surface is two end spheres plus a cylinder side, and the nearest entry among them wins.
    if (RaySphere(c.segmentA, c.radius, ray, ts, ns) && ts < best) {
        best = ts, bestNormal = ns, any = true;
    }
    if (RaySphere(c.segmentB, c.radius, ray, ts, ns) && ts < best) {
        best = ts, bestNormal = ns, any = true;
    }
    Vector3 axis = c.segmentB - c.segmentA;
    float length = axis.Magnitude();
    if (length > 1e-6f) {
        Vector3 u = axis / length;
        Vector3 m = ray.origin - c.segmentA;
        // Removing the part along the axis turns the side test into a ray against a circle. The
        // shortened direction is no longer unit length, so the full quadratic with A is needed.
        Vector3 dp = ray.direction - u * Vector3::Dot(ray.direction, u);
        Vector3 mp = m - u * Vector3::Dot(m, u);
        float A = dp.SqrMagnitude();
        // A ray along the axis cannot enter through the side, which leaves only the end spheres.
        if (A > 1e-12f) {
            float B = 2.0f * Vector3::Dot(mp, dp);
            float C = mp.SqrMagnitude() - c.radius * c.radius;
            float disc = B * B - 4.0f * A * C;
            if (disc >= 0.0f) {
                float tc = (-B - std::sqrt(disc)) / (2.0f * A);
                float s = Vector3::Dot(m + ray.direction * tc, u);
                // s is the hit's position along the axis; outside 0 to length the side has ended
                // and only a sphere can be hit.
                if (tc >= 0.0f && s >= 0.0f && s <= length && tc < best) {
                    best = tc;
                    bestNormal = (mp + dp * tc).Normalized();
                    any = true;
                }
            }
        }
    }
    if (!any) return false;
    t = best;
    normal = bestNormal;
    return true;
}

}  // namespace

ColliderShape ColliderShape::Sphere(const Vector3& center, float radius) {
    ColliderShape s;
    s.type = Type::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    s.bounds = Bounds(center, Vector3::One() * (2.0f * s.radius));
    return s;
}

ColliderShape ColliderShape::Box(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation) {
    ColliderShape s;
    s.type = Type::Box;
    s.center = center;
    s.halfExtents = Abs(halfExtents);
    s.rotation = rotation;
    // Summing the absolute rotated half axes gives the farthest reach on each world axis. Half
    // extents of 1 turned 45 degrees about y reach 0.707 + 0.707 = 1.414 on x, so the bounds are
    // 2.828 wide there.
    Vector3 x = Abs(rotation * Vector3(s.halfExtents.x, 0, 0));
    Vector3 y = Abs(rotation * Vector3(0, s.halfExtents.y, 0));
    Vector3 z = Abs(rotation * Vector3(0, 0, s.halfExtents.z));
    s.bounds = Bounds(center, (x + y + z) * 2.0f);
    return s;
}

ColliderShape ColliderShape::Capsule(const Vector3& a, const Vector3& b, float radius) {
    ColliderShape s;
    s.type = Type::Capsule;
    s.segmentA = a;
    s.segmentB = b;
    s.center = (a + b) * 0.5f;
    s.radius = std::fabs(radius);
    Vector3 r = Vector3::One() * s.radius;
    s.bounds.SetMinMax(Vector3::Min(a, b) - r, Vector3::Max(a, b) + r);
    return s;
}

namespace shapes {

Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    // Coinciding ends would make the division below 0 / 0.
    if (len2 <= 0.0f) return a;
    float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

float SegmentSegmentSqrDistance(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps) return r.SqrMagnitude();
    if (a <= eps) {
        t = Mathf::Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            s = Mathf::Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // This is the nearest point between the infinite lines. For parallel segments denom is
            // near zero, so s starts at 0 and t is derived from it.
            s = denom > eps ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped to an end, the earlier s may no longer be nearest, so it is solved
            // again for that end.
            if (t < 0.0f) {
                t = 0.0f;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).SqrMagnitude();
}

bool Overlap(const ColliderShape& a, const ColliderShape& b) {
    using T = ColliderShape::Type;
    if (!a.bounds.Intersects(b.bounds)) return false;
    // One swap puts the lower type first, so each case needs to handle only its own type and later
    // ones.
    if (a.type > b.type) return Overlap(b, a);  // Sphere < Box < Capsule
    float rr = a.radius + b.radius;
    switch (a.type) {
        case T::Sphere:
            if (b.type == T::Sphere) return (a.center - b.center).SqrMagnitude() <= rr * rr;
            if (b.type == T::Box) return SphereBox(a, b);
            return (ClosestPointOnSegment(b.segmentA, b.segmentB, a.center) - a.center).SqrMagnitude() <= rr * rr;
        case T::Box:
            if (b.type == T::Box) return BoxBox(a, b);
            return CapsuleBox(b, a);
        case T::Capsule:
            return SegmentSegmentSqrDistance(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= rr * rr;
    }
    return false;
}

Vector3 ClosestPoint(const ColliderShape& shape, const Vector3& p) {
    switch (shape.type) {
        case ColliderShape::Type::Sphere: {
            Vector3 d = p - shape.center;
            if (d.SqrMagnitude() <= shape.radius * shape.radius) return p;
            // p is outside here, so d is not zero and has a direction.
            return shape.center + d.Normalized() * shape.radius;
        }
        case ColliderShape::Type::Box: {
            Vector3 l = ToBoxLocal(shape, p);
            const Vector3& h = shape.halfExtents;
            // Clamping leaves a point inside unchanged, so it comes back as itself apart from
            // rounding.
            Vector3 c{Mathf::Clamp(l.x, -h.x, h.x), Mathf::Clamp(l.y, -h.y, h.y), Mathf::Clamp(l.z, -h.z, h.z)};
            return shape.center + shape.rotation * c;
        }
        case ColliderShape::Type::Capsule: {
            Vector3 q = ClosestPointOnSegment(shape.segmentA, shape.segmentB, p);
            Vector3 d = p - q;
            if (d.SqrMagnitude() <= shape.radius * shape.radius) return p;
            return q + d.Normalized() * shape.radius;
        }
    }
    return p;
}

bool Raycast(const ColliderShape& shape, const Ray& ray, float maxDistance, float& distance, Vector3& normal) {
    float t = 0.0f;
    Vector3 n;
    bool hit = false;
    switch (shape.type) {
        case ColliderShape::Type::Sphere: hit = RaySphere(shape.center, shape.radius, ray, t, n); break;
        case ColliderShape::Type::Box: hit = RayBox(shape, ray, t, n); break;
        case ColliderShape::Type::Capsule: hit = RayCapsule(shape, ray, t, n); break;
    }
    // A hit at exactly maxDistance counts, and the outputs stay untouched on a miss.
    if (!hit || t > maxDistance) return false;
    distance = t;
    normal = n;
    return true;
}

}  // namespace shapes
}  // namespace engine
