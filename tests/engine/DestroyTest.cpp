/*
 * Checks what happens to objects, components and references to them between a Destroy call and the
 * end of the frame. Destruction has two stages: the object reads as destroyed at once and its
 * callbacks run, but its memory is freed only when the frame ends. Most tests therefore look right
 * after Destroy and again after Step. The Recorder components write their callbacks to the shared
 * log, which is cleared after setup so that only the destruction shows.
 */
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "support/engine/EngineFixture.h"

using engine::GameObject;
using engine::Object;
using engine::Ref;
using enginetest::EngineTest;
using enginetest::Recorder;
using Log = std::vector<std::string>;

class Destroy : public EngineTest {};

namespace {
struct ITarget {
    virtual ~ITarget() = default;
    virtual int32_t Value() const = 0;
};
// The interface is the second base, so a reference by interface holds a different address than one
// by class.
struct Target : engine::Behaviour, ITarget {
    int32_t Value() const override { return 7; }
};

// Destroys another object in its Update and keeps using it this frame.
struct Killer : engine::Behaviour {
    GameObject* m_victim = nullptr;
    Ref<Target> m_seenAfter;
    bool m_pointerStillUsable = false;
    void Update() override {
        if (!m_victim) return;
        // The raw pointer is taken before the destruction, because a lookup afterwards would no
        // longer find the component.
        Target* t = m_victim->GetComponent<Target>();
        Object::Destroy(m_victim);
        m_seenAfter = t;                            // a Ref made from a destroyed object reads null
        m_pointerStillUsable = t->Value() == 7;     // memory lives to the end of the frame
        m_victim = nullptr;
    }
};
}  // namespace

TEST_F(Destroy, RefsReadNullAtOnceAndMemoryLivesToTheEndOfTheFrame) {
    GameObject* victim = GameObject::Create("Victim");
    GameObject* child = GameObject::Create("Child", victim->GetTransform());
    Ref<Target> target = victim->AddComponent<Target>();
    Ref<ITarget> byInterface = victim->GetComponent<ITarget>();
    Ref<GameObject> childRef = child;
    Ref<engine::Transform> childTransform = child->GetTransform();
    auto* killer = GameObject::Create("Killer")->AddComponent<Killer>();
    killer->m_victim = victim;
    ASSERT_TRUE(target && byInterface && childRef);
    EXPECT_EQ(byInterface->Value(), 7);
    // References of different types compare equal when they stand for the same component.
    EXPECT_TRUE(byInterface == target);

    size_t before = Objects().LiveObjectCount();
    Rt().Step(0.01);
    EXPECT_FALSE(target);
    EXPECT_FALSE(byInterface);
    EXPECT_FALSE(childRef);  // children go with their parent
    EXPECT_FALSE(childTransform);
    EXPECT_TRUE(target == nullptr);
    EXPECT_FALSE(killer->m_seenAfter);
    EXPECT_TRUE(killer->m_pointerStillUsable);
    // Two objects went, the victim and its child. Their transforms and the Target do not count
    // here.
    EXPECT_EQ(Objects().LiveObjectCount(), before - 2);
    EXPECT_EQ(Objects().Objects().size(), before - 2);  // freed at the end of the frame
}

