/*
 * Checks what a scene change does to objects, both when loading at once and when loading over
 * several frames. Each test loads named scenes through SceneManager, steps the runtime where
 * frames matter, and then reads the shared event list that the probe components write to, or the
 * objects found by name. Because that list is shared between tests, the fixture empties it before
 * each one. A test that loads twice can empty it again to see the second load alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "support/engine/ContentFixture.h"
#include "support/engine/ContentTypes.h"

using contenttest::Events;
using contenttest::Keeper;
using contenttest::Probe;
using engine::GameObject;
using engine::SceneManager;

namespace {

class SceneLoading : public enginetest::ContentTest {
protected:
    SceneLoading() { Events().clear(); }
    // Position of the first matching event, or npos. As npos is the largest size_t, a missing
    // event compares as later than any recorded one.
    static size_t IndexOf(const std::string& event) {
        auto& e = Events();
        auto it = std::find(e.begin(), e.end(), event);
        return it == e.end() ? std::string::npos : static_cast<size_t>(it - e.begin());
    }
};

TEST_F(SceneLoading, SingleModeReplacesTheSceneAndKeepsPersistentObjectsWithTheirState) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    int32_t created = Keeper::s_Created;
    Rt().Step(0.02);
    Rt().Step(0.02);
    auto* keeper = GameObject::Find("Keeper")->GetComponent<Keeper>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->GetGameObject()->IsPersistent());
    EXPECT_EQ(keeper->m_Frames, 2);
    // A Ref, unlike the raw keeper pointer above, can still be tested after its object is
    // destroyed, when it turns false.
    engine::Ref<Probe> old = GameObject::Find("Old")->GetComponent<Probe>();

    Events().clear();
    ASSERT_TRUE(SceneManager::LoadScene("Second"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
    EXPECT_FALSE(old);
    // The old scene's objects were destroyed (their OnDestroy ran) before the new ones woke.
    ASSERT_NE(IndexOf("Old.OnDestroy"), std::string::npos);
    EXPECT_NE(IndexOf("OldChild.OnDestroy"), std::string::npos);
    EXPECT_NE(IndexOf("Temporary.OnDestroy"), std::string::npos);
    EXPECT_LT(IndexOf("Old.OnDestroy"), IndexOf("A.Awake"));
    EXPECT_EQ(IndexOf("Keeper.OnDestroy"), std::string::npos);
    Rt().Step(0.02);
    EXPECT_EQ(keeper->m_Frames, 3);  // the same object, its state kept
    EXPECT_EQ(Keeper::s_Created, created);  // static state survives the reload
    EXPECT_EQ(GameObject::Find("Old"), nullptr);
    EXPECT_NE(GameObject::Find("A"), nullptr);
    EXPECT_EQ(Rt().Objects().LoadedScenes().size(), 1u);
}

TEST_F(SceneLoading, AwakeOfEveryNewObjectRunsBeforeAnyStart) {
    ASSERT_TRUE(SceneManager::LoadScene("Second"));
    Rt().Step(0.02);
    std::vector<std::string> expected = {"A.Awake", "B.Awake", "A.Start", "B.Start"};
    EXPECT_EQ(Events(), expected);
    // A wakes first and still sees B's name, so references between objects must be connected
    // before the first Awake.
    EXPECT_EQ(GameObject::Find("A")->GetComponent<Probe>()->m_BuddyAtAwake, "B");
    EXPECT_EQ(GameObject::Find("B")->GetComponent<Probe>()->m_BuddyAtAwake, "A");
}

TEST_F(SceneLoading, AsyncLoadReportsProgressOverSeveralFramesAndCompletes) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    engine::Ref<GameObject> old = GameObject::Find("Old");
    auto op = SceneManager::LoadSceneAsync("Second");
    int completed = 0;
    auto sub = op->onCompleted().Subscribe([&] { ++completed; });
    std::vector<float> progress{op->Progress()};
    int frames = 0;
    // The cap of 20 frames ends the loop if the load hangs. The old object is checked before the
    // step, so it is shown to be alive right up to the frame that completes the load.
    while (!op->IsDone() && frames < 20) {
        EXPECT_TRUE(old) << "the old scene lives until the new one is built";
        Rt().Step(0.02);
        progress.push_back(op->Progress());
        ++frames;
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_GE(frames, 3);
    // Equal neighbours are allowed: progress may pause but must not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress[1], 1.0f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
    EXPECT_FALSE(old);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    Rt().Step(0.02);
    EXPECT_NE(IndexOf("A.Start"), std::string::npos);
}

TEST_F(SceneLoading, AsyncLoadOfAMissingSceneFailsAndDestroysNothing) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    for (int i = 0; i < 5 && !op->IsDone(); ++i) Rt().Step(0.02);
    // A failed load also counts as done, so code that waits on IsDone does not wait forever.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    EXPECT_NE(GameObject::Find("Old"), nullptr);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "Content file not found: Scenes/Nowhere.json"), 1u);
}

}  // namespace
