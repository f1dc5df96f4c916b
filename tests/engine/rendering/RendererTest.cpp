/*
 * Checks what renderers report about visibility, bounds, materials and meshes, and which errors
 * bad indices log. The fixture puts a crate 10 units in front of a tagged camera, with a behaviour
 * beside its renderer that writes visibility callbacks to a shared log. Visibility is worked out
 * as a frame runs, so those tests change the scene, call Frame() and compare the entries it
 * returns. Bounds, materials and mesh data are read straight after a change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Material.h"
#include "engine/Transform.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/LineRenderer.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "engine/rendering/Screen.h"
#include "support/engine/EngineFixture.h"

using namespace engine;

namespace {

class SeenLog : public Behaviour {
public:
    // The log is borrowed: the vector must outlive this behaviour's last callback.
    explicit SeenLog(std::vector<std::string>* log) : m_log(log) {}
    void OnBecameVisible() override { m_log->push_back(Name() + " visible"); }
    void OnBecameInvisible() override { m_log->push_back(Name() + " invisible"); }

private:
    std::vector<std::string>* m_log;
};

class Renderers : public enginetest::EngineTest {
protected:
    void SetUp() override {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        crate = GameObject::Create("Crate");
        crate->GetTransform()->SetPosition({0, 0, 10});
        renderer = crate->AddComponent<MeshRenderer>();
        crate->AddComponent<SeenLog>(&log);
    }
    // Runs one frame and hands over the entries so far; the exchange leaves the log empty, so
    // nothing is reported twice.
    std::vector<std::string> Frame() {
        Rt().Step(1.0 / 60.0);
        return std::exchange(log, {});
    }
    using Log = std::vector<std::string>;

    Log log;
    Camera* camera = nullptr;
    GameObject* crate = nullptr;
    MeshRenderer* renderer = nullptr;
};

}  // namespace

TEST_F(Renderers, BecomingVisibleAndInvisibleFollowsTheMainCamerasView) {
    EXPECT_EQ(Frame(), (Log{"Crate visible"}));
    EXPECT_TRUE(renderer->IsVisible());
    EXPECT_TRUE(Frame().empty());
    crate->GetTransform()->SetPosition({0, 0, -10});  // behind the camera
    EXPECT_EQ(Frame(), (Log{"Crate invisible"}));
    crate->GetTransform()->SetPosition({0, 0, 10});
    EXPECT_EQ(Frame(), (Log{"Crate visible"}));
    renderer->SetEnabled(false);
    EXPECT_EQ(Frame(), (Log{"Crate invisible"}));
    renderer->SetEnabled(true);
    EXPECT_EQ(Frame(), (Log{"Crate visible"}));
    // ~1 clears bit 0, the crate's layer, so the crate is culled while still in front of the
    // camera.
    camera->SetCullingMask(LayerMask(~1));  // not the Default layer
    EXPECT_EQ(Frame(), (Log{"Crate invisible"}));
    camera->SetCullingMask(LayerMask::Everything());
    // Takes the visible entry out of the log, so the next frame shows the invisible one alone.
    Frame();
    camera->GetGameObject()->SetTag("Untagged");  // no main camera: nothing is seen
    EXPECT_EQ(Frame(), (Log{"Crate invisible"}));
}

TEST_F(Renderers, TheMeshBoundsDecideWhatIsInView) {
    // A long wall mostly off to the side still shows its near end.
    auto* filter = crate->AddComponent<MeshFilter>();
    Mesh* mesh = filter->GetMesh();
    mesh->SetVertices({{30, 0, 0}, {60, 0, 0}, {60, 1, 0}, {30, 1, 0}});
    Frame();
    EXPECT_FALSE(renderer->IsVisible());  // x from 30 at depth 10 is outside a 60 degree view
    // At depth 10 the half height is 10 * tan(30), about 5.8, so the end at x = 3 is in view at an
    // aspect of 1 or more. The bounds follow SetVertices without a further call.
    mesh->SetVertices({{3, 0, 0}, {60, 0, 0}, {60, 1, 0}, {3, 1, 0}});
    Frame();
    EXPECT_TRUE(renderer->IsVisible());
}

TEST_F(Renderers, WorldBoundsFollowTheParentsAndTheMesh) {
    GameObject* rig = GameObject::Create("Rig");
    crate->GetTransform()->SetParent(rig->GetTransform(), false);
    crate->GetTransform()->SetLocalPosition({0, 0, 0});
    // Bounds are read between the changes, so a box kept from an earlier read would fail the next
    // check.
    EXPECT_EQ(renderer->GetBounds().center, Vector3(0, 0, 0));
    rig->GetTransform()->SetPosition({1, 0, 10});  // the parent moves: the box follows
    EXPECT_EQ(renderer->GetBounds().center, Vector3(1, 0, 10));
    rig->GetTransform()->SetLocalScale({2, 3, 4});
    // Without a mesh the local box measures 1 on each axis, so the scale itself is the world size.
    EXPECT_EQ(renderer->GetBounds().Size(), Vector3(2, 3, 4));
    auto* filter = crate->AddComponent<MeshFilter>();
    filter->GetMesh()->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});  // a new local box, same transform
    // Local (0, 0, 0) to (1, 2, 0) scaled by (2, 3, 4) ends at (2, 6, 0), then moves by (1, 0,
    // 10).
    EXPECT_EQ(renderer->GetBounds().Min(), Vector3(1, 0, 10));
    EXPECT_EQ(renderer->GetBounds().Max(), Vector3(3, 6, 10));
    Frame();
    EXPECT_TRUE(renderer->IsVisible());
    rig->GetTransform()->SetPosition({1, 0, -10});
    EXPECT_EQ(Frame(), (Log{"Crate invisible"}));
}

TEST_F(Renderers, SharedMaterialsAreSharedUntilARendererTakesItsOwnCopy) {
    Material gold;
    gold.SetName("Gold");
    gold.SetMainColor(Color::Yellow());
    Material suit;
    suit.SetName("Suit");
    auto* other = GameObject::Create("Other")->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({&gold, &suit});
    other->SetSharedMaterial(&gold);

    // Copies the material of slot 0 and puts the copy in that slot, so later changes through it
    // reach this renderer alone.
    Material* own = renderer->GetMaterial();
    EXPECT_NE(own, &gold);
    EXPECT_EQ(own->Name(), "Gold (Instance)");
    EXPECT_EQ(renderer->SharedMaterial(), own);
    EXPECT_EQ(renderer->GetMaterial(), own);  // made once
    own->SetColor("_EmissionColor", Color::Red());
    own->SetMainTextureOffset({0.5f, 0.25f});
    EXPECT_FALSE(gold.HasProperty("_EmissionColor"));
    EXPECT_EQ(other->SharedMaterial(), &gold);
    EXPECT_EQ(own->GetColor("_EmissionColor"), Color::Red());
    EXPECT_EQ(own->GetMainColor(), Color::Yellow());
    EXPECT_EQ(own->MainTextureOffset(), Vector2(0.5f, 0.25f));

    // Read the list, change one slot, write it back.
    auto slots = renderer->SharedMaterials();
    ASSERT_EQ(slots.size(), 2u);
    slots[1] = &gold;
    renderer->SetSharedMaterials(slots);
    EXPECT_EQ(renderer->SharedMaterials()[1], &gold);
    // Slot 1 still held the shared gold, so asking for the renderer's own materials makes a copy
    // for that slot too.
    EXPECT_EQ(renderer->GetMaterials()[1]->Name(), "Gold (Instance)");
    EXPECT_EQ(renderer->MaterialCount(), 2);
}

TEST_F(Renderers, MeshesCheckTheirTrianglesAndWorkOutNormals) {
    auto* filter = crate->AddComponent<MeshFilter>();
    Mesh shared;
    shared.SetName("Quad");
    shared.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    LogCapture capture;
    // Four indices do not form whole triangles, and the 7 on the next line is past the last of
    // four vertices. Both lists are refused with an error.
    EXPECT_FALSE(shared.SetTriangles({0, 1, 2, 0}));
    EXPECT_FALSE(shared.SetTriangles({0, 1, 7}));
    EXPECT_EQ(capture.Lines(LogType::Error).size(), 2u);
    ASSERT_TRUE(shared.SetTriangles({0, 1, 2, 0, 2, 3}));
    // For triangle 0, 1, 2 the edges (0, 1, 0) and (1, 1, 0) have the cross product (0, 0, -1).
    shared.RecalculateNormals();
    for (const Vector3& n : shared.Normals()) EXPECT_EQ(n, Vector3(0, 0, -1));  // facing a camera looking +z
    EXPECT_EQ(shared.GetBounds().Size(), Vector3(1, 1, 0));

    filter->SetSharedMesh(&shared);
    // With a shared mesh set, this gives a copy, so clearing it leaves the quad its four vertices.
    Mesh* own = filter->GetMesh();
    EXPECT_NE(own, &shared);
    own->Clear();
    EXPECT_EQ(shared.VertexCount(), 4);
    EXPECT_EQ(own->VertexCount(), 0);
}

TEST_F(Renderers, LinesAndBlendShapesKeepWhatTheyAreGiven) {
    auto* line = GameObject::Create("Fishing line")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 2, 10});
    line->SetPosition(1, {1, 0, 12});
    line->SetStartWidth(0.1f);
    line->SetEndWidth(0.05f);
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 0, 12));
    LogCapture capture;
    // With two points the valid indices are 0 and 1, so this one is refused and logged.
    line->SetPosition(2, {});
    EXPECT_EQ(capture.Lines(LogType::Error),
              (Log{"Line point 2 of 'Fishing line' is outside its 2 points"}));
    // The lowest point values (0, 0, 10) less 0.05, which is half the 0.1 start width.
    EXPECT_EQ(line->GetBounds().Min(), Vector3(-0.05f, -0.05f, 9.95f));

    auto* skin = GameObject::Create("Body")->AddComponent<SkinnedMeshRenderer>();
    skin->SetBlendShapeWeight(2, 75);
    EXPECT_EQ(skin->GetBlendShapeWeight(2), 75);
    EXPECT_EQ(skin->GetBlendShapeWeight(0), 0);
    // A weight that was never set reads as 0, even past the highest index set.
    EXPECT_EQ(skin->GetBlendShapeWeight(9), 0);
}
