/*
 * Covers the object tree: how transforms combine through parents, how the active state, component
 * lookups and sibling order follow the tree, and how layers and scenes group objects. Most tests
 * build a small tree, change one link or flag, and read the result from another node, so a stale
 * derived value would be caught. Calls that are refused must leave the old state in place and log
 * an error, which a LogCapture opened beforehand counts.
 */
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/LayerMask.h"
#include "engine/Scene.h"
#include "support/engine/EngineFixture.h"

using engine::GameObject;
using engine::LayerMask;
using engine::Object;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using enginetest::EngineTest;

class Hierarchy : public EngineTest {};

namespace {
// Rotations bring in rounding errors, so components are compared within 1e-4 instead of exactly.
void ExpectVec(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

// Shares no base with Behaviour, so a lookup by this type has to work from what the component
// really is, not from its engine base class.
struct ITrigger {
    virtual ~ITrigger() = default;
};
struct Zone : engine::Behaviour, ITrigger {};
struct Other : engine::Behaviour {};
}  // namespace

TEST_F(Hierarchy, WorldValuesComposeThroughRotatedAndScaledParents) {
    Transform* parent = GameObject::Create("Parent")->GetTransform();
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("Child", parent)->GetTransform();
    ExpectVec(child->Position(), 10, 0, 0);  // created at local zero
    // Worked through: (0, 0, 1) scaled by 2 is (0, 0, 2), turned 90 degrees about y it is (2, 0,
    // 0), and the parent's position makes it (12, 0, 0).
    child->SetLocalPosition({0, 0, 1});
    ExpectVec(child->Position(), 12, 0, 0);  // forward of the parent is +x, scaled by 2
    ExpectVec(child->Forward(), 1, 0, 0);
    ExpectVec(child->Right(), 0, 0, -1);
    ExpectVec(child->LossyScale(), 2, 2, 2);
    // Setting a world position goes back through the parent: 4 units up, divided by the scale of
    // 2, give a local y of 2.
    child->SetPosition({10, 4, 0});
    ExpectVec(child->LocalPosition(), 0, 2, 0);
    ExpectVec(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), 1, 2, 3);
    // A direction is only rotated and keeps its length; TransformVector also applies the scale,
    // hence 2. Neither adds the parent's position.
    ExpectVec(parent->TransformDirection(Vector3::Forward()), 1, 0, 0);
    ExpectVec(parent->TransformVector(Vector3::Forward()), 2, 0, 0);
    // To face along the world axes under a parent turned by 90 degrees, the child needs a local
    // turn of -90.
    child->SetRotation(Quaternion::Identity());
    EXPECT_TRUE(child->LocalRotation() == Quaternion::Euler(0, -90, 0));
}

TEST_F(Hierarchy, SetParentKeepsWorldOrLocalValuesAsAsked) {
    Transform* parent = GameObject::Create("Parent")->GetTransform();
    parent->SetPosition({5, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    Transform* a = GameObject::Create("A")->GetTransform();
    a->SetPosition({5, 0, 3});
    a->SetLocalScale({4, 4, 4});
    // With true the world values stay and the local ones are recomputed; the world scale of 4
    // under a parent scaled by 2 means a local scale of 2.
    a->SetParent(parent, true);
    ExpectVec(a->Position(), 5, 0, 3);
    ExpectVec(a->LossyScale(), 4, 4, 4);
    ExpectVec(a->Forward(), 0, 0, 1);
    Transform* b = GameObject::Create("B")->GetTransform();
    b->SetPosition({1, 0, 0});
    // With false the local values stay, so the object moves in the world: (1, 0, 0) doubled and
    // turned becomes (0, 0, -2), and the parent's position gives (5, 0, -2).
    b->SetParent(parent, false);
    ExpectVec(b->LocalPosition(), 1, 0, 0);
    ExpectVec(b->Position(), 5, 0, -2);
    // Without the second argument the world position is kept. An object with no parent becomes a
    // root and still belongs to a scene.
    b->SetParent(nullptr);
    ExpectVec(b->Position(), 5, 0, -2);
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(b->GetGameObject()->GetScene(), Rt().ActiveScene());
}

TEST_F(Hierarchy, SiblingOrderFindAndCycles) {
    Transform* root = GameObject::Create("Root")->GetTransform();
    Transform* a = GameObject::Create("A", root)->GetTransform();
    Transform* b = GameObject::Create("B", root)->GetTransform();
    Transform* c = GameObject::Create("C", root)->GetTransform();
    Transform* hand = GameObject::Create("Hand", b)->GetTransform();
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    // The order goes from A, B, C to C, A, B.
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(root->GetChild(1), a);
    // An index past the end is clamped to the last place, which leaves C, B, A.
    a->SetSiblingIndex(99);
    EXPECT_EQ(root->GetChild(2), a);
    // The path starts below root and separates names with a slash; if one part is missing, the
    // result is null.
    EXPECT_EQ(root->Find("B/Hand"), hand);
    EXPECT_EQ(root->Find("B/Foot"), nullptr);
    EXPECT_EQ(hand->Root(), root);
    EXPECT_TRUE(hand->IsChildOf(root));

    engine::LogCapture capture;
    root->SetParent(hand);  // would make a loop
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "its own descendant"), 1u);
}