TEST_F(Destroy, CallbacksRunOnDisableThenOnDestroyAndDestroyedObjectsAreNotFound) {
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>(&log);
    GameObject* child = GameObject::Create("C", parent->GetTransform());
    child->AddComponent<Recorder>(&log);
    GameObject::Create("Other")->AddComponent<Target>();
    log.clear();
    Object::Destroy(parent);
    Object::Destroy(parent);  // twice is harmless
    // The whole hierarchy is disabled before the first OnDestroy, with parents ahead of children.
    // The second Destroy adds no lines.
    EXPECT_EQ(log, (Log{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_TRUE(parent->IsDestroyed());
    EXPECT_EQ(GameObject::Find("P"), nullptr);
    EXPECT_EQ(Object::FindObjectsOfType<Recorder>(true).size(), 0u);
    EXPECT_EQ(Object::FindObjectsOfType<Target>().size(), 1u);
    log.clear();
    Rt().Step(0.02);
    // Recorder logs its frame callbacks too, so an empty log shows that none ran.
    EXPECT_TRUE(log.empty());  // no frame callbacks after destruction
}

TEST_F(Destroy, ALaterComponentDestroyedDuringUpdateGetsNoUpdateThatFrame) {
    struct DestroyNext : engine::Behaviour {
        GameObject* m_next = nullptr;
        void Update() override { Object::Destroy(m_next); }
    };
    auto* first = GameObject::Create("First")->AddComponent<DestroyNext>();
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<Recorder>(&log);
    first->m_next = second;
    log.clear();
    Rt().Step(0.001);
    // Start is logged because it runs before First's Update destroys the object. Second.Update is
    // missing, as it would have come later in the same frame.
    EXPECT_EQ(log, (Log{"Second.Start", "Second.OnDisable", "Second.OnDestroy"}));
}

TEST_F(Destroy, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("Go");
    Ref<Recorder> recorder = go->AddComponent<Recorder>(&log);
    go->AddComponent<Target>();
    log.clear();
    Object::Destroy(recorder.Get());
    EXPECT_FALSE(recorder);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go->GetComponent<Target>(), nullptr);
    EXPECT_EQ(log, (Log{"Go.OnDisable", "Go.OnDestroy"}));
    Rt().Step(0.01);
    // The count is read after the step, when the destroyed component has also left the object's
    // list.
    EXPECT_EQ(go->ComponentCount(), 2);  // Transform and Target
    EXPECT_FALSE(go->IsDestroyed());
}

TEST_F(Destroy, TheTransformCannotBeDestroyedAlone) {
    engine::LogCapture capture;
    GameObject* go = GameObject::Create("Go");
    Object::Destroy(go->GetTransform());
    EXPECT_FALSE(go->IsDestroyed());
    EXPECT_EQ(capture.Count(engine::LogType::Error, "Cannot destroy the Transform of 'Go'"), 1u);
}

TEST_F(Destroy, DelayedDestroyHappensOnTheGameClock) {
    GameObject* go = GameObject::Create("Go");
    Ref<GameObject> ref = go;
    Object::Destroy(go, 0.5f);
    // Four steps bring the clock to 0.4, short of the delay of 0.5. The fifth reaches it.
    for (int i = 0; i < 4; ++i) Rt().Step(0.1);
    EXPECT_TRUE(ref);
    Rt().Step(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(Destroy, TheMainThreadQueueRunsAfterDeferredDestruction) {
    GameObject* go = GameObject::Create("Go");
    // A start value that cannot be the real count, so the 0 at the end proves that the work ran.
    size_t countSeenByWork = 99;
    struct PostAndDestroy : engine::Behaviour {
        size_t* m_seen = nullptr;
        void LateUpdate() override {
            // The lambda copies the pointer instead of capturing the component, which is already
            // freed when the work runs.
            engine::MainThreadQueue::Instance().Post(
                [seen = m_seen] { *seen = engine::Runtime::Current().Objects().Objects().size(); });
            Object::Destroy(GetGameObject());
        }
    };
    go->AddComponent<PostAndDestroy>()->m_seen = &countSeenByWork;
    Rt().Step(0.01);
    // The posted work finds no objects left, so it ran in the same step and after the freeing.
    EXPECT_EQ(countSeenByWork, 0u);
}

TEST_F(Destroy, SingleModeUnloadKeepsOnlyPersistentObjects) {
    GameObject* kept = GameObject::Create("Kept");
    GameObject* keptChild = GameObject::Create("KeptChild", kept->GetTransform());
    Object::DontDestroyOnLoad(kept);
    GameObject* dropped = GameObject::Create("Dropped");
    Ref<GameObject> droppedRef = dropped;
    {
        engine::LogCapture capture;
        GameObject* child = GameObject::Create("Child", dropped->GetTransform());
        // Only a root can be marked as persistent. Its children follow it, as KeptChild does
        // below.
        Object::DontDestroyOnLoad(child);  // not a root: refused
        EXPECT_EQ(capture.Count(engine::LogType::Warning, "Only root objects can be kept"), 1u);
        EXPECT_FALSE(child->IsPersistent());
    }
    EXPECT_TRUE(kept->IsPersistent());
    EXPECT_TRUE(keptChild->IsPersistent());
    Objects().DestroyNonPersistentObjects();
    Rt().Step(0.01);
    EXPECT_FALSE(droppedRef);
    EXPECT_FALSE(kept->IsDestroyed());
    // Just Kept and KeptChild are left.
    EXPECT_EQ(Object::FindObjectsOfType<GameObject>().size(), 2u);
    // Moving a persistent object under a scene object makes it part of that scene.
    GameObject* sceneRoot = GameObject::Create("SceneRoot");
    kept->GetTransform()->SetParent(sceneRoot->GetTransform());
    // The change reaches the whole subtree: KeptChild was not moved itself but loses its
    // persistence along with its parent.
    EXPECT_FALSE(keptChild->IsPersistent());
    EXPECT_EQ(keptChild->GetScene(), Rt().ActiveScene());
}

TEST_F(Destroy, ShutdownDestroysEverythingIncludingPersistentObjects) {
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<Recorder>(&log);
    Object::DontDestroyOnLoad(kept);
    GameObject::Create("Plain")->AddComponent<Recorder>(&log);
    log.clear();
    Shutdown();
    // Kept was created first, yet the scene object goes before the persistent one. Each object
    // finishes both callbacks before the next begins.
    EXPECT_EQ(log, (Log{"Plain.OnDisable", "Plain.OnDestroy", "Kept.OnDisable", "Kept.OnDestroy"}));
}

TEST_F(Destroy, AFreedObjectsSlotReusedByANewObjectDoesNotReviveOldRefs) {
    GameObject* old = GameObject::Create("Old");
    Ref<GameObject> stale = old;
    Ref<Target> staleComponent = old->AddComponent<Target>();
    Object::Destroy(old);
    Rt().Step(0.01);  // freed: its slots go back to the pool
    std::vector<Ref<GameObject>> fresh;
    // Several objects, each with a Target, are made so that the freed slots of both the object and
    // its component are likely to be used again.
    for (int i = 0; i < 8; ++i) {
        GameObject* go = GameObject::Create("New");
        go->AddComponent<Target>();
        fresh.push_back(go);
    }
    // The old references must stay null even if a new object now lives at the same address.
    EXPECT_FALSE(stale);
    EXPECT_FALSE(staleComponent);
    for (auto& ref : fresh) EXPECT_TRUE(ref);
    Ref<engine::Behaviour> asBase = fresh[0]->GetComponent<Target>();
    EXPECT_TRUE(asBase);
    // The same component seen through its base type is still equal to a reference by its own type.
    EXPECT_TRUE(asBase == Ref<Target>(fresh[0]->GetComponent<Target>()));
    EXPECT_FALSE(asBase == staleComponent);
}
