/*
 * Works out the outline of a set of overlapping circles on the x/z plane and builds meshes for
 * borders and discs. ComputeOutline drops circles held by others, collects the crossings that no
 * third circle covers, chains them into closed loops and makes each loop a list of arcs.
 * GetArcPoints samples an arc into points, which BuildBorder can raise into a wall. Bearings are
 * degrees from +x towards -z, and loops are walked with the bearing growing. The functions keep no
 * state between calls.
 */
#include "gameplay/world/OutlineGeometry.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Mathf.h"

namespace OutlineGeometry {

using engine::Mathf;
using engine::Vector3;

namespace {

// 2 pi as the float the segment counts are computed with.
constexpr float c_TwoPi = 6.2831855f;

float Repeat360(float _Angle) {
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 below.
    float a = std::fmod(_Angle, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a;
}

bool SameIntersection(const Intersection& _A, const Intersection& _B) {
    // Exact float comparison works because crossings are copied from list to list and not computed
    // again. The height is left out, being 0 in all of them.
    return _A.m_FromIndex == _B.m_FromIndex && _A.m_ToIndex == _B.m_ToIndex && _A.m_FromAngle == _B.m_FromAngle &&
           _A.m_ToAngle == _B.m_ToAngle && _A.m_Position.x == _B.m_Position.x && _A.m_Position.z == _B.m_Position.z;
}

bool Contains(const std::vector<Intersection>& _List, const Intersection& _Item) {
    return std::any_of(_List.begin(), _List.end(), [&](const Intersection& i) { return SameIntersection(i, _Item); });
}

// Circle _Big holds circle _Small: strictly, or touching it from inside. A tangency is
// accepted within a small tolerance, since the centre distance comes out of a square root.
bool Holds(const CircleShape& _Big, const CircleShape& _Small) {
    float d = Distance(_Big.m_Position, _Small.m_Position);
    if (_Big.m_Radius > d + _Small.m_Radius) return true;
    float tolerance = 1e-5f * std::max(1.0f, _Big.m_Radius);
    // A radius of 5 at distance 2 from a radius of 3 fails the strict test (5 > 5) but passes
    // here. Needing the larger radius keeps two equal circles from holding each other.
    return _Big.m_Radius > _Small.m_Radius && _Big.m_Radius + tolerance >= d + _Small.m_Radius;
}

}  // namespace

float Distance(const Vector3& _A, const Vector3& _B) {
    float dx = _A.x - _B.x;
    float dz = _A.z - _B.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool IsInside(const CircleShape& _Circle, const Vector3& _Point) {
    // A point exactly on the rim counts as outside.
    return Distance(_Circle.m_Position, _Point) < _Circle.m_Radius;
}

bool IsInsideOtherCircle(const std::vector<CircleShape>& _Circles, const Vector3& _Point, int32_t _FromIndex,
                         int32_t _ToIndex) {
    for (int32_t k = 0; k < static_cast<int32_t>(_Circles.size()); ++k) {
        // The two circles that make the crossing are skipped, since rounding can put the point
        // slightly inside either of them.
        if (k == _FromIndex || k == _ToIndex) continue;
        if (IsInside(_Circles[static_cast<size_t>(k)], _Point)) return true;
    }
    return false;
}

bool IsInsideAny(const std::vector<CircleShape>& _Circles, const Vector3& _Point) {
    return std::any_of(_Circles.begin(), _Circles.end(), [&](const CircleShape& c) { return IsInside(c, _Point); });
}

float GetSignedAngle(const Vector3& _Center, const Vector3& _Position) {
    float dx = _Position.x - _Center.x;
    float dz = _Position.z - _Center.z;
    if (dx == 0.0f && dz == 0.0f) return 0.0f;
    // The minus turns the angle towards -z: a point straight along +z gives atan2(-1, 0) = -90,
    // stored as 270. PointAt undoes this with the same sign.
    float angle = std::atan2(-dz, dx) * Mathf::Rad2Deg;
    if (angle < 0.0f) angle += 360.0f;
    // Adding 360 to a tiny negative angle can round to 360 itself, which is folded to 0 to keep
    // the range below 360.
    return angle >= 360.0f ? 0.0f : angle;
}

Vector3 PointAt(const Vector3& _Center, float _Radius, float _Bearing) {
    float rad = _Bearing * Mathf::Deg2Rad;
    return {_Center.x + _Radius * std::cos(rad), 0.0f, _Center.z - _Radius * std::sin(rad)};
}

float GetPerimeterOffset(float _Radius) {
    // The wanted distance between neighbouring points on a rim, coarser for larger circles; a
    // radius of exactly 6 already takes 2, and 12 takes 5.
    if (_Radius < 6.0f) return 1.0f;
    if (_Radius < 12.0f) return 2.0f;
    return 5.0f;
}

std::vector<int32_t> DropContained(const std::vector<CircleShape>& _Circles) {
    std::vector<int32_t> working(_Circles.size());
    for (size_t i = 0; i < working.size(); ++i) working[i] = static_cast<int32_t>(i);
    for (size_t i = 0; i < working.size(); ++i) {
        const CircleShape& small = _Circles[static_cast<size_t>(working[i])];
        for (size_t j = 0; j < working.size(); ++j) {
            if (j == i) continue;
            // Holding needs a larger radius, so a pair can't remove each other, and the largest
            // circle always stays. Equal circles at one spot therefore both stay.
            if (Holds(_Circles[static_cast<size_t>(working[j])], small)) {
                working.erase(working.begin() + static_cast<std::ptrdiff_t>(i));
                // Steps back so that the circle which slid into this slot is tested too; at 0 the
                // unsigned index wraps and the loop's increment brings it back to 0.
                --i;
                break;
            }
        }
    }
    return working;
}

PairIntersections FindIntersections(const std::vector<CircleShape>& _Circles, int32_t _FromIndex, int32_t _ToIndex) {
    PairIntersections out;
    const CircleShape& a = _Circles[static_cast<size_t>(_FromIndex)];
    const CircleShape& b = _Circles[static_cast<size_t>(_ToIndex)];
    float r0 = a.m_Radius, r1 = b.m_Radius;
    float dx = b.m_Position.x - a.m_Position.x;
    float dz = b.m_Position.z - a.m_Position.z;
    float d = std::sqrt(dx * dx + dz * dz);
    float ux = 0.0f, uz = 0.0f;
    if (d > c_DirectionEpsilon) {
        ux = dx / d;
        uz = dz / d;
    }
    float radiusGap = std::fabs(r0 - r1);
    // Too far apart, one inside the other, or the same circle: the pair stays isolated. A centre
    // distance of 0 always ends here, which protects the divisions by d below.
    if (d > r0 + r1 || d < radiusGap || (d < Mathf::Epsilon && radiusGap < Mathf::Epsilon)) return out;
    out.m_AreIsolated = false;

    // Distance from the first centre to the line through both crossings. Two circles of radius 5
    // with centres 6 apart give t = 3 and h = 4, so from (0, 0) and (6, 0) the crossings are at z
    // = 4 and z = -4.
    float t = (d * d + r0 * r0 - r1 * r1) / (2.0f * d);
    float px = a.m_Position.x + ux * t;
    float pz = a.m_Position.z + uz * t;
    // Rounding can push the argument a hair below zero for (nearly) tangent circles.
    float h = std::sqrt(std::max(0.0f, r0 * r0 - t * t));
    float ox = dz * h / d;
    float oz = dx * h / d;

    Vector3 top(px - ox, 0.0f, pz + oz);
    // A crossing covered by a third circle lies inside the union and not on its outline, so it is
    // left out, though the pair still counts as touching.
    if (!IsInsideOtherCircle(_Circles, top, _FromIndex, _ToIndex)) {
        out.m_HasTopInters = true;
        // With growing bearings the walk leaves the first circle at the top crossing and enters
        // the second; at the bottom one it goes back. In the example above, it leaves the first at
        // about 306.9 and enters the second at about 233.1.
        out.m_TopInters = {top, _FromIndex, GetSignedAngle(a.m_Position, top), _ToIndex,
                           GetSignedAngle(b.m_Position, top)};
    }
    Vector3 bottom(px + ox, 0.0f, pz - oz);
    if (!IsInsideOtherCircle(_Circles, bottom, _FromIndex, _ToIndex)) {
        out.m_HasBottomInters = true;
        out.m_BottomInters = {bottom, _ToIndex, GetSignedAngle(b.m_Position, bottom), _FromIndex,
                              GetSignedAngle(a.m_Position, bottom)};
    }
    return out;
}

bool FindGroup(const Intersection& _FromInters, std::vector<Intersection>& _Group,
               std::vector<Intersection>& _Intersections) {
    while (true) {
        const Intersection last = _Group.back();
        int32_t chosen = -1;
        float bestTurn = 0.0f;
        for (size_t c = 0; c < _Intersections.size(); ++c) {
            const Intersection& candidate = _Intersections[c];
            if (SameIntersection(candidate, last) || candidate.m_FromIndex != last.m_ToIndex) continue;
            // The next crossing is the first one met on the circle just entered: arriving at 350,
            // one at 10 is 20 ahead and beats one at 300, which is 310 ahead.
            float turn = Repeat360(candidate.m_FromAngle - last.m_ToAngle);
            if (chosen < 0 || turn < bestTurn) {
                chosen = static_cast<int32_t>(c);
                bestTurn = turn;
            }
        }
        if (chosen < 0) return false;
        Intersection next = _Intersections[static_cast<size_t>(chosen)];
        // The start has to be in _Intersections as well as in _Group, or the walk could not find
        // it again and close.
        if (SameIntersection(next, _FromInters)) return true;
        if (Contains(_Group, next)) return false;
        _Group.push_back(next);
        _Intersections.erase(_Intersections.begin() + chosen);
    }
}

void OrderIntersGroup(const std::vector<CircleShape>& _Circles, std::vector<Intersection>& _IntersGroup) {
    for (size_t p = 0; p + 1 < _IntersGroup.size(); ++p) {
        const Intersection& cur = _IntersGroup[p];
        const Vector3& center = _Circles[static_cast<size_t>(cur.m_ToIndex)].m_Position;
        float from = GetSignedAngle(center, cur.m_Position);
        size_t chosen = 0;
        bool found = false;
        float best = 0.0f;
        for (size_t q = p + 1; q < _IntersGroup.size(); ++q) {
            if (_IntersGroup[q].m_FromIndex != cur.m_ToIndex) continue;
            // Measured from the positions, not the stored angles: of the later crossings that
            // leave the circle just entered, the nearest one ahead moves to p + 1.
            float angle = Repeat360(GetSignedAngle(center, _IntersGroup[q].m_Position) - from);
            if (!found || angle < best) {
                found = true;
                best = angle;
                chosen = q;
            }
        }
        std::swap(_IntersGroup[chosen], _IntersGroup[p + 1]);
    }
}

Outline ComputeOutline(const std::vector<CircleShape>& _Circles, float _SafeAngle) {
    Outline outline;
    std::vector<int32_t> keep = DropContained(_Circles);
    std::vector<CircleShape> w;
    w.reserve(keep.size());
    // From here circles are numbered by their place in w; keep turns that number back into the
    // caller's index.
    for (int32_t index : keep) w.push_back(_Circles[static_cast<size_t>(index)]);

    std::vector<bool> lone(w.size(), true);
    std::vector<Intersection> crossings;
    for (int32_t i = 0; i < static_cast<int32_t>(w.size()); ++i) {
        for (int32_t j = i + 1; j < static_cast<int32_t>(w.size()); ++j) {
            PairIntersections pair = FindIntersections(w, i, j);
            if (pair.m_AreIsolated) continue;
            // Cleared even when both crossings are covered, so a circle buried under several
            // others ends up with no arcs and is not drawn as a lone circle either.
            lone[static_cast<size_t>(i)] = false;
            lone[static_cast<size_t>(j)] = false;
            if (pair.m_HasTopInters) crossings.push_back(pair.m_TopInters);
            if (pair.m_HasBottomInters) crossings.push_back(pair.m_BottomInters);
        }
    }

    // A pass that cannot close its loop would fail the same way every time, so the first
    // failure ends the computation; so does a loop beyond the limit.
    std::vector<std::vector<Intersection>> loops;
    for (int32_t pass = 0; !crossings.empty(); ++pass) {
        std::vector<Intersection> group{crossings.front()};
        // FindGroup erases from its list as it walks, so it gets a copy; crossings itself loses
        // only the loops that closed.
        std::vector<Intersection> remaining = crossings;
        if (pass >= c_MaxLoopPasses || !FindGroup(crossings.front(), group, remaining)) {
            engine::Debug::LogError("Unable to compute groups");
            // No group has been stored yet, so a failed outline carries no partial loops.
            outline.m_Ok = false;
            return outline;
        }
        std::erase_if(crossings, [&](const Intersection& x) { return Contains(group, x); });
        loops.push_back(std::move(group));
    }

    for (std::vector<Intersection>& group : loops) {
        OrderIntersGroup(w, group);
        ArcLoop loop;
        for (size_t k = 0; k < group.size(); ++k) {
            int32_t circle = group[k].m_ToIndex;
            const CircleShape& shape = w[static_cast<size_t>(circle)];
            // Each arc starts where the walk enters a circle and ends where the next crossing
            // leaves it; the modulo joins the last arc to the first crossing. The two circles of
            // radius 5 above give two arcs of about 253.7 degrees.
            loop.m_Arcs.push_back({keep[static_cast<size_t>(circle)], group[k].m_ToAngle,
                                   group[(k + 1) % group.size()].m_FromAngle, shape.m_Position, shape.m_Radius});
            lone[static_cast<size_t>(circle)] = false;
        }
        outline.m_Groups.push_back(std::move(loop));
    }
    for (size_t i = 0; i < w.size(); ++i) {
        if (!lone[i]) continue;
        ArcLoop loop;
        loop.m_IsLoneCircle = true;
        // The safe angle is left open at the end of the circle: 1 makes the arc stop at 359. Lone
        // circles come after all the crossing loops.
        loop.m_Arcs.push_back({keep[i], 0.0f, 360.0f - _SafeAngle, w[i].m_Position, w[i].m_Radius});
        outline.m_Groups.push_back(std::move(loop));
    }
    return outline;
}

float ArcSweep(float _FromAngle, float _ToAngle) {
    // An arc from 300 to 60 passes 0 and sweeps 120. Equal angles mean a full turn of 360, as on a
    // circle touched at a single point.
    return _ToAngle > _FromAngle ? _ToAngle - _FromAngle : 360.0f - _FromAngle + _ToAngle;
}

std::vector<Vector3> GetArcPoints(const ArcShape& _Arc) {
    float sweep = ArcSweep(_Arc.m_FromAngle, _Arc.m_ToAngle);
    float r = _Arc.m_Radius;
    // Half a circle of radius 5 is about 15.7 long at a spacing of 1, so it gets 15 steps and 16
    // points. An arc shorter than the spacing gets just its two ends.
    int32_t n = static_cast<int32_t>(std::floor(r * c_TwoPi * (sweep / 360.0f) / GetPerimeterOffset(r)));
    std::vector<Vector3> points;
    if (n > 0) {
        points.reserve(static_cast<size_t>(n) + 1);
        float step = sweep / static_cast<float>(n);
        float bearing = _Arc.m_FromAngle;
        for (int32_t k = 0; k < n; ++k) {
            points.push_back(PointAt(_Arc.m_Center, r, bearing));
            bearing += step;
        }
    } else {
        points.push_back(PointAt(_Arc.m_Center, r, _Arc.m_FromAngle));
    }
    // Computed from the end angle and not from the summed steps, so rounding does not shift the
    // point where the next arc begins.
    points.push_back(PointAt(_Arc.m_Center, r, _Arc.m_ToAngle));
    return points;
}

MeshData BuildBorder(const std::vector<Vector3>& _Points, float _UnderHeight, float _Height) {
    MeshData mesh;
    const int32_t count = static_cast<int32_t>(_Points.size());
    mesh.m_Vertices.resize(static_cast<size_t>(count) * 2);
    mesh.m_UV.resize(static_cast<size_t>(count) * 2);
    for (int32_t k = 0; k < count; ++k) {
        const Vector3& p = _Points[static_cast<size_t>(k)];
        Vector3 low(p.x, p.y - _UnderHeight, p.z);
        mesh.m_Vertices[static_cast<size_t>(k)] = low;
        // The upper row sits _Height above the point itself, since the depth taken off below is
        // added back.
        mesh.m_Vertices[static_cast<size_t>(count + k)] = Vector3(low.x, low.y + _UnderHeight + _Height, low.z);
        mesh.m_UV[static_cast<size_t>(k)] = engine::Vector2(p.x, p.z);
        mesh.m_UV[static_cast<size_t>(count + k)] = engine::Vector2(p.x, p.z);
    }
    for (int32_t k = 0; k + 1 < count; ++k) {
        const int32_t top = count + k;
        // Each span gets two triangles in both windings, so the wall has a face on either side.
        // The last point is not joined to the first; a closed wall needs the first point repeated
        // at the end.
        mesh.m_Triangles.insert(mesh.m_Triangles.end(),
                                {k, top, top + 1, k, top + 1, top, k, k + 1, top + 1, k, top + 1, k + 1});
    }
    return mesh;
}

int32_t DiscSegments(float _Radius) {
    // A radius of 3 gives 18 segments; one of 0.4 gives 2, for which BuildDisc returns an empty
    // mesh.
    return static_cast<int32_t>(std::floor(c_TwoPi * _Radius / GetPerimeterOffset(_Radius)));
}

MeshData BuildDisc(int32_t _Segments, float _OuterRadius) {
    MeshData mesh;
    if (_Segments < 3) return mesh;
    const size_t n = static_cast<size_t>(_Segments);
    mesh.m_Vertices.reserve(n + 1);
    mesh.m_UV.reserve(n + 1);
    mesh.m_Vertices.push_back(Vector3::Zero());
    mesh.m_UV.push_back(engine::Vector2(0.0f, 0.0f));
    float step = 360.0f / static_cast<float>(_Segments);
    float bearing = 0.0f;
    for (size_t m = 1; m <= n; ++m) {
        Vector3 v = PointAt(Vector3::Zero(), _OuterRadius, bearing);
        mesh.m_Vertices.push_back(v);
        mesh.m_UV.push_back(engine::Vector2(v.x, v.z));
        bearing += step;
    }
    mesh.m_Normals.assign(n + 1, Vector3::Up());
    for (int32_t m = 1; m < _Segments; ++m) mesh.m_Triangles.insert(mesh.m_Triangles.end(), {0, m, m + 1});
    // Joins the last rim vertex to the first, as the rim has no duplicate at 360: four segments
    // end with the triangle 0, 4, 1.
    mesh.m_Triangles.insert(mesh.m_Triangles.end(), {0, _Segments, 1});
    return mesh;
}

std::string ToJson(const Outline& _Outline) {
    // The ordered type keeps keys as inserted, where the plain one would sort them.
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (const ArcLoop& loop : _Outline.m_Groups) {
        nlohmann::ordered_json arcs = nlohmann::ordered_json::array();
        for (const ArcShape& arc : loop.m_Arcs) {
            nlohmann::ordered_json points = nlohmann::ordered_json::array();
            for (const Vector3& p : GetArcPoints(arc)) points.push_back({p.x, p.z});
            arcs.push_back({{"circle", arc.m_CircleIndex},
                            {"from", arc.m_FromAngle},
                            {"to", arc.m_ToAngle},
                            {"center", {arc.m_Center.x, arc.m_Center.y, arc.m_Center.z}},
                            {"radius", arc.m_Radius},
                            {"points", std::move(points)}});
        }
        groups.push_back({{"lone", loop.m_IsLoneCircle}, {"arcs", std::move(arcs)}});
    }
    nlohmann::ordered_json root = {{"ok", _Outline.m_Ok}, {"groups", std::move(groups)}};
    return root.dump();
}

}  // namespace OutlineGeometry
