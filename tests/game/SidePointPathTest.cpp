/*
 * Checks a point-in-polygon function on plain vertex lists, then the component that applies it to
 * its own polygon, then how JSON text fills and leaves the two path components. The static
 * function needs no engine, so its tests use plain TEST; the others create game objects and take
 * the engine fixture. The JSON tests compare whole output strings, so field order and number
 * format count too.
 */
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/JsonUtility.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "framework/CustomPackages/SidePathPopulate.h"
#include "framework/CustomPackages/SidePointPath.h"
#include "support/engine/EngineFixture.h"
#include "support/game/FrameworkContent.h"

using engine::Vector2;
using engine::Vector3;

namespace {
// Needs a suite name of its own: googletest refuses TEST and TEST_F in one suite, and
// SidePointPath is taken by the plain tests.
class SidePointPathTest : public enginetest::EngineTest {};
}  // namespace

TEST(SidePointPath, PointInPolygon) {
    // The first vertex is not repeated at the end, so the closing edge, here (0, 1) to (0, 0), is
    // left to the function.
    const std::vector<Vector2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // An L shape: its bounding box holds the notch at (1.5, 1.5), which is outside.
    const std::vector<Vector2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // Points at the shapes instead of copying them, so both vectors must outlive the table.
    struct Case {
        const std::vector<Vector2>* polygon;
        Vector2 point;
        bool inside;
    };
    // Counting edges to the left shows the L rows: from (1.5, 1.5) a ray meets x = 1 and x = 0,
    // two crossings, so outside; from (0.5, 1.5) it meets x = 0 alone, so inside. No row lies on
    // an edge.
    const Case cases[] = {
        {&square, {0.5f, 0.5f}, true},
        {&square, {2, 0.5f}, false},    // right of the box
        {&square, {-0.1f, 0.5f}, false},
        {&square, {0.5f, 1.1f}, false},  // above the box
        {&square, {0.5f, -3}, false},
        {&ell, {0.5f, 1.5f}, true},
        {&ell, {1.5f, 0.5f}, true},
        {&ell, {1.5f, 1.5f}, false},     // inside the box, outside the shape
        {&ell, {0.99f, 1.99f}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SidePointPath::IsPointInPolygon(c.point, *c.polygon), c.inside) << c.point.x << "," << c.point.y;
}

TEST(SidePointPath, DegeneratePolygonsContainNothingAndDoNotFault) {
    // With no vertices, size() - 1 would wrap to a huge index, so nothing may be read.
    EXPECT_FALSE(SidePointPath::IsPointInPolygon({0, 0}, {}));
    // The point equals the single vertex and still counts as outside.
    EXPECT_FALSE(SidePointPath::IsPointInPolygon({1, 1}, {{1, 1}}));
    EXPECT_FALSE(SidePointPath::IsPointInPolygon({0.5f, 0}, {{0, 0}, {1, 0}}));  // flat: no edge crosses
}

TEST_F(SidePointPathTest, InsidePathUsesXAndYAndIgnoresZ) {
    auto& path = *engine::GameObject::Create("Path")->AddComponent<SidePointPath>();
    path.m_PathPolygon = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_TRUE(path.IsInsidePath(Vector3(1, 2, 100)));
    // Tells y from z: (1, 2) would be inside, but y = 5 is above the square's top at 4.
    EXPECT_FALSE(path.IsInsidePath(Vector3(1, 5, 2)));
    // A component whose polygon was not filled in contains nothing, not even the origin.
    auto& none = *engine::GameObject::Create("Empty")->AddComponent<SidePointPath>();
    EXPECT_FALSE(none.IsInsidePath(Vector3(0, 0, 0)));
}

TEST_F(SidePointPathTest, DesignerFieldsReadVectorsAsObjects) {
    auto& path = *engine::GameObject::Create("Path")->AddComponent<SidePointPath>();
    engine::JsonUtility::FromJsonOverwrite(
        R"({"m_PathPoints": [{"x": 1, "y": 2, "z": 3}], "m_PathPolygon": [{"x": 0, "y": 0}, {"x": 2}, {"y": 2}]})", path);
    ASSERT_EQ(path.m_PathPoints.size(), 1u);
    EXPECT_EQ(path.m_PathPoints[0], Vector3(1, 2, 3));
    ASSERT_EQ(path.m_PathPolygon.size(), 3u);
    // An axis left out of the JSON reads as zero.
    EXPECT_EQ(path.m_PathPolygon[1], Vector2(2, 0));
    EXPECT_EQ(path.m_PathPolygon[2], Vector2(0, 2));
    EXPECT_EQ(engine::JsonUtility::ToJson(path), R"({"m_PathPoints":[{"x":1.0,"y":2.0,"z":3.0}],"m_PathPolygon":[{"x":0.0,"y":0.0},{"x":2.0,"y":0.0},{"x":0.0,"y":2.0}]})");
}

TEST_F(SidePointPathTest, PopulateHoldsItsTemplatesAndDoesNothingPerFrame) {
    // Stands before the JSON is read, because reading it already looks up the template paths.
    gametest::ContentRootScope content;
    auto* object = engine::GameObject::Create("Side");
    auto& populate = *object->AddComponent<SidePathPopulate>();
    engine::LogCapture capture;
    engine::JsonUtility::FromJsonOverwrite(R"({"m_Prefabs": ["Props/Rock", "Props/Crate", "Props/Missing"]})", populate);
    ASSERT_EQ(populate.m_Prefabs.size(), 3u);
    EXPECT_EQ(populate.m_Prefabs[0].Name(), "Rock");
    EXPECT_EQ(populate.m_Prefabs[1].Get(), engine::Resources::Load<engine::Template>("Props/Crate"));
    // A path that is not found keeps its slot as an empty reference, so later indices would not
    // shift. Writing it back gives null, and the missing path's text is gone.
    EXPECT_FALSE(populate.m_Prefabs[2]);
    EXPECT_EQ(capture.Lines(engine::LogType::Warning),
              std::vector<std::string>{"JsonUtility: field \"m_Prefabs[2]\": template \"Props/Missing\" not found"});
    EXPECT_EQ(engine::JsonUtility::ToJson(populate), R"({"m_Prefabs":["Props/Rock","Props/Crate",null]})");
    Rt().Step(0.02);
    EXPECT_EQ(object->ChildObjectCount(), 0);
}