TEST_F(Hierarchy, ActiveInHierarchyFollowsParents) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->GetTransform());
    GameObject* leaf = GameObject::Create("Leaf", mid->GetTransform());
    // Switching off a parent leaves the leaf's own flag alone; only its state in the hierarchy
    // changes.
    mid->SetActive(false);
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_FALSE(mid->ActiveInHierarchy());
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    EXPECT_TRUE(leaf->ActiveSelf());
    root->SetActive(false);
    // Switching mid back on is not enough while root is off, because every ancestor has to be
    // active.
    mid->SetActive(true);
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(leaf->ActiveInHierarchy());
}

TEST_F(Hierarchy, ComponentLookupsByClassAndInterfaceAcrossTheTree) {
    GameObject* root = GameObject::Create("Root");
    Other* rootOther = root->AddComponent<Other>();
    GameObject* off = GameObject::Create("Off", root->GetTransform());
    Zone* hiddenZone = off->AddComponent<Zone>();
    // This object was created before On, so its zone comes first as soon as a lookup includes
    // inactive objects.
    off->SetActive(false);
    GameObject* on = GameObject::Create("On", root->GetTransform());
    Zone* zone = on->AddComponent<Zone>();
    Zone* second = on->AddComponent<Zone>();

    // With two zones on one object, the one added first is returned.
    EXPECT_EQ(on->GetComponent<ITrigger>(), zone);
    EXPECT_EQ(on->GetComponents<Zone>(), (std::vector<Zone*>{zone, second}));
    EXPECT_EQ(root->GetComponent<Zone>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<ITrigger>(), zone);
    EXPECT_EQ(root->GetComponentInChildren<ITrigger>(true), hiddenZone);
    EXPECT_EQ(root->GetComponentsInChildren<Zone>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Zone>(true).size(), 3u);
    EXPECT_EQ(zone->GetComponentInParent<Other>(), rootOther);
    EXPECT_EQ(hiddenZone->GetComponentInParent<Zone>(), nullptr);  // its own object is inactive
    EXPECT_EQ(hiddenZone->GetComponentInParent<Other>(true), rootOther);
    EXPECT_EQ(Object::FindObjectsOfType<ITrigger>().size(), 2u);
    EXPECT_EQ(Object::FindObjectsOfType<ITrigger>(true).size(), 3u);
    EXPECT_EQ(Object::FindObjectOfType<Zone>(true), hiddenZone);  // creation order
    // The pointer's type tells TryGetComponent what to look for, so it must be declared with the
    // wanted class.
    Other* found = nullptr;
    EXPECT_TRUE(root->TryGetComponent(found));
    EXPECT_EQ(found, rootOther);
    EXPECT_EQ(root->GetComponent<Transform>(), root->GetTransform());
}

TEST_F(Hierarchy, NamedLayersAndMasks) {
    struct Case {
        const char* name;
        int32_t layer;
    };
    const Case cases[] = {{"Default", 0}, {"UI", 5},          {"Trigger", 6},  {"NeedCurrency", 7},
                          {"CollectCurrency", 8}, {"Grindable", 9}, {"Currency", 10}, {"Upgrade", 11},
                          {"Circle", 12}, {"Nope", -1},      {"", -1}};
    for (const auto& c : cases) EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    // The unknown name adds no bit. Its layer number of -1 must not reach the shift, and the mask
    // holds just bits 6 and 10.
    LayerMask mask = LayerMask::GetMask({"Trigger", "Currency", "Nope"});
    EXPECT_EQ(mask.Value(), (1 << 6) | (1 << 10));
    EXPECT_TRUE(mask.Contains(10));
    EXPECT_FALSE(mask.Contains(7));
    // 40 is beyond the 32 layers and has to give false without being used as a shift count.
    EXPECT_FALSE(mask.Contains(40));
    EXPECT_TRUE(LayerMask::SetLayerName(20, "Enemy"));
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 20);
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);

    GameObject* go = GameObject::Create("Go");
    go->SetLayer(LayerMask::NameToLayer("Trigger"));
    EXPECT_EQ(go->Layer(), 6);
    engine::LogCapture capture;
    // 32 is the first number past the valid range, so the call is refused and the object keeps
    // layer 6.
    go->SetLayer(32);
    EXPECT_EQ(go->Layer(), 6);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "outside 0..31"), 1u);
}

TEST_F(Hierarchy, ScenesHoldRootsAndUnloadingDestroysThem) {
    engine::Scene* first = Rt().ActiveScene();
    GameObject* a = GameObject::Create("A");
    engine::Scene* second = Objects().CreateScene("Second");
    // Create puts a new root into the scene that is active at that moment, so b lands in the
    // second scene while a stays in the first.
    Objects().SetActiveScene(second);
    GameObject* b = GameObject::Create("B");
    EXPECT_EQ(a->GetScene(), first);
    EXPECT_EQ(b->GetScene(), second);
    EXPECT_EQ(Objects().FindScene("Second"), second);
    EXPECT_EQ(second->GetRootGameObjects(), std::vector<GameObject*>{b});
    // Both b and second are read after this call, so the runtime has to keep destroyed objects
    // readable for a while. The active scene falls back to the one that is still loaded.
    Objects().UnloadScene(second);
    EXPECT_TRUE(b->IsDestroyed());
    EXPECT_FALSE(second->IsLoaded());
    EXPECT_EQ(Rt().ActiveScene(), first);
    EXPECT_FALSE(a->IsDestroyed());
}
