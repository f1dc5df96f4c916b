/*
 * Exercises Instantiate on template assets and on live objects. The tests make copies, then follow
 * the references in them to see whether they lead to the copy's own objects, to the original or to
 * a shared asset. Placement is checked through world positions, with and without a parent, and the
 * typed form through the component it returns. Bad input is expected to end in a null result or a
 * clone built in spite of it, along with logged errors whose number and text are compared exactly.
 */
#include <gtest/gtest.h>

#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "support/engine/ContentFixture.h"
#include "support/engine/ContentTypes.h"

using contenttest::Probe;
using engine::GameObject;
using engine::Template;
using engine::Vector3;

namespace {

class Templates : public enginetest::ContentTest {
protected:
    Template* Ship() { return engine::Resources::Load<Template>("Templates/Ship"); }
};

TEST_F(Templates, ACloneKeepsTheTemplateNameAndPointsItsReferencesAtItself) {
    Template* ship = Ship();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->Name(), "Ship");
    EXPECT_EQ(ship->ObjectCount(), 2);

    GameObject* a = engine::Instantiate(ship);
    GameObject* b = engine::Instantiate(ship);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->Name(), "Ship");
    EXPECT_EQ(b->Name(), "Ship");
    // Two clones are checked so that a reference left pointing at the other clone or at the
    // template would show up.
    for (GameObject* clone : {a, b}) {
        GameObject* cockpit = clone->ChildObjectAt(0);
        auto* root = clone->GetComponent<Probe>();
        EXPECT_EQ(root->m_Count, 3);
        EXPECT_EQ(root->m_Target.Get(), cockpit->GetTransform());
        EXPECT_EQ(root->m_Buddy.Get(), cockpit->GetComponent<Probe>());
        ASSERT_EQ(root->m_Team.size(), 2u);
        EXPECT_EQ(root->m_Team[0].Get(), root);
        EXPECT_EQ(root->m_Team[1].Get(), cockpit->GetComponent<Probe>());
        EXPECT_EQ(cockpit->GetComponent<Probe>()->m_Buddy.Get(), root);
        // Awake ran inside Instantiate, with the references already in place.
        EXPECT_EQ(root->m_BuddyAtAwake, "Cockpit");
    }
    EXPECT_NE(a->GetComponent<Probe>()->m_Buddy.Get(), b->GetComponent<Probe>()->m_Buddy.Get());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Templates, PlacementInTheWorldOrUnderAParent) {
    GameObject* parent = GameObject::Create("Parent");
    // The parent has no rotation or scale, so below it a world position is the local position plus
    // 10 in x.
    parent->GetTransform()->SetPosition({10, 0, 0});

    GameObject* plain = engine::Instantiate(Ship());
    EXPECT_EQ(plain->GetTransform()->Position(), Vector3(0, 5, 0));
    EXPECT_EQ(plain->GetTransform()->Parent(), nullptr);

    // With a parent and no flag, the template's (0, 5, 0) is taken as local, which puts the clone
    // at (10, 5, 0) in the world.
    GameObject* local = engine::Instantiate(Ship(), parent->GetTransform());
    EXPECT_EQ(local->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_EQ(local->GetTransform()->Position(), Vector3(10, 5, 0));

    // With the flag true the same values are taken as world ones, which makes the local x -10.
    GameObject* world = engine::Instantiate(Ship(), parent->GetTransform(), true);
    EXPECT_EQ(world->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_EQ(world->GetTransform()->Position(), Vector3(0, 5, 0));

    auto rotation = engine::Quaternion::Euler(0, 90, 0);
    // An explicit position and rotation are world values even when a parent is given.
    GameObject* placed = engine::Instantiate(Ship(), Vector3(1, 2, 3), rotation, parent->GetTransform());
    EXPECT_EQ(placed->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_EQ(placed->GetTransform()->Position(), Vector3(1, 2, 3));
    EXPECT_NEAR(placed->GetTransform()->EulerAngles().y, 90.0f, 1e-3f);
    // The child keeps its place relative to the clone's root.
    Vector3 cockpit = placed->ChildObjectAt(0)->GetTransform()->Position();
    // Height 3 is the root's 2 plus the child's 1 above it. A turn about the y axis leaves heights
    // alone, so y can be checked without working out the rotation.
    EXPECT_NEAR(cockpit.y, 3.0f, 1e-5f);
}

TEST_F(Templates, ATypedTemplateGivesTheClonesMatchingComponent) {
    engine::TemplateRef<Probe> ship(Ship());
    Probe* probe = engine::Instantiate(ship, Vector3(0, 0, 0), engine::Quaternion::Identity());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetGameObject()->Name(), "Ship");
    EXPECT_EQ(probe->GetGameObject()->ParentObject(), nullptr);

    // Not on the root: the first one below it.
    engine::TemplateRef<Probe> inner(engine::Resources::Load<Template>("Templates/Cockpitless"));
    Probe* innerProbe = engine::Instantiate(inner);
    ASSERT_NE(innerProbe, nullptr);
    EXPECT_EQ(innerProbe->m_Count, 8);
    EXPECT_EQ(innerProbe->GetGameObject()->Name(), "Inner");

    engine::TemplateRef<contenttest::Keeper> wrong(Ship());
    // Neither the root nor its child has a Keeper, so the caller gets null and an error.
    EXPECT_EQ(engine::Instantiate(wrong), nullptr);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "Instantiate: the copy of 'Ship' has no component of the requested type"), 1u);

    engine::TemplateRef<contenttest::Pinger> none;
    EXPECT_EQ(engine::Instantiate(none), nullptr);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "Instantiate: the template is missing (null)"), 1u);
}

