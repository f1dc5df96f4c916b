/*
 * Checks the geometry that turns overlapping circles into the outline of their union and then into
 * meshes. ComputeOutline joins the crossings of circle pairs into closed loops of arcs,
 * GetArcPoints samples an arc, and BuildBorder and BuildDisc make the wall and the filled disc.
 * The tests take the stages apart as well as running them together, and share one angle
 * convention: degrees from +X turning toward -Z. A set of parameterised shapes checks the loops
 * both by count and by probing points beside the arcs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "gameplay/world/OutlineGeometry.h"

using namespace OutlineGeometry;
using engine::Vector3;

namespace {

CircleShape C(float _X, float _Z, float _R) { return {Vector3(_X, 0.0f, _Z), _R}; }

// A ring of equal circles around the origin.
std::vector<CircleShape> Ring(int _Count, float _Distance, float _Radius) {
    std::vector<CircleShape> out;
    for (int k = 0; k < _Count; ++k) {
        // 6.2831853 is a full turn in radians, so the circles are evenly spaced and the last one
        // neighbours the first.
        float a = static_cast<float>(k) * 6.2831853f / static_cast<float>(_Count);
        out.push_back(C(_Distance * std::cos(a), _Distance * std::sin(a), _Radius));
    }
    return out;
}

size_t ArcCount(const Outline& _Outline) {
    size_t n = 0;
    for (const ArcLoop& loop : _Outline.m_Groups) n += loop.m_Arcs.size();
    return n;
}

// Every arc of the outline runs along the edge of the union: a hair outside its middle no
// circle covers the point, a hair inside its own circle does.
void ExpectArcsOnTheEdge(const std::vector<CircleShape>& _Circles, const Outline& _Outline) {
    for (const ArcLoop& loop : _Outline.m_Groups) {
        for (const ArcShape& arc : loop.m_Arcs) {
            // The sweep is used because an arc may pass through 0 degrees. From 221.41 to 138.59
            // it is 277.18, so the middle is 360, the far right of the circle; the plain average
            // of 180 would lie inside the neighbour.
            float middle = arc.m_FromAngle + ArcSweep(arc.m_FromAngle, arc.m_ToAngle) * 0.5f;
            Vector3 out = PointAt(arc.m_Center, arc.m_Radius + 1e-3f, middle);
            Vector3 in = PointAt(arc.m_Center, arc.m_Radius - 1e-3f, middle);
            EXPECT_FALSE(IsInsideAny(_Circles, out)) << "arc of circle " << arc.m_CircleIndex << " at " << middle;
            // m_CircleIndex refers to the list of circles given to ComputeOutline, so it can be
            // used directly on that same list.
            EXPECT_TRUE(IsInside(_Circles[static_cast<size_t>(arc.m_CircleIndex)], in));
        }
    }
}

struct UnionCase {
    const char* name;
    std::vector<CircleShape> circles;
    size_t groups;
    size_t arcs;
    // Loops that consist of one untouched circle, counted apart because they have an arc but no
    // crossing.
    size_t loneGroups;
    std::vector<Vector3> inside;
    std::vector<Vector3> outside;
};

// Test names and failure messages show the shape, not the bytes of the row.
void PrintTo(const UnionCase& _Case, std::ostream* _Out) { *_Out << _Case.name; }

class UnionOutline : public ::testing::TestWithParam<UnionCase> {};

}  // namespace

TEST_P(UnionOutline, HasTheExpectedLoopsAndArcsAlongTheEdge) {
    const UnionCase& c = GetParam();
    Outline outline = ComputeOutline(c.circles, 0.1f);
    ASSERT_TRUE(outline.m_Ok);
    EXPECT_EQ(outline.m_Groups.size(), c.groups);
    EXPECT_EQ(ArcCount(outline), c.arcs);
    size_t lone = 0;
    for (const ArcLoop& loop : outline.m_Groups) lone += loop.m_IsLoneCircle ? 1 : 0;
    EXPECT_EQ(lone, c.loneGroups);
    ExpectArcsOnTheEdge(c.circles, outline);
    for (const Vector3& p : c.inside) EXPECT_TRUE(IsInsideAny(c.circles, p)) << p.x << "," << p.z;
    for (const Vector3& p : c.outside) EXPECT_FALSE(IsInsideAny(c.circles, p)) << p.x << "," << p.z;
}

// In the ring, neighbours are about 2.30 apart (6 times sin 22.5°), less than the 2.4 of two
// radii, so they overlap. Each of the 8 circles gives an outer and an inner arc, hence 16 arcs in
// 2 loops. In the chain the middle circle gives two arcs and the ends one each, hence 4. In the
// last shape the crossing at (0.75, 0.66) is about 0.14 from the third centre, within its radius
// of 0.5, so it is not on the edge. The names must suit test names, so they hold letters alone.
INSTANTIATE_TEST_SUITE_P(
    Shapes, UnionOutline,
    ::testing::Values(
        UnionCase{"TwoOverlapping", {C(0, 0, 1), C(1.5f, 0, 1)}, 1, 2, 0,
                  {{0.75f, 0, 0}, {-0.9f, 0, 0}, {2.4f, 0, 0}}, {{0.75f, 0, 0.7f}, {2.6f, 0, 0}, {-1.01f, 0, 0}}},
        UnionCase{"ThreeInAChain", {C(0, 0, 1), C(1.5f, 0, 1), C(3, 0, 1)}, 1, 4, 0,
                  {{3.9f, 0, 0}, {2.25f, 0, 0}}, {{0.75f, 0, 0.7f}, {2.25f, 0, 0.7f}, {4.1f, 0, 0}}},
        UnionCase{"OneInsideAnother", {C(0, 0, 3), C(0.5f, 0, 1)}, 1, 1, 1, {{0, 0, 2.9f}, {1.4f, 0, 0}},
                  {{3.01f, 0, 0}}},
        UnionCase{"TangentOutside", {C(0, 0, 1), C(2, 0, 1)}, 1, 2, 0, {{-0.9f, 0, 0}, {2.9f, 0, 0}},
                  {{1, 0, 0.5f}, {3.1f, 0, 0}}},
        UnionCase{"TangentInside", {C(0, 0, 2), C(1, 0, 1)}, 1, 1, 1, {{1.9f, 0, 0}}, {{2.01f, 0, 0}}},
        UnionCase{"RingAroundAHole", Ring(8, 3, 1.2f), 2, 16, 0, {{3, 0, 0}, {0, 0, 3.9f}},
                  {{0, 0, 0}, {1.5f, 0, 0}, {4.3f, 0, 0}}},
        UnionCase{"ApartFromEachOther", {C(0, 0, 1), C(5, 0, 1)}, 2, 2, 2, {{5.5f, 0, 0}}, {{2.5f, 0, 0}}},
        UnionCase{"EqualAtTheSamePlace", {C(1, 1, 2), C(1, 1, 2)}, 2, 2, 2, {{1, 0, 2.9f}}, {{3.1f, 0, 1}}},
        UnionCase{"CrossingInsideAThird", {C(0, 0, 1), C(1.5f, 0, 1), C(0.75f, 0.8f, 0.5f)}, 1, 3, 0,
                  {{0.75f, 0, 1.2f}}, {{0.75f, 0, 1.35f}}}),
    [](const ::testing::TestParamInfo<UnionCase>& _Info) { return std::string(_Info.param.name); });

TEST(OutlineGeometry, TwoOverlappingCirclesCrossWhereTheWorkedExampleSays) {
    std::vector<CircleShape> w{C(0, 0, 1), C(1.5f, 0, 1)};
    PairIntersections pair = FindIntersections(w, 0, 1);
    ASSERT_FALSE(pair.m_AreIsolated);
    ASSERT_TRUE(pair.m_HasTopInters && pair.m_HasBottomInters);
    // The centres are 1.5 apart with equal radii, so the crossing lies halfway at x = 0.75, and z
    // is the root of 1 - 0.5625, about 0.6614.
    EXPECT_NEAR(pair.m_TopInters.m_Position.x, 0.75f, 1e-5f);
    EXPECT_NEAR(pair.m_TopInters.m_Position.z, 0.6614f, 1e-4f);
    EXPECT_EQ(pair.m_TopInters.m_FromIndex, 0);
    // The crossing is 41.41 degrees off the line between the centres. Since bearings turn toward
    // -Z, a point at +Z is seen from the first circle at 360 - 41.41 and from the second at 180 +
    // 41.41.
    EXPECT_NEAR(pair.m_TopInters.m_FromAngle, 318.59f, 0.01f);
    EXPECT_NEAR(pair.m_TopInters.m_ToAngle, 221.41f, 0.01f);
    // The bottom crossing leads from circle 1 back to circle 0, opposite to the top one. An arc
    // runs on one circle from where a crossing arrives to where the next one leaves, which closes
    // the loop.
    EXPECT_EQ(pair.m_BottomInters.m_FromIndex, 1);
    EXPECT_NEAR(pair.m_BottomInters.m_FromAngle, 138.59f, 0.01f);
    EXPECT_NEAR(pair.m_BottomInters.m_ToAngle, 41.41f, 0.01f);

    Outline outline = ComputeOutline(w, 0.1f);
    ASSERT_EQ(outline.m_Groups.size(), 1u);
    const auto& arcs = outline.m_Groups[0].m_Arcs;
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[0].m_CircleIndex, 1);  // B's outer side, 277.2 degrees
    EXPECT_NEAR(arcs[0].m_FromAngle, 221.41f, 0.01f);
    EXPECT_NEAR(arcs[0].m_ToAngle, 138.59f, 0.01f);
    EXPECT_NEAR(ArcSweep(arcs[0].m_FromAngle, arcs[0].m_ToAngle), 277.18f, 0.02f);
    EXPECT_EQ(arcs[1].m_CircleIndex, 0);
    EXPECT_NEAR(arcs[1].m_FromAngle, 41.41f, 0.01f);
    EXPECT_NEAR(arcs[1].m_ToAngle, 318.59f, 0.01f);
}

TEST(OutlineGeometry, BearingsTurnFromPlusXTowardMinusZ) {
    struct Row {
        Vector3 p;
        float bearing;
    };
    // The last row differs from the origin in height alone. Height plays no part, and a point with
    // no horizontal direction gets bearing 0.
    for (const Row& row : {Row{{1, 0, 0}, 0.0f}, Row{{0, 0, -1}, 90.0f}, Row{{-1, 0, 0}, 180.0f},
                           Row{{0, 0, 1}, 270.0f}, Row{{0, 5, 0}, 0.0f}}) {
        EXPECT_NEAR(GetSignedAngle(Vector3::Zero(), row.p), row.bearing, 1e-4f) << row.p.x << "," << row.p.z;
    }
    Vector3 p = PointAt(Vector3(2, 0, 3), 2.0f, 90.0f);
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    // Bearing 90 points toward -Z, so the point is at 3 - 2 = 1.
    EXPECT_NEAR(p.z, 1.0f, 1e-5f);
}

TEST(OutlineGeometry, SegmentLengthAndDiscSegmentsStepWithTheRadius) {
    struct Row {
        float radius;
        float offset;
        int32_t segments;
    };
    // The segment length is 1 just below radius 6, 2 from 6 and at 10, and 5 at 12. The count is
    // the circumference over that length, rounded down: for radius 6, 37.7 / 2 = 18.8 gives 18,
    // fewer than the 37 of radius 5.99.
    for (const Row& row : {Row{0.4f, 1, 2}, Row{5.99f, 1, 37}, Row{5, 1, 31}, Row{6, 2, 18}, Row{10, 2, 31},
                           Row{12, 5, 15}, Row{20, 5, 25}}) {
        EXPECT_EQ(GetPerimeterOffset(row.radius), row.offset) << row.radius;
        EXPECT_EQ(DiscSegments(row.radius), row.segments) << row.radius;
    }
    // Two segments can't enclose an area, so the mesh comes back empty.
    EXPECT_TRUE(BuildDisc(2, 0.6f).m_Vertices.empty());
    MeshData disc = BuildDisc(31, 5.2f);
    // The centre takes index 0 and the 31 outer points follow, so triangles refer to outer points
    // from index 1.
    EXPECT_EQ(disc.m_Vertices.size(), 32u);
    EXPECT_EQ(disc.m_Triangles.size(), 31u * 3);
    EXPECT_EQ(disc.m_Normals.size(), 32u);
    EXPECT_NEAR(disc.m_Vertices[1].x, 5.2f, 1e-5f);  // bearing 0
    // The fan closes back on the first outer vertex.
    EXPECT_EQ((std::vector<int32_t>(disc.m_Triangles.end() - 3, disc.m_Triangles.end())),
              (std::vector<int32_t>{0, 31, 1}));
}

TEST(OutlineGeometry, ArcPointsFollowTheSegmentLengthAndEndExactly) {
    // A quarter of radius 4: 6.28 long, 6 segments of about 1.
    std::vector<Vector3> points = GetArcPoints({0, 350.0f, 80.0f, Vector3(1, 0, 1), 4.0f});
    // Six segments need seven points, both ends included. The arc passes through 0: from 350 to 80
    // is a quarter turn, not 270 degrees backwards.
    ASSERT_EQ(points.size(), 7u);
    EXPECT_NEAR(GetSignedAngle(Vector3(1, 0, 1), points.front()), 350.0f, 1e-3f);
    Vector3 end = PointAt(Vector3(1, 0, 1), 4.0f, 80.0f);
    // The last point is compared more strictly than the first, because neighbouring arcs must meet
    // there and accumulated steps would drift.
    EXPECT_FLOAT_EQ(points.back().x, end.x);
    EXPECT_FLOAT_EQ(points.back().z, end.z);
    // Too short for one segment: its two ends.
    EXPECT_EQ(GetArcPoints({0, 10.0f, 12.0f, Vector3::Zero(), 4.0f}).size(), 2u);
    // Equal angles: a full turn.
    EXPECT_EQ(GetArcPoints({0, 30.0f, 30.0f, Vector3::Zero(), 1.0f}).size(), 7u);
}

TEST(OutlineGeometry, BorderIsADoubleSidedWallFromBelowToAboveTheOutline) {
    std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 1}};
    MeshData wall = BuildBorder(points, 0.5f, 1.5f);
    ASSERT_EQ(wall.m_Vertices.size(), 6u);
    // The lower row comes first, indices 0 to 2, followed by the upper row, 3 to 5, in the same
    // order of points. The lower height is given as a positive depth and ends up negative.
    EXPECT_FLOAT_EQ(wall.m_Vertices[2].y, -0.5f);
    EXPECT_FLOAT_EQ(wall.m_Vertices[5].y, 1.5f);
    // The horizontal coordinate counts points, not distance. The path to the third point is 1 +
    // 1.41 long, yet the value is 2.
    EXPECT_FLOAT_EQ(wall.m_UV[5].x, 2.0f);
    EXPECT_FLOAT_EQ(wall.m_UV[5].y, 1.0f);
    // Between two neighbouring points there are two triangles, each listed again with its last two
    // indices swapped so that it faces the other way. Two spans of four triangles make 24 indices.
    EXPECT_EQ(wall.m_Triangles,
              (std::vector<int32_t>{0, 3, 4, 0, 4, 3, 0, 1, 4, 0, 4, 1, 1, 4, 5, 1, 5, 4, 1, 2, 5, 1, 5, 2}));
    EXPECT_TRUE(wall.m_Normals.empty());
}

TEST(OutlineGeometry, NearlyTangentCirclesGiveFiniteCrossings) {
    // Centres 12.41 apart, radii summing to the same: rounding makes r0^2 - t^2 negative.
    std::vector<CircleShape> w{C(3.3499999f, 13.8599997f, 5.42000008f), C(15.1592884f, 17.6742897f, 6.98999977f)};
    PairIntersections pair = FindIntersections(w, 0, 1);
    // A square root of the slightly negative number would give NaN and spread into the angles, so
    // the crossing must stay finite while the circles still count as touching.
    ASSERT_FALSE(pair.m_AreIsolated);
    EXPECT_TRUE(std::isfinite(pair.m_TopInters.m_Position.x));
    EXPECT_TRUE(std::isfinite(pair.m_TopInters.m_FromAngle));
    EXPECT_TRUE(std::isfinite(pair.m_BottomInters.m_ToAngle));
    engine::LogCapture log;
    Outline outline = ComputeOutline(w, 0.1f);
    EXPECT_TRUE(outline.m_Ok);
    EXPECT_EQ(outline.m_Groups.size(), 1u);
    EXPECT_EQ(log.Count("Unable to compute groups"), 0u);
}

TEST(OutlineGeometry, AHundredLoopsAreComputedAndOneMoreFails) {
    auto pairs = [](int _Count) {
        std::vector<CircleShape> w;
        for (int k = 0; k < _Count; ++k) {
            // A pair spans from 1 left of its first centre to 2.5 right of it, and pairs start 10
            // apart, so they never touch and each makes exactly one loop.
            w.push_back(C(static_cast<float>(k) * 10.0f, 0, 1));
            w.push_back(C(static_cast<float>(k) * 10.0f + 1.5f, 0, 1));
        }
        return w;
    };
    engine::LogCapture log;
    Outline hundred = ComputeOutline(pairs(c_MaxLoopPasses), 0.1f);
    EXPECT_TRUE(hundred.m_Ok);
    EXPECT_EQ(hundred.m_Groups.size(), 100u);
    EXPECT_EQ(log.Count("Unable to compute groups"), 0u);

    Outline more = ComputeOutline(pairs(c_MaxLoopPasses + 1), 0.1f);
    EXPECT_FALSE(more.m_Ok);
    // Failure leaves no partial outline: the hundred loops that could have been found are not
    // returned, so callers have to look at m_Ok.
    EXPECT_TRUE(more.m_Groups.empty());
    EXPECT_EQ(log.Lines(engine::LogType::Error), std::vector<std::string>{"Unable to compute groups"});
}

TEST(OutlineGeometry, AGroupThatCannotCloseFails) {
    // Two crossings that both leave circle 0: nothing leads back.
    std::vector<Intersection> x{{Vector3(1, 0, 0), 0, 10.0f, 1, 20.0f}, {Vector3(2, 0, 0), 1, 30.0f, 2, 40.0f}};
    // The group already contains its starting crossing before the search begins, while rest still
    // lists both.
    std::vector<Intersection> group{x[0]};
    std::vector<Intersection> rest = x;
    EXPECT_FALSE(FindGroup(x[0], group, rest));
}

TEST(OutlineGeometry, InternallyTangentCircleIsDroppedButEqualOnesStay) {
    // The results are indices into the input, not circles. The inner circle reaches 1 + 1 = 2,
    // exactly the outer radius, and touching from inside counts as contained.
    EXPECT_EQ(DropContained({C(0, 0, 2), C(1, 0, 1)}), (std::vector<int32_t>{0}));
    EXPECT_EQ(DropContained({C(1, 0, 1), C(0, 0, 2), C(0, 0, 0.5f)}), (std::vector<int32_t>{1}));
    // Neither of two identical circles removes the other; otherwise both would vanish and leave no
    // outline at that place.
    EXPECT_EQ(DropContained({C(3, 0, 3), C(3, 0, 3)}), (std::vector<int32_t>{0, 1}));
    // Poking out by a visible amount is not contained.
    EXPECT_EQ(DropContained({C(0, 0, 2), C(1.01f, 0, 1)}), (std::vector<int32_t>{0, 1}));
}

TEST(OutlineGeometry, JsonDumpListsGroupsArcsAndPoints) {
    // The first two circles overlap and form one loop. The third is far from both and becomes a
    // lone group, listed after the joined one.
    Outline outline = ComputeOutline({C(0, 0, 1), C(1.5f, 0, 1), C(10, 0, 2)}, 0.1f);
    nlohmann::json dump = nlohmann::json::parse(ToJson(outline));
    EXPECT_TRUE(dump["ok"].get<bool>());
    ASSERT_EQ(dump["groups"].size(), 2u);
    EXPECT_FALSE(dump["groups"][0]["lone"].get<bool>());
    const auto& lone = dump["groups"][1];
    EXPECT_TRUE(lone["lone"].get<bool>());
    EXPECT_EQ(lone["arcs"][0]["circle"].get<int>(), 2);
    // The lone circle's arc starts at 0 and stops 0.1 short of the full turn, matching the 0.1
    // passed to ComputeOutline.
    EXPECT_FLOAT_EQ(lone["arcs"][0]["to"].get<float>(), 359.9f);
    EXPECT_EQ(lone["arcs"][0]["center"], (nlohmann::json{10.0f, 0.0f, 0.0f}));
    EXPECT_EQ(lone["arcs"][0]["points"].size(), GetArcPoints(outline.m_Groups[1].m_Arcs[0]).size());
    // Points are written as x and z alone, whereas the centre keeps three coordinates. Bearing 0
    // on a radius of 2 gives 10 + 2 = 12.
    EXPECT_EQ(lone["arcs"][0]["points"][0], (nlohmann::json{12.0f, 0.0f}));
}
