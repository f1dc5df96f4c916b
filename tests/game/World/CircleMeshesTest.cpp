/*
 * Drives the circle manager through whole frames and checks the objects it draws: a wall along
 * each outline arc, and a disc with a fog disc for a circle. A test places its circles, runs
 * Frame() and then reads the arcs, discs and pool from m_Manager. Wall reuse is judged by
 * comparing sets of instance ids, so a set has to be taken before the circles are changed. The
 * last test covers a separate camera component that renders one frame for each mark.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/LayerMask.h"
#include "engine/Material.h"
#include "engine/rendering/Camera.h"
#include "game/World/LivingAreaFixture.h"
#include "gameplay/world/CircleCamera.h"

using livingarea::LivingAreaTest;

namespace {

// The fixture owns both materials and gives the manager their addresses, so they have to last for
// as long as a test runs frames.
class CircleMeshes : public LivingAreaTest {
protected:
    CircleMeshes() {
        m_CircleMat = std::make_unique<engine::Material>();
        m_CircleMat->SetName("CircleMat");
        m_BorderMat = std::make_unique<engine::Material>();
        m_BorderMat->SetName("BorderMat");
        m_Manager->m_CircleMaterial = m_CircleMat.get();
        m_Manager->m_BorderMaterial = m_BorderMat.get();
        // The expected numbers below follow from these sizes: a wall runs from y -0.5 to 1.5, and
        // a fog radius is the disc radius plus 2, as in 5.1 + 2 = 7.1.
        m_Manager->m_BorderHeight = 1.5f;
        m_Manager->m_BorderUnderHeight = 0.5f;
        m_Manager->m_FogOffset = 2.0f;
        m_Manager->m_FogBorderThickness = 1.5f;
    }

    // Instance ids of the border objects shown now.
    std::set<int32_t> ShownBorders() const {
        // A set of ids compares equal whatever order the arcs come in. An arc without a border
        // object would be dereferenced here, so call this after a frame that drew the outline.
        std::set<int32_t> ids;
        for (const auto& arc : m_Manager->Arcs()) ids.insert(arc.m_CircleObject.m_Go->GetInstanceID());
        return ids;
    }
    static size_t BorderObjects() {
        size_t n = 0;
        // The true argument brings in inactive objects, so pooled walls are counted along with the
        // shown ones.
        for (engine::GameObject* go : engine::Object::FindObjectsOfType<engine::GameObject>(true))
            n += go->Name() == "Border" ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::Material> m_CircleMat;
    std::unique_ptr<engine::Material> m_BorderMat;
};

}  // namespace

TEST_F(CircleMeshes, ALoneCircleGetsAGappedBorderADiscAndAFogDisc) {
    Circle* circle = AddCircle(3, 4, 5);
    Frame();
    ASSERT_EQ(m_Manager->Arcs().size(), 1u);
    const CircleManager::Arc& arc = m_Manager->Arcs()[0];
    EXPECT_FLOAT_EQ(arc.m_FromAngle, 0.0f);
    // The lone arc stops 0.1 degree short of a full turn, which is the gap in the border.
    EXPECT_FLOAT_EQ(arc.m_ToAngle, 359.9f);
    engine::GameObject* border = arc.m_CircleObject.m_Go.Get();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->Name(), "Border");
    EXPECT_EQ(arc.m_CircleObject.m_Mr->SharedMaterial(), m_BorderMat.get());
    EXPECT_EQ(arc.m_CircleObject.m_Mr->ShadowCasting(), engine::ShadowCastingMode::Off);
    const engine::Mesh* wall = arc.m_CircleObject.m_Mesh.Get();
    ASSERT_NE(wall, nullptr);
    // 31 segments along the circle of radius 5: 32 points, two rows, four triangles each.
    EXPECT_EQ(wall->VertexCount(), 64);
    EXPECT_EQ(wall->Triangles().size(), 31u * 4 * 3);
    // Vertex 0 lies at angle 0, so its x is the centre's 3 plus the radius 5. Index 32 opens the
    // second row, which is the upper edge of the wall.
    EXPECT_FLOAT_EQ(wall->Vertices()[0].x, 8.0f);
    EXPECT_FLOAT_EQ(wall->Vertices()[0].y, -0.5f);
    EXPECT_FLOAT_EQ(wall->Vertices()[32].y, 1.5f);

    CircleManager::CircleObject disc = m_Manager->DiscOf(circle);
    CircleManager::CircleObject fog = m_Manager->FogOf(circle);
    ASSERT_TRUE(disc.m_Go && fog.m_Go);
    EXPECT_EQ(disc.m_Go->Name(), "Circle_0");
    EXPECT_EQ(fog.m_Go->Name(), "CircleFog");
    EXPECT_EQ(disc.m_Go->Layer(), engine::LayerMask::NameToLayer("Circle"));
    EXPECT_EQ(fog.m_Go->Layer(), engine::LayerMask::NameToLayer("Circle"));
    EXPECT_EQ(fog.m_Go->ParentObject(), disc.m_Go.Get());
    EXPECT_EQ(fog.m_Go->GetTransform()->LocalPosition(), engine::Vector3(0, -1, 0));
    EXPECT_EQ(disc.m_Go->GetTransform()->Position(), engine::Vector3(3, -1, 4));
    // Both discs share one mesh, so the fog gets its larger size from its scale: 7.1 / 5.1, about
    // 1.39.
    EXPECT_EQ(fog.m_Mf->SharedMesh(), disc.m_Mf->SharedMesh());
    EXPECT_EQ(disc.m_Mesh->VertexCount(), 32);
    // Disc vertices are local to the object, so the centre's 3 is not in this x. The rim lies 0.1
    // beyond the material's radius of 5.1.
    EXPECT_NEAR(disc.m_Mesh->Vertices()[1].x, 5.2f, 1e-5f);
    EXPECT_FALSE(disc.m_Mr->ReceiveShadows());

    engine::Material* discMat = disc.m_Mr->SharedMaterial();
    engine::Material* fogMat = fog.m_Mr->SharedMaterial();
    ASSERT_TRUE(discMat && fogMat);
    EXPECT_NE(discMat, m_CircleMat.get());  // each object has its own copy
    EXPECT_NE(fogMat, discMat);
    EXPECT_EQ(discMat->GetColor("_FillColor"), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(fogMat->GetColor("_FillColor"), engine::Color(0, 1, 0, 1));
    // The centre given to the shader keeps y at 0, although the disc object itself stands at y -1.
    EXPECT_EQ(discMat->GetVector("_Center"), engine::Vector4(3, 0, 4, 0));
    EXPECT_FLOAT_EQ(discMat->GetFloat("_Radius"), 5.1f);
    EXPECT_FLOAT_EQ(discMat->GetFloat("_Thickness"), 0.2f);
    EXPECT_FLOAT_EQ(fogMat->GetFloat("_Radius"), 7.1f);
    EXPECT_FLOAT_EQ(fogMat->GetFloat("_Thickness"), 1.5f);
    EXPECT_FLOAT_EQ(fog.m_Go->GetTransform()->LocalScale().x, 7.1f / 5.1f);
    // Drawing the circle clears its dirty flag. The test with the failing outline shows the
    // opposite case.
    EXPECT_FALSE(circle->IsDirty());
}

TEST_F(CircleMeshes, UnmovedArcsKeepTheirObjectsAndVanishedOnesArePooledForReuse) {
    AddCircle(0, 0, 4);
    Circle* b = AddCircle(6, 0, 4);
    Frame();
    std::set<int32_t> first = ShownBorders();
    ASSERT_EQ(first.size(), 2u);

    b->Refresh(4.0f);  // a change that changes nothing
    Frame();
    EXPECT_EQ(ShownBorders(), first);
    // Seen from the first circle the crossing sits at acos(3 / 4), 41.41 degrees. A distance of
    // 6.0005 turns it by about 0.005 degree, below the tolerance.
    Move(b, 6.0005f, 0);  // the crossings turn by less than 0.01 degree: nothing rebuilt
    Frame();
    EXPECT_EQ(ShownBorders(), first);
    EXPECT_EQ(m_Manager->PoolSize(), 0u);

    // The crossing moves from x = 3 to (36 + 16 - 20.25) / 12, about 2.65, so neither old arc
    // matches any more.
    b->Refresh(4.5f);  // both crossings move: two new walls, the old two pooled
    Frame();
    std::set<int32_t> second = ShownBorders();
    EXPECT_EQ(second.size(), 2u);
    // The pool was empty before this frame, so both walls had to be new objects: two shown and two
    // pooled make four.
    for (int32_t id : second) EXPECT_EQ(first.count(id), 0u);
    EXPECT_EQ(m_Manager->PoolSize(), 2u);
    EXPECT_EQ(BorderObjects(), 4u);

    // The two pooled walls are taken out and the two just replaced go in, so the pool stays at two
    // and no fifth object appears.
    b->Refresh(5.0f);  // the pooled walls come back
    Frame();
    EXPECT_EQ(ShownBorders(), first);
    EXPECT_EQ(m_Manager->PoolSize(), 2u);
    EXPECT_EQ(BorderObjects(), 4u);
    for (const auto& arc : m_Manager->Arcs()) EXPECT_TRUE(arc.m_CircleObject.m_Go->ActiveSelf());
}

TEST_F(CircleMeshes, AContainedCircleHasNoBorderButKeepsItsDisc) {
    AddCircle(0, 0, 6);
    // It reaches from x = -1 to 3, wholly inside the circle of radius 6, so no part of it lies on
    // the outline.
    Circle* inner = AddCircle(1, 0, 2);
    Frame();
    ASSERT_EQ(m_Manager->Arcs().size(), 1u);
    EXPECT_NE(m_Manager->Arcs()[0].m_Circle.Get(), inner);
    EXPECT_TRUE(m_Manager->DiscOf(inner).m_Go);
    EXPECT_TRUE(m_Manager->FogOf(inner).m_Go);
}

TEST_F(CircleMeshes, TheAstronautsCircleJoinsTheOutlineWhileActive) {
    AddCircle(0, 0, 3);
    // The radii add up to 5 over a distance of 4, so the two circles overlap and each gives one
    // arc.
    Circle* player = AddCircle(4, 0, 2, false, /*player*/ true);
    Frame();
    EXPECT_EQ(m_Manager->Arcs().size(), 2u);
    engine::GameObject* playerDisc = m_Manager->DiscOf(player).m_Go.Get();
    ASSERT_NE(playerDisc, nullptr);
    EXPECT_EQ(playerDisc->Name(), "Circle_1");  // after the registered circles

    // The circle is moved and switched off before the same frame. A disc still at x = 4 shows that
    // an inactive circle leaves the outline without being redrawn.
    player->GetTransform()->SetPosition(engine::Vector3(9, 0, 0));
    player->SetActive(false);
    Frame();
    ASSERT_EQ(m_Manager->Arcs().size(), 1u);
    EXPECT_TRUE(m_Manager->ArcGroups()[0].m_Arcs.size() == 1u);
    EXPECT_EQ(playerDisc->GetTransform()->Position(), engine::Vector3(4, -1, 0));  // stays where drawn
}

