/*
 * Loads a content scene holding physics, navigation, animation, audio and rendering components,
 * runs it, and checks that their data was read and that they work together. A probe behaviour
 * writes contacts and animation events into one shared list, which the tests compare with the
 * expected messages in order. The long test depends on its sequence: the contact is checked before
 * the player walks off, and the list is emptied before the animation plays. A second test feeds
 * faulty polygons to the navigation mesh builder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Instantiate.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationEventMethods.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/LineRenderer.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/ParticleSystem.h"
#include "support/engine/ContentFixture.h"

using namespace engine;

namespace {

// One list for all probes, so the order of messages between objects can be checked too. It lives
// as long as the program, which is why the fixture empties it.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// Hears contacts and animation events in the content scene.
class WorldProbe : public Behaviour {
public:
    void OnTriggerEnter(Collider* other) override { Heard().push_back(Name() + " enter " + other->Name()); }
    void OnTriggerExit(Collider* other) override { Heard().push_back(Name() + " exit " + other->Name()); }
    // Called by an animation event through the name registered in the fixture; the argument is the
    // event's string.
    void Clap(const std::string& how) { Heard().push_back(Name() + " clap " + how); }
};

// Registers the probe class and its event method by name before a test loads the scene, since the
// scene data can refer to them by name alone.
class WorldContent : public enginetest::ContentTest {
protected:
    WorldContent() {
        ComponentRegistry::Register<WorldProbe>("WorldProbe");
        AnimationEventMethods::Register("Clap", &WorldProbe::Clap);
        Heard().clear();
    }
    // Reports a missing object but cannot stop the test, because ASSERT macros need a function
    // returning void. The caller gets null in that case.
    static GameObject* Get(const char* name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go;
    }
};

}  // namespace

TEST_F(WorldContent, ASceneOfWorldComponentsLoadsAndRuns) {
    ASSERT_TRUE(SceneManager::LoadScene("World"));
    // The condition guards front(), which must not be called on an empty list.
    EXPECT_TRUE(Errors().empty()) << (Errors().empty() ? "" : Errors().front());
    GameObject* player = Get("Player");
    ASSERT_NE(player, nullptr);

    // Physics: fields read, the layer matrix from the project's settings (Default never
    // meets Water), and the enter on the first step.
    auto* capsule = player->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->Height(), 1.8f);
    EXPECT_TRUE(player->GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_TRUE(Get("Zone")->GetComponent<BoxCollider>()->IsTrigger());
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, LayerMask::NameToLayer("Water")));
    Rt().Step(0.02);
    // Both sides hear the contact, and the trigger zone hears it first.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Zone enter Player", "Player enter Zone"}));
    EXPECT_TRUE(player->GetComponent<MeshRenderer>()->IsVisible());  // in front of the main camera

    // Navigation: the ground's polygons, grid shapes and the bridge's obstacle.
    NavMeshHit hit;
    // The search distance is a mere 0.01, so the point must practically lie on the mesh.
    EXPECT_TRUE(NavMesh::SamplePosition({2, 0, 10.5f}, hit, 0.01f, NavMesh::AllAreas));
    NavMeshPath path;
    // A blocked way still returns true with a path towards the target; the status tells that it
    // does not arrive.
    ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 1}, {11, 0, 1}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);  // the bridge is blocked
    // Taking the bridge object away lifts its obstacle, which also opens the way for the agent's
    // walk to x = 11 below.
    Get("Bridge")->SetActive(false);
    ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 1}, {2, 0, 10}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    auto* agent = player->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->Speed(), 5.0f);
    ASSERT_TRUE(agent->SetDestination({11, 0, 2}));
    // The pending check comes first, so the distance is read once there is a path to measure. The
    // 300 bounds the wait if the agent never arrives.
    ASSERT_TRUE(Rt().RunUntil([&] { return !agent->PathPending() && agent->RemainingDistance() <= 0.25f + 1e-3f; }, 300));

    // Animation: the controller's trigger, any-state transition, event and exit time.
    auto* animator = player->GetComponent<Animator>();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->SetTrigger("Happy");
    Rt().Step(0.05);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Dance"));
    // Drops the contact messages heard so far, so that the comparison below sees the clap alone.
    Heard().clear();
    // Long enough for the event to fire once and for the exit time to lead back to Idle.
    Rt().RunFor(0.6);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Player clap loud"}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // Records.
    auto* source = player->GetComponent<AudioSource>();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Clip()->Length(), 0.3f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    auto* fx = player->GetComponent<ParticleSystem>();
    EXPECT_FALSE(fx->IsPlaying());
    fx->Play();
    // No frame is stepped after Play, so the 12 particles must be emitted at once.
    EXPECT_EQ(fx->ParticleCount(), 12);
    // Colour channels run from 0 to 1, so a byte value is divided by 255.
    EXPECT_EQ(fx->Main().m_StartColor, Color(1, 215.0f / 255, 0, 1));
    auto* renderer = player->GetComponent<MeshRenderer>();
    auto materials = renderer->SharedMaterials();
    ASSERT_EQ(materials.size(), 2u);
    ASSERT_NE(materials[0], nullptr);
    EXPECT_EQ(materials[0]->m_Shader, "Toon");
    EXPECT_EQ(materials[0]->GetColor("_EmissionColor"), Color(0.5f, 0.4f, 0, 1));
    EXPECT_EQ(materials[0]->MainTextureOffset(), Vector2(0.25f, 0));
    EXPECT_EQ(materials[0]->MainTexture()->Name(), "Gold");
    EXPECT_TRUE(materials[0]->IsKeywordEnabled("_EMISSION"));
    ASSERT_NE(materials[1], nullptr);
    EXPECT_EQ(materials[1]->Name(), "Plain");  // known by name only
    EXPECT_EQ(player->GetComponent<MeshFilter>()->SharedMesh()->VertexCount(), 4);
    Camera* main = Camera::Main();
    ASSERT_NE(main, nullptr);
    EXPECT_FLOAT_EQ(main->FieldOfView(), 40.0f);
    // Positions count from 0, so this is the second point of the line.
    EXPECT_EQ(Get("Line")->GetComponent<LineRenderer>()->GetPosition(1), Vector3(0, 2, 0));
}

TEST_F(WorldContent, BrokenWorldDataIsReportedAndLeftOut) {
    auto* data = Resources::Load<NavMeshData>("World/Ground");
    ASSERT_NE(data, nullptr);
    // Two corners cannot enclose an area, so this one is refused for its shape.
    data->m_Polygons.push_back({{{0, 0, 0}, {1, 0, 0}}, 0});
    // A proper triangle, so its area number is the one thing wrong with it.
    data->m_Polygons.push_back({{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, 40});
    auto built = data->Build();
    // The messages count polygons from 0: the asset brings numbers 0 to 2, and the two added ones
    // are 3 and 4.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Navigation mesh 'Ground': polygon 3 has no area; left out",
                                                  "Navigation mesh 'Ground': polygon 4 has area 40, outside 0..31; left out"}));
    // The asset's own polygons must still be built although their neighbours were refused.
    EXPECT_GT(built.size(), 3u);
}
