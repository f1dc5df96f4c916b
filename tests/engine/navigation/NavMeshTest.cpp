/*
 * Builds small walkable areas from polygons, rectangles and circles, places them in the navigation
 * world and checks the points and paths that come back. Most tests follow one route: NewData makes
 * an area, Place adds it, and Corners asks for a path while checking its status. The fixture keeps
 * the areas alive, because the world is given their addresses. Obstacles and surfaces change the
 * walkable area through their components, so those tests ask for the same path before and after a
 * change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "support/engine/EngineFixture.h"

using namespace engine;

namespace {

// The corners go round the rim, so each one shares a side with the next.
std::vector<Vector3> Rect(float x0, float z0, float x1, float z1, float y = 0.0f) {
    return {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
}

// Turns a list of points into text with two decimals. Two lists can then be compared in one go
// despite small float differences, and a failure prints both routes.
std::string Str(const std::vector<Vector3>& points) {
    std::string s;
    char buf[64];
    for (const Vector3& p : points) {
        std::snprintf(buf, sizeof buf, "(%.2f,%.2f,%.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                      static_cast<double>(p.z));
        s += buf;
    }
    return s;
}

class Navigation : public enginetest::EngineTest {
protected:
    // Each area is held through its own pointer, so a reference handed out earlier stays valid
    // when the vector grows.
    NavMeshData& NewData() {
        m_data.push_back(std::make_unique<NavMeshData>());
        return *m_data.back();
    }
    NavMeshDataInstance Place(const NavMeshData& data, const Vector3& at = {}, const Quaternion& turn = {}) {
        return NavMesh::AddNavMeshData(&data, at, turn);
    }
    // A U: two arms joined along the bottom; the arms' lower edges meet the bottom strip in
    // part only.
    NavMeshData& UShape() {
        NavMeshData& d = NewData();
        d.AddPolygon(Rect(0, 2, 2, 10));
        d.AddPolygon(Rect(0, 0, 10, 2));
        d.AddPolygon(Rect(8, 2, 10, 10));
        return d;
    }
    // Checks with EXPECT, since ASSERT cannot be used in a function that returns a value. It
    // demands that CalculatePath succeeds, which is so for partial paths too; a test that expects
    // no path at all has to call CalculatePath itself.
    static std::vector<Vector3> Corners(const Vector3& from, const Vector3& to, NavMeshPathStatus expected,
                                        int32_t mask = NavMesh::AllAreas) {
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath(from, to, mask, path));
        EXPECT_EQ(path.Status(), expected);
        return path.Corners();
    }

    std::vector<std::unique_ptr<NavMeshData>> m_data;
};

}  // namespace

TEST_F(Navigation, SamplePositionFindsTheNearestPointWithinTheDistance) {
    NavMeshData& d = NewData();
    d.AddPolygon(Rect(0, 0, 10, 10));
    // A ramp up to y = 2 beyond x = 10.
    d.AddPolygon({{10, 0, 0}, {14, 2, 0}, {14, 2, 10}, {10, 0, 10}});
    Place(d);
    // The distance counts in all three dimensions, so height uses up reach as well: a point 1.5
    // above the floor is found within 2, a point 3 above is not. Off the corner, (-1, -1) is 1.41
    // away and within reach. The ramp climbs 2 over a length of 4, so at x = 12 its height is 1.
    struct Case {
        const char* what;
        Vector3 point;
        float maxDistance;
        bool found;
        Vector3 at;
    };
    const Case cases[] = {
        {"inside", {3, 0, 4}, 0.1f, true, {3, 0, 4}},
        {"above the floor", {3, 1.5f, 4}, 2, true, {3, 0, 4}},
        {"outside, within reach", {-1.5f, 0, 5}, 2, true, {0, 0, 5}},
        {"outside a corner", {-1, 0, -1}, 2, true, {0, 0, 0}},
        {"outside, beyond reach", {-2.5f, 0, 5}, 2, false, {}},
        {"above the floor, too high", {3, 3, 4}, 2, false, {}},
        {"on the ramp", {12, 1, 5}, 0.1f, true, {12, 1, 5}},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        bool found = NavMesh::SamplePosition(c.point, hit, c.maxDistance, NavMesh::AllAreas);
        EXPECT_EQ(found, c.found) << c.what;
        EXPECT_EQ(hit.hit, c.found) << c.what;
        // A wrong result is already reported above, and there is no position to compare unless
        // both sides say found.
        if (!found || !c.found) continue;
        EXPECT_TRUE(hit.position == c.at) << c.what << ": " << Str({hit.position});
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, c.at), 1e-4f) << c.what;
    }
}

TEST_F(Navigation, APathAroundAConcaveAreaTurnsAtItsInnerCorners) {
    Place(UShape());
    auto corners = Corners({1, 0, 9}, {9, 0, 9}, NavMeshPathStatus::PathComplete);
    // The two middle points are the corners where the arms meet the bottom strip on the inside of
    // the U.
    EXPECT_EQ(Str(corners), Str({{1, 0, 9}, {2, 0, 2}, {8, 0, 2}, {9, 0, 9}}));
    // Within one polygon the way is straight.
    EXPECT_EQ(Str(Corners({1, 0, 1}, {9, 0, 1.5f}, NavMeshPathStatus::PathComplete)),
              Str({{1, 0, 1}, {9, 0, 1.5f}}));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 9}, {9, 0, 9}, NavMesh::AllAreas, path));
    // Each arm's leg goes 1 across and 7 along, with 6 between the corners.
    EXPECT_NEAR(path.Length(), 2 * std::sqrt(1.0f + 49.0f) + 6.0f, 1e-3f);
}

TEST_F(Navigation, RectanglesAndCirclesAuthorTheSameArea) {
    // The U again, from overlapping rectangles united on the grid, plus a round room.
    NavMeshData& d = NewData();
    // Rectangles are given by centre and size: this one covers x 0 to 2 and z 0 to 10. It reaches
    // down into the bottom strip, so here the parts overlap, where UShape's polygons only touch.
    d.AddRectangle({1, 0, 5}, {2, 10});
    d.AddRectangle({5, 0, 1}, {10, 2});
    d.AddRectangle({9, 0, 5}, {2, 10});
    // Spans x 2 to 8 and z 13 to 19, clear of both arms.
    d.AddCircle({5, 0, 16}, 3);
    // Covers x 4 to 10 and z 10 to 14: its lower edge meets the top of the right arm, and its
    // upper part overlaps the circle.
    d.AddRectangle({7, 0, 12}, {6, 4});  // joins the right arm to the room
    Place(d);
    auto* world = NavMeshWorld::Find();
    ASSERT_NE(world, nullptr);
    // Limits how finely the united area, round rim included, may be split up.
    EXPECT_LT(world->PolygonCount(), 40u);
    EXPECT_EQ(Str(Corners({1, 0, 9}, {9, 0, 9}, NavMeshPathStatus::PathComplete)),
              Str({{1, 0, 9}, {2, 0, 2}, {8, 0, 2}, {9, 0, 9}}));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 18.5f}, hit, 0.01f, NavMesh::AllAreas));  // inside the round room
    // 2.4 off the centre both ways is 3.39 away, about 0.39 outside the radius of 3 and so beyond
    // the reach of 0.1.
    EXPECT_FALSE(NavMesh::SamplePosition({7.4f, 0, 18.4f}, hit, 0.1f, NavMesh::AllAreas));  // outside its rim
    // The room joins the right arm alone, so this path has to go through the whole U first.
    EXPECT_EQ(Corners({1, 0, 9}, {5, 0, 17}, NavMeshPathStatus::PathComplete).back(), Vector3(5, 0, 17));
}

TEST_F(Navigation, AHoleIsWalkedAround) {
    NavMeshData& d = NewData();
    d.AddRectangle({5, 0, 5}, {10, 10});
    // The hole covers 3 to 7 in x and z. Its centre is 2 from the nearest edge, more than the 1.5
    // searched below.
    d.AddHoleRectangle({5, 0, 5}, {4, 4});
    Place(d);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, 1.5f, NavMesh::AllAreas));
    auto corners = Corners({5, 0, 1}, {5, 0, 9}, NavMeshPathStatus::PathComplete);
    // Start, two corners of the hole, end. The count is asserted because the checks below index
    // into the list.
    ASSERT_EQ(corners.size(), 4u) << Str(corners);
    // Around one side of the hole, past both of its corners on that side.
    EXPECT_NEAR(std::fabs(corners[1].x - 5), 2.0f, 1e-4f);
    // Both sides are equally long, so the test accepts either: x may be 3 or 7 but must be the
    // same for both corners, with z going from 3 to 7.
    EXPECT_NEAR(corners[1].z, 3.0f, 1e-4f);
    EXPECT_NEAR(corners[2].z, 7.0f, 1e-4f);
    EXPECT_EQ(corners[1].x, corners[2].x);
}

TEST_F(Navigation, UnreachableTargetsGivePartialPathsAndStartsOffTheMeshNone) {
    NavMeshData& d = NewData();
    d.AddPolygon(Rect(0, 0, 4, 4));
    d.AddPolygon(Rect(10, 0, 14, 4));  // an island
    Place(d);
    auto partial = Corners({1, 0, 1}, {12, 0, 2}, NavMeshPathStatus::PathPartial);
    // The island cannot be reached, so the path ends at the point of the first square closest to
    // the target: x held at 4, z kept at 2.
    EXPECT_TRUE(partial.back() == Vector3(4, 0, 2)) << Str(partial);
    // Off the mesh altogether: still the nearest reachable point.
    partial = Corners({1, 0, 1}, {2, 0, 30}, NavMeshPathStatus::PathPartial);
    EXPECT_TRUE(partial.back() == Vector3(2, 0, 4)) << Str(partial);
    NavMeshPath path;
    // An unreachable end still gives a partial path, but a start in the gap, 3 from both squares,
    // gives none: the call fails and the corners are empty.
    EXPECT_FALSE(NavMesh::CalculatePath({7, 0, 2}, {1, 0, 1}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.Corners().empty());
}

TEST_F(Navigation, AreaMasksLeavePolygonsOut) {
    NavMeshData& d = NewData();
    d.AddPolygon(Rect(0, 0, 4, 4));
    // The corridor is the one link between the two squares.
    d.AddPolygon(Rect(4, 0, 8, 4), 3);  // a corridor of area 3
    d.AddPolygon(Rect(8, 0, 12, 4));
    Place(d);
    // Called for the status check inside Corners; the points are not needed.
    Corners({1, 0, 1}, {11, 0, 1}, NavMeshPathStatus::PathComplete);
    // The mask has one bit per area. With bit 3 cleared the corridor is gone, and the far square
    // can no longer be reached.
    Corners({1, 0, 1}, {11, 0, 1}, NavMeshPathStatus::PathPartial, ~(1 << 3));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({6, 0, 2}, hit, 0.1f, NavMesh::AllAreas));
    // The hit reports the area as a mask bit, 8, and not as the number 3.
    EXPECT_EQ(hit.mask, 1 << 3);
    EXPECT_FALSE(NavMesh::SamplePosition({6, 0, 2}, hit, 0.1f, ~(1 << 3)));
}

TEST_F(Navigation, ACarvingObstacleBlocksTheBridgeItCoversUntilSwitchedOff) {
    NavMeshData& d = NewData();
    d.AddPolygon(Rect(0, 0, 4, 4));
    d.AddPolygon(Rect(4, 1, 8, 3));  // the bridge deck
    d.AddPolygon(Rect(8, 0, 12, 4));
    d.AddPolygon(Rect(0, 4, 4, 8));
    Place(d);
    GameObject* blocker = GameObject::Create("Blocker");
    blocker->GetTransform()->SetPosition({6, 0.5f, 2});
    auto* obstacle = blocker->AddComponent<NavMeshObstacle>();
    // Centred on the deck, the box covers x 3.9 to 8.1 and z 0.75 to 3.25, a little more than the
    // deck's 4 to 8 and 1 to 3. A polygon is blocked when it is covered as a whole.
    obstacle->SetSize({4.2f, 1, 2.5f});
    Corners({1, 0, 1}, {11, 0, 1}, NavMeshPathStatus::PathPartial);
    // Switching the obstacle off or on counts for the next path without a step in between.
    obstacle->SetEnabled(false);
    Corners({1, 0, 1}, {11, 0, 1}, NavMeshPathStatus::PathComplete);
    obstacle->SetEnabled(true);
    // Moved onto the plain ground it covers only part of it: nothing is blocked there.
    blocker->GetTransform()->SetPosition({2, 0.5f, 6});
    // The move was made through the transform, and a step runs before the paths are asked for
    // again.
    Rt().Step(0.02);
    Corners({1, 0, 1}, {11, 0, 1}, NavMeshPathStatus::PathComplete);
    // The target lies within the obstacle's own footprint, z 4.75 to 7.25, and is still reached.
    Corners({1, 0, 1}, {2, 0, 6}, NavMeshPathStatus::PathComplete);
}

TEST_F(Navigation, SurfacesPlaceTheirAreaWithTheirObjectAndJoinOneAnother) {
    NavMeshData& tile = NewData();
    // A 4 by 4 square around the origin, shared by both surfaces.
    tile.AddPolygon(Rect(-2, -2, 2, 2));
    GameObject* a = GameObject::Create("A");
    a->AddComponent<NavMeshSurface>()->SetData(&tile);
    GameObject* b = GameObject::Create("B");
    // Moved by 4, the second tile covers x 2 to 6 and meets the first along x = 2. The quarter
    // turn maps the square onto itself but brings a different side to the seam.
    b->GetTransform()->SetPosition({4, 0, 0});
    b->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* surface = b->AddComponent<NavMeshSurface>();
    surface->SetData(&tile);
    Corners({-1, 0, 0}, {5, 0, 1}, NavMeshPathStatus::PathComplete);
    // Deactivating the object takes its tile out of the world, and activating it puts the tile
    // back, without another SetData.
    b->SetActive(false);
    Corners({-1, 0, 0}, {5, 0, 1}, NavMeshPathStatus::PathPartial);
    EXPECT_FALSE(surface->IsPlaced());
    b->SetActive(true);
    EXPECT_TRUE(surface->IsPlaced());
    Corners({-1, 0, 0}, {5, 0, 1}, NavMeshPathStatus::PathComplete);
}

TEST_F(Navigation, BrokenPolygonsAreReportedAndLeftOut) {
    NavMeshData& d = NewData();
    d.SetName("Level1");
    // The point (2, 1) lies inside the line between its neighbours' outer corners, which makes the
    // shape concave.
    d.AddPolygon({{0, 0, 0}, {4, 0, 0}, {2, 0, 1}, {4, 0, 4}, {0, 0, 4}});  // a dent
    d.AddPolygon({{0, 0, 0}, {1, 0, 0}});
    d.AddPolygon(Rect(5, 0, 6, 1));
    // The polygons are judged when the data is placed, so starting the capture after AddPolygon
    // still catches both messages.
    LogCapture capture;
    Place(d);
    // One bad polygon does not spoil the rest: the third is still placed. The messages number the
    // polygons in the order they were added, from 0.
    EXPECT_EQ(NavMeshWorld::Find()->PolygonCount(), 1u);
    EXPECT_EQ(capture.Lines(LogType::Error),
              (std::vector<std::string>{"Navigation mesh 'Level1': polygon 0 is not convex; left out",
                                        "Navigation mesh 'Level1': polygon 1 has no area; left out"}));
}