TEST_F(CircleMeshes, TooSmallACircleGetsNoDisc) {
    // At radius 0.4 the disc is left out, but the circle still counts for the outline and gets its
    // arc.
    Circle* tiny = AddCircle(0, 0, 0.4f);
    Frame();
    EXPECT_FALSE(m_Manager->DiscOf(tiny).m_Go);
    EXPECT_EQ(m_Manager->Arcs().size(), 1u);
}

TEST_F(CircleMeshes, AnOutlineThatCannotBeComputedLeavesEverythingDrawn) {
    AddCircle(0, 0, 1);
    AddCircle(1.5f, 0, 1);
    Frame();
    std::set<int32_t> shown = ShownBorders();
    ASSERT_EQ(shown.size(), 2u);

    // More separate loops than one computation builds.
    std::vector<Circle*> added;
    // Two circles 1.5 apart overlap and form one loop. Pairs are 10 apart and do not touch: the
    // first spans 9 to 12.5, the next starts at 19. With the pair already drawn this makes
    // c_MaxLoopPasses + 1 loops.
    for (int k = 0; k < OutlineGeometry::c_MaxLoopPasses; ++k) {
        added.push_back(AddCircle(10.0f + 10.0f * static_cast<float>(k), 0, 1));
        added.push_back(AddCircle(11.5f + 10.0f * static_cast<float>(k), 0, 1));
    }
    engine::LogCapture log;
    Frame();
    EXPECT_EQ(log.Count(engine::LogType::Error, "Unable to compute groups"), 1u);
    EXPECT_EQ(ShownBorders(), shown);
    // A failed computation must not clear the flag, or the new circles would look drawn while they
    // have no disc.
    EXPECT_TRUE(added.front()->IsDirty());
    EXPECT_FALSE(m_Manager->DiscOf(added.front()).m_Go);
}