TEST_F(Templates, LiveObjectsCopyWithInsideReferencesRemappedAndOutsideOnesKept) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    root->GetTransform()->SetPosition({0, 0, 4});
    GameObject* child = GameObject::Create("Child", root->GetTransform());
    child->GetTransform()->SetLocalPosition({1, 0, 0});
    auto* rootProbe = root->AddComponent<Probe>();
    auto* childProbe = child->AddComponent<Probe>();
    rootProbe->m_Count = 11;
    rootProbe->m_Buddy = childProbe;
    // The outside object and the level asset are not part of the tree below Root, so the copy must
    // share them, while the two m_Buddy links must move to the copies.
    rootProbe->m_Object = outside;
    rootProbe->m_Level = engine::Resources::Load<contenttest::TestLevelData>("Data/Level2");
    childProbe->m_Buddy = rootProbe;
    childProbe->SetEnabled(false);

    Probe* copy = engine::Instantiate(rootProbe);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, rootProbe);
    GameObject* copyRoot = copy->GetGameObject();
    EXPECT_EQ(copyRoot->Name(), "Root");
    EXPECT_EQ(copyRoot->GetTransform()->Position(), Vector3(0, 0, 4));
    ASSERT_EQ(copyRoot->ChildObjectCount(), 1);
    auto* copyChild = copyRoot->ChildObjectAt(0)->GetComponent<Probe>();
    EXPECT_EQ(copy->m_Count, 11);
    EXPECT_EQ(copy->m_Buddy.Get(), copyChild);
    EXPECT_EQ(copyChild->m_Buddy.Get(), copy);
    EXPECT_FALSE(copyChild->Enabled());
    EXPECT_EQ(copy->m_Object.Get(), outside);
    EXPECT_EQ(copy->m_Level.Get(), rootProbe->m_Level.Get());

    // A child's component: only that subtree, where the original is in the world.
    Probe* childCopy = engine::Instantiate(childProbe);
    ASSERT_NE(childCopy, nullptr);
    EXPECT_EQ(childCopy->GetGameObject()->ParentObject(), nullptr);
    // The copy has no parent, so its local position must become the original's world one: (0, 0,
    // 4) + (1, 0, 0).
    EXPECT_EQ(childCopy->GetTransform()->Position(), Vector3(1, 0, 4));
    // Root is not in the copied subtree, so this reference counts as an outside one and stays on
    // the original.
    EXPECT_EQ(childCopy->m_Buddy.Get(), rootProbe);
}

TEST_F(Templates, ProblemsOfATemplateAreLoggedOnceNotForEveryClone) {
    Template* broken = engine::Resources::Load<Template>("Broken/Template");
    ASSERT_NE(broken, nullptr);
    // Each clone is still built in spite of the bad field and the unknown component. Three clones
    // must leave two messages, not six.
    for (int i = 0; i < 3; ++i) ASSERT_NE(engine::Instantiate(broken), nullptr);
    std::vector<std::string> expected = {
        "Content error in Resources/Broken/Template.json: object \"Glitch\", component \"Probe\", field \"m_Count\": "
        "expected a whole number that fits the field, got a number (1.5) (not a whole number)",
        "Content error in Resources/Broken/Template.json: object \"Glitch\": unknown component type \"Missing\"",
    };
    EXPECT_EQ(Errors(), expected);
}

}  // namespace
