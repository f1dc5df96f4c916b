/*
 * Checks how a manager is found by its type, kept, and let go again. The first Instance() call
 * searches the objects and later calls reuse the result for as long as that object lives;
 * SetActive goes through the same lookup. The remaining tests follow destruction into the subclass
 * handlers and quitting into a flag held per type. Handlers report through g_Hooks and warnings
 * through m_Log, so a test can compare exact lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "framework/Singleton/SingletonMB.h"
#include "support/engine/EngineFixture.h"

// Outside the anonymous namespace, so its name reads plainly in the warning.
class Radar : public SingletonMB<Radar> {};

namespace {

// Global because the objects that write to it are already destroyed when a test reads it.
std::vector<std::string> g_Hooks;

// Leaves OnDestroy alone, so the base handler runs and calls the hook.
class Hooked : public SingletonMB<Hooked> {
protected:
    void OnDestroySpecific() override { g_Hooks.push_back("OnDestroySpecific"); }
};

// Has its own destruction handler: it replaces the base one, so the hook does not run.
class OwnDestroy : public SingletonMB<OwnDestroy> {
public:
    void OnDestroy() override { g_Hooks.push_back("OnDestroy"); }

protected:
    // Recorded although it is not expected: an extra entry would show that the base handler still
    // ran.
    void OnDestroySpecific() override { g_Hooks.push_back("OnDestroySpecific"); }
};

// Empties the hook list before each test, since a global outlives the fixture.
class SingletonMBTest : public enginetest::EngineTest {
protected:
    void SetUp() override { g_Hooks.clear(); }
    size_t Warnings() const { return m_Log.Lines(engine::LogType::Warning).size(); }

    // A member, so it is already capturing when the test body starts.
    engine::LogCapture m_Log;
};

}  // namespace

TEST_F(SingletonMBTest, WithoutAnObjectOfTheTypeEveryCallAnswersNullAndLogsNothing) {
    engine::GameObject::Create("Other");
    EXPECT_EQ(SingletonMB<Radar>::Instance(), nullptr);
    // The second call shows that repeating a failed search stays silent as well.
    EXPECT_EQ(SingletonMB<Radar>::Instance(), nullptr);
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(SingletonMBTest, FindsAnInactiveObjectAndCachesIt) {
    auto* object = engine::GameObject::Create("Radar");
    auto* radar = object->AddComponent<Radar>();
    // Deactivated before the first lookup, so the search itself has to include inactive objects.
    object->SetActive(false);
    EXPECT_EQ(SingletonMB<Radar>::Instance(), radar);

    // A second one appearing later is not looked for while the first lives.
    engine::GameObject::Create("Radar2")->AddComponent<Radar>();
    EXPECT_EQ(SingletonMB<Radar>::Instance(), radar);
    // A fresh search would have met two radars and warned; no warning means the kept one answered.
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(SingletonMBTest, TwoObjectsOfTheTypeWarnOnceAndTheFirstFoundIsUsed) {
    auto* first = engine::GameObject::Create("A")->AddComponent<Radar>();
    auto* second = engine::GameObject::Create("B");
    second->AddComponent<Radar>();
    // Inactive, yet it still counts as a second manager for the warning.
    second->SetActive(false);

    EXPECT_EQ(SingletonMB<Radar>::Instance(), first);
    // Answered from the kept result, which is why the log below holds one line and not two.
    EXPECT_EQ(SingletonMB<Radar>::Instance(), first);
    EXPECT_EQ(m_Log.Lines(engine::LogType::Warning),
              std::vector<std::string>{"There is more than one manager of this type in this scene : Radar"});
}

TEST_F(SingletonMBTest, AfterTheSceneIsReloadedTheNewSceneManagerIsFound) {
    auto* old = engine::GameObject::Create("Radar")->AddComponent<Radar>();
    // Fills the cache first; without this the lookups below would not meet a stale entry.
    ASSERT_EQ(SingletonMB<Radar>::Instance(), old);

    // Marks the objects destroyed but leaves their memory until FreeDestroyed, so the lookup has
    // to check for destruction and not just for a null pointer.
    Objects().DestroyNonPersistentObjects();
    EXPECT_EQ(SingletonMB<Radar>::Instance(), nullptr);  // destroyed counts as absent at once
    Objects().FreeDestroyed();

    auto* fresh = engine::GameObject::Create("Radar")->AddComponent<Radar>();
    EXPECT_EQ(SingletonMB<Radar>::Instance(), fresh);
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(SingletonMBTest, SetActiveSwitchesTheObjectOfTheInstance) {
    auto* object = engine::GameObject::Create("Radar");
    object->AddComponent<Radar>();
    // Instance() was not called before, so SetActive has to find the object itself. The call with
    // true then has to reach an object that is inactive.
    SingletonMB<Radar>::SetActive(false);
    EXPECT_FALSE(object->ActiveSelf());
    SingletonMB<Radar>::SetActive(true);
    EXPECT_TRUE(object->ActiveSelf());

    engine::Object::Destroy(object);
    SingletonMB<Radar>::SetActive(true);  // absent: nothing happens
}

TEST_F(SingletonMBTest, DestructionRunsTheHookUnlessTheSubclassHasItsOwnHandler) {
    // The hook has run by the time Destroy returns: the list is read without stepping a frame.
    engine::Object::Destroy(engine::GameObject::Create("H")->AddComponent<Hooked>()->GetGameObject());
    EXPECT_EQ(g_Hooks, std::vector<std::string>{"OnDestroySpecific"});

    g_Hooks.clear();
    engine::Object::Destroy(engine::GameObject::Create("O")->AddComponent<OwnDestroy>()->GetGameObject());
    EXPECT_EQ(g_Hooks, std::vector<std::string>{"OnDestroy"});
}

TEST_F(SingletonMBTest, QuittingSetsTheFlagOfThatTypeOnly) {
    engine::GameObject::Create("Radar")->AddComponent<Radar>();
    EXPECT_FALSE(SingletonMB<Radar>::IsQuitting());
    Rt().Quit();
    EXPECT_TRUE(SingletonMB<Radar>::IsQuitting());
    // Each SingletonMB<T> has its own flag, and no Hooked object exists here to receive the quit.
    EXPECT_FALSE(SingletonMB<Hooked>::IsQuitting());
}