TEST_F(CircleMeshes, ClearDestroysEveryDrawnObjectAndForgetsTheCircles) {
    AddCircle(0, 0, 4);
    Circle* b = AddCircle(6, 0, 4);
    AddCircle(0, 0, 3, false, true);
    Frame();
    b->Refresh(4.5f);
    Frame();
    // Clear() has to find walls in the pool too, or the test would prove nothing about them.
    ASSERT_GT(m_Manager->PoolSize(), 0u);
    std::vector<engine::GameObject*> drawn;
    for (engine::GameObject* go : engine::Object::FindObjectsOfType<engine::GameObject>(true))
        if (go->Name() == "Border" || go->Name() == "CircleFog" || go->Name().rfind("Circle_", 0) == 0)
            drawn.push_back(go);
    // Four walls, two shown and two pooled, plus a disc and a fog disc for each of three circles.
    // The third circle lies inside the first, so it adds no wall.
    ASSERT_EQ(drawn.size(), 4u + 3u * 2u);
    Revivable* element = AddElement("E", 20, 0);

    m_Manager->Clear();
    for (engine::GameObject* go : drawn) EXPECT_TRUE(go->IsDestroyed()) << go->Name();
    EXPECT_TRUE(m_Manager->Circles().empty());
    EXPECT_TRUE(m_Manager->Arcs().empty());
    EXPECT_TRUE(m_Manager->ArcGroups().empty());
    EXPECT_EQ(m_Manager->PoolSize(), 0u);
    ASSERT_EQ(m_Manager->RevivableSpots().size(), 1u);
    EXPECT_EQ(m_Manager->RevivableSpots()[0].m_Revivable.Get(), element);
    Frame();  // a frame after the clear draws only the astronaut's circle
    EXPECT_EQ(m_Manager->Arcs().size(), 0u);
}

