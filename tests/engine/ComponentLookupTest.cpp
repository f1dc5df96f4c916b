/*
 * Checks that component lookups stay right while the component list changes, and that the
 * hierarchy version moves with structural changes. The tests ask once before a change, so that an
 * answer which is kept, including a miss, would show up as stale afterwards. Lookups are made both
 * by class and by interface, because the two need different pointers to the same component.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Object.h"
#include "support/engine/EngineFixture.h"

using engine::GameObject;
using engine::Object;

namespace {

struct IScore {
    virtual ~IScore() = default;
    virtual int32_t Score() const = 0;
};
// Sits on every tested object as a component without IScore, so a score lookup has to pass over
// it.
struct Plain : engine::Behaviour {};
// The interface is not its first base, so a kept answer must be the adjusted pointer.
struct Scored : engine::Behaviour, IScore {
    // The score tells instances apart, so a test can see which of several components was found.
    explicit Scored(int32_t score = 1) : m_score(score) {}
    int32_t Score() const override { return m_score; }
    int32_t m_score;
};
// Its fixed score of 5 shows that a lookup for Scored or IScore also accepts a derived type.
struct SpecialScored : Scored {
    SpecialScored() : Scored(5) {}
};

class ComponentLookup : public enginetest::EngineTest {};

// A lookup made before each change must not hide the change from the next one.
TEST_F(ComponentLookup, AnswersFollowTheComponentList) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> change;
        int32_t expectedScore;  // 0: none found
        bool endFrame;          // also free what was destroyed before asking again
    };
    const Case cases[] = {
        {"added after a miss", [](GameObject* go) { go->AddComponent<Scored>(3); }, 3, false},
        {"added behind the first", [](GameObject* go) {
             // The lookup between the two additions makes the first component the known answer.
             // The second one must not replace it, so 3 is still expected.
             go->AddComponent<Scored>(3);
             (void)go->GetComponent<IScore>();
             go->AddComponent<Scored>(4);
         }, 3, false},
        {"first destroyed, second remains", [](GameObject* go) {
             auto* first = go->AddComponent<Scored>(3);
             go->AddComponent<Scored>(4);
             (void)go->GetComponent<IScore>();
             // Without the end of the frame the destroyed component still occupies memory, but the
             // lookup must already skip it and give the second one, with score 4.
             Object::Destroy(first);
         }, 4, false},
        {"first destroyed and freed", [](GameObject* go) {
             auto* first = go->AddComponent<Scored>(3);
             go->AddComponent<Scored>(4);
             (void)go->GetComponent<IScore>();
             Object::Destroy(first);
         }, 4, true},
        {"only one destroyed", [](GameObject* go) {
             auto* only = go->AddComponent<Scored>(3);
             (void)go->GetComponent<IScore>();
             Object::Destroy(only);
         }, 0, false},
        {"a derived type answers for its base", [](GameObject* go) { go->AddComponent<SpecialScored>(); }, 5, false},
        {"disabled still found", [](GameObject* go) { go->AddComponent<Scored>(3)->SetEnabled(false); }, 3, false},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        go->AddComponent<Plain>();
        // These two misses come before the change on purpose: a remembered "none" must not outlive
        // the component added next.
        EXPECT_EQ(go->GetComponent<IScore>(), nullptr) << c.name;
        EXPECT_EQ(go->GetComponent<Scored>(), nullptr) << c.name;
        c.change(go);
        if (c.endFrame) Rt().Step();
        IScore* byInterface = go->GetComponent<IScore>();
        Scored* byClass = go->GetComponent<Scored>();
        // Zero doubles as the mark for "nothing found", so no case may use a component whose score
        // is 0.
        if (c.expectedScore == 0) {
            EXPECT_EQ(byInterface, nullptr) << c.name;
            EXPECT_EQ(byClass, nullptr) << c.name;
        } else {
            ASSERT_NE(byInterface, nullptr) << c.name;
            ASSERT_NE(byClass, nullptr) << c.name;
            EXPECT_EQ(byInterface->Score(), c.expectedScore) << c.name;
            // The cast shifts the class pointer to its IScore part. Both lookups must lead to the
            // same component, not merely to equal scores.
            EXPECT_EQ(static_cast<IScore*>(byClass), byInterface) << c.name;
        }
        EXPECT_NE(go->GetComponent<Plain>(), nullptr) << c.name;
        // Destroying the object and stepping a frame clears it away before the next case begins.
        Object::Destroy(go);
        Rt().Step();
    }
}

TEST_F(ComponentLookup, EachObjectKeepsItsOwnAnswers) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* onA = a->AddComponent<Scored>(1);
    EXPECT_EQ(a->GetComponent<Scored>(), onA);
    // The answer just found on A must not leak to B, which has no such component yet.
    EXPECT_EQ(b->GetComponent<Scored>(), nullptr);
    auto* onB = b->AddComponent<Scored>(2);
    EXPECT_EQ(b->GetComponent<Scored>(), onB);
    EXPECT_EQ(a->GetComponent<Scored>(), onA);
    EXPECT_EQ(onA->GetComponent<IScore>()->Score(), 1);
    // B has no parent, so the search in parents must begin with the component's own object.
    EXPECT_EQ(onB->GetComponentInParent<IScore>()->Score(), 2);
}

TEST_F(ComponentLookup, TheHierarchyVersionMovesWithEveryStructuralChange) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->GetTransform());
    GameObject* other = GameObject::Create("Other", parent->GetTransform());
    auto* plain = child->AddComponent<Plain>();
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The cases share the same objects and depend on their order: enabling undoes disabling,
    // parenting back undoes the re-parenting, and the component destroyed near the end is the one
    // added in the second case.
    const Case cases[] = {
        {"created", [] { GameObject::Create("New"); }},
        {"component added", [&] { child->AddComponent<Scored>(); }},
        {"disabled", [&] { plain->SetEnabled(false); }},
        {"enabled", [&] { plain->SetEnabled(true); }},
        {"deactivated", [&] { child->SetActive(false); }},
        {"activated", [&] { child->SetActive(true); }},
        {"re-parented", [&] { child->GetTransform()->SetParent(nullptr); }},
        {"parented back", [&] { child->GetTransform()->SetParent(parent->GetTransform()); }},
        {"moved among siblings", [&] { other->GetTransform()->SetAsFirstSibling(); }},
        {"component destroyed", [&] { Object::Destroy(child->GetComponent<Scored>()); }},
        {"object destroyed", [&] { Object::Destroy(other); }},
    };
    for (const Case& c : cases) {
        const uint64_t before = GameObject::HierarchyVersion();
        c.change();
        // Only a difference is required, since one change may move the version more than once.
        EXPECT_NE(GameObject::HierarchyVersion(), before) << c.name;
    }
    // Moving an object is no structural change.
    const uint64_t before = GameObject::HierarchyVersion();
    child->GetTransform()->SetLocalPosition(engine::Vector3(1, 2, 3));
    EXPECT_EQ(GameObject::HierarchyVersion(), before);
}

}  // namespace
