/*
 * Checks the ribbon geometry that LineRendererPlus works out from a list of points, first as bare
 * data and then as a mesh on a game object. The RibbonBuildTest cases call the static Build and
 * compare vertices, texture coordinates and triangle indices with values worked out by hand,
 * without an engine fixture. The RibbonTest case goes through Generate, which reads m_Positions
 * and m_Thickness from the component and leaves its result on the object's MeshFilter, so those
 * fields have to be set before the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "framework/CustomPackages/LineRendererPlus.h"
#include "support/engine/EngineFixture.h"

namespace {

using CustomPackages::LineRendererPlus;
using engine::Vector2;
using engine::Vector3;

// Compares axis by axis with an absolute tolerance of 1e-5, so a failure names the axis that is
// off.
void ExpectNear(const Vector3& _Actual, const Vector3& _Expected) {
    EXPECT_NEAR(_Actual.x, _Expected.x, 1e-5f);
    EXPECT_NEAR(_Actual.y, _Expected.y, 1e-5f);
    EXPECT_NEAR(_Actual.z, _Expected.z, 1e-5f);
}

TEST(RibbonBuildTest, TwoPointsTenApartAlongXMakeFourVerticesAcrossZWithLengthUnitsOfTheThickness) {
    // The thickness is the offset to either side of the line, not the full width: 0.5 puts the
    // edges at z = 0.5 and z = -0.5, one unit apart.
    LineRendererPlus::Ribbon ribbon = LineRendererPlus::Build({Vector3(0, 0, 0), Vector3(10, 0, 0)}, 0.5f);
    ASSERT_EQ(ribbon.m_Vertices.size(), 4u);
    ExpectNear(ribbon.m_Vertices[0], Vector3(0, 0, 0.5f));
    ExpectNear(ribbon.m_Vertices[1], Vector3(0, 0, -0.5f));
    ExpectNear(ribbon.m_Vertices[2], Vector3(10, 0, 0.5f));
    ExpectNear(ribbon.m_Vertices[3], Vector3(10, 0, -0.5f));
    // The first point continues the segment backwards by one unit: u = 1 / 0.5, then 11 / 0.5.
    const std::vector<Vector2> uv{Vector2(2, 0), Vector2(2, 1), Vector2(22, 0), Vector2(22, 1)};
    ASSERT_EQ(ribbon.m_UV.size(), 4u);
    for (size_t k = 0; k < uv.size(); ++k) {
        EXPECT_FLOAT_EQ(ribbon.m_UV[k].x, uv[k].x) << k;
        EXPECT_FLOAT_EQ(ribbon.m_UV[k].y, uv[k].y) << k;
    }
    // Both triangles wind so that their normal points up. For 1, 0, 3 the edges are (0, 0, 1) and
    // (10, 0, 0), whose cross product is (0, 10, 0). Swapping two indices would turn the face
    // over.
    EXPECT_EQ(ribbon.m_Triangles, (std::vector<int32_t>{1, 0, 3, 0, 2, 3}));
}

TEST(RibbonBuildTest, EachPointIsAsWideAsTheSegmentArrivingAtItAndTheLengthAccumulates) {
    // Along x, then a right angle along z.
    LineRendererPlus::Ribbon ribbon =
        LineRendererPlus::Build({Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(4, 0, 3)}, 1.0f);
    ASSERT_EQ(ribbon.m_Vertices.size(), 6u);
    // The second segment repeats the pattern of the first with 2 added to the indices, so 1, 0, 3
    // becomes 3, 2, 5. Vertices 2 and 3 at the corner are shared by both segments.
    EXPECT_EQ(ribbon.m_Triangles, (std::vector<int32_t>{1, 0, 3, 0, 2, 3, 3, 2, 5, 2, 4, 5}));
    // The corner takes its width across the first segment, the end across the second.
    ExpectNear(ribbon.m_Vertices[2], Vector3(4, 0, 1));
    ExpectNear(ribbon.m_Vertices[3], Vector3(4, 0, -1));
    // Even vertices stay on the same side of the line through the turn: heading along x that side
    // is +z, heading along z it is -x, hence x = 4 - 1 = 3.
    ExpectNear(ribbon.m_Vertices[4], Vector3(3, 0, 3));
    ExpectNear(ribbon.m_Vertices[5], Vector3(5, 0, 3));
    // With a thickness of 1 the lengths show undivided: 1 for the unit before the start, 1 + 4 = 5
    // at the corner and 5 + 3 = 8 at the end.
    EXPECT_FLOAT_EQ(ribbon.m_UV[0].x, 1.0f);
    EXPECT_FLOAT_EQ(ribbon.m_UV[2].x, 5.0f);
    EXPECT_FLOAT_EQ(ribbon.m_UV[4].x, 8.0f);
}

TEST(RibbonBuildTest, DegenerateInputs) {
    // A vertical segment has no width: its vertices sit on the points.
    LineRendererPlus::Ribbon vertical = LineRendererPlus::Build({Vector3(1, 0, 2), Vector3(1, 5, 2)}, 0.5f);
    ASSERT_EQ(vertical.m_Vertices.size(), 4u);
    ExpectNear(vertical.m_Vertices[0], Vector3(1, 0, 2));
    ExpectNear(vertical.m_Vertices[1], Vector3(1, 0, 2));
    ExpectNear(vertical.m_Vertices[2], Vector3(1, 5, 2));
    ExpectNear(vertical.m_Vertices[3], Vector3(1, 5, 2));
    // Two equal points: no direction, no width, and the first step adds no length.
    LineRendererPlus::Ribbon same = LineRendererPlus::Build({Vector3(3, 0, 3), Vector3(3, 0, 3)}, 0.5f);
    ASSERT_EQ(same.m_UV.size(), 4u);
    // Comparing with 0 also rules out NaN, which normalising a vector of no length could bring in.
    EXPECT_FLOAT_EQ(same.m_UV[0].x, 0.0f);
    EXPECT_FLOAT_EQ(same.m_UV[2].x, 0.0f);
    // A segment takes two points, so one point or none gives an empty ribbon rather than a
    // failure.
    EXPECT_TRUE(LineRendererPlus::Build({Vector3(1, 0, 0)}, 0.5f).m_Vertices.empty());
    EXPECT_TRUE(LineRendererPlus::Build({}, 0.5f).m_Triangles.empty());
}

class RibbonTest : public enginetest::EngineTest {};

TEST_F(RibbonTest, GenerateGivesTheObjectAFreshLineMeshAndKeepsItWithTooFewPoints) {
    engine::GameObject* go = engine::GameObject::Create("Link");
    auto* line = go->AddComponent<LineRendererPlus>();
    line->m_Thickness = 0.5f;
    line->m_Positions = {Vector3(0, 0, 0), Vector3(10, 0, 0)};
    line->Generate();
    // The filter and renderer are added when missing.
    auto* filter = go->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(go->GetComponent<engine::MeshRenderer>(), nullptr);
    engine::Mesh* first = filter->SharedMesh();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Line");
    EXPECT_EQ(first->VertexCount(), 4);
    EXPECT_EQ(first->Triangles().size(), 6u);
    ASSERT_EQ(first->Normals().size(), 4u);
    ExpectNear(first->Normals()[0], Vector3(0, 1, 0));

    // A new generation replaces the mesh; the old one is released.
    engine::Ref<engine::Mesh> old(first);
    line->m_Positions = {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 0, 2)};
    line->Generate();
    EXPECT_FALSE(old);
    EXPECT_EQ(filter->SharedMesh(), line->GetMesh());
    EXPECT_EQ(filter->SharedMesh()->VertexCount(), 6);
    // The second Generate reuses the filter added by the first one.
    EXPECT_EQ(go->GetComponents<engine::MeshFilter>().size(), 1u);

    // One point makes no ribbon, so the three-point mesh with its 6 vertices stays in place.
    line->m_Positions = {Vector3(5, 0, 5)};
    line->Generate();
    EXPECT_EQ(filter->SharedMesh()->VertexCount(), 6);
}

}  // namespace