TEST_F(CircleMeshes, TheDumpDescribesTheOutlineDrawnLast) {
    AddCircle(0, 0, 1);
    AddCircle(1.5f, 0, 1);
    Frame();
    nlohmann::json dump = nlohmann::json::parse(m_Manager->DumpOutline());
    EXPECT_TRUE(dump["ok"].get<bool>());
    ASSERT_EQ(dump["groups"].size(), 1u);
    ASSERT_EQ(dump["groups"][0]["arcs"].size(), 2u);
    // Seen from the circle at x = 1.5, the crossings lie at 180 - 41.41 and 180 + 41.41 degrees.
    // Its outer arc starts at the second one.
    EXPECT_NEAR(dump["groups"][0]["arcs"][0]["from"].get<float>(), 221.41f, 0.01f);
    EXPECT_GE(dump["groups"][0]["arcs"][0]["points"].size(), 2u);
}

TEST_F(CircleMeshes, TheCircleCameraRendersOnceAfterAMarkedFrame) {
    auto* go = engine::GameObject::Create("CircleCamera");
    engine::Camera* camera = nullptr;
    CircleCamera* circleCamera = nullptr;
    {
        // The camera is assigned within the batch's scope, so the component already has it when
        // the scope closes.
        engine::AwakeBatch batch;
        camera = go->AddComponent<engine::Camera>();
        circleCamera = go->AddComponent<CircleCamera>();
        circleCamera->m_Camera = camera;
    }
    EXPECT_FALSE(camera->Enabled());
    Frame();
    EXPECT_EQ(camera->RenderCount(), 0);
    circleCamera->SetDirty();
    Frame();
    EXPECT_EQ(camera->RenderCount(), 1);
    EXPECT_FALSE(circleCamera->IsDirty());
    // A further frame without a mark must leave the count at 1, which shows that rendering used up
    // the mark.
    Frame();
    EXPECT_EQ(camera->RenderCount(), 1);
}
