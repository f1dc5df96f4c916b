/*
 * Runs components through frames and compares the order in which their callbacks reach a shared
 * log. Recorder adds lines of the form "<object>.<callback>", and small local behaviours cover
 * special cases such as creating objects from Update, throwing and quitting. Awake and OnEnable
 * come inside the call that creates or activates a component, unless an AwakeBatch holds them
 * back, while Start and the update callbacks need a frame from Step or RunFor. Tests often clear
 * the log between phases so that a comparison covers one phase alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/ObjectRegistry.h"
#include "engine/Time.h"
#include "support/engine/EngineFixture.h"

using engine::AwakeBatch;
using engine::GameObject;
using enginetest::EngineTest;
using enginetest::Recorder;
using Log = std::vector<std::string>;

namespace {

// Keeps only the lines that end with one of the given callbacks.
Log Only(const Log& log, std::initializer_list<std::string> callbacks) {
    // The dot in front of the name is part of the match, so "Update" picks "A.Update" but neither
    // "A.FixedUpdate" nor "A.LateUpdate". The size test comes first because it keeps the index of
    // that dot from wrapping below zero.
    Log out;
    for (const auto& line : log)
        for (const auto& c : callbacks)
            if (line.size() > c.size() && line.compare(line.size() - c.size(), c.size(), c) == 0 &&
                line[line.size() - c.size() - 1] == '.')
                out.push_back(line);
    return out;
}

}  // namespace

class Lifecycle : public EngineTest {};

// The number passed after the log is the execution order: lower runs first, and equal numbers keep
// creation order, so A comes before B. When waking, one object gets both Awake and OnEnable before
// the next object gets its Awake.
TEST_F(Lifecycle, CallbacksFollowExecutionOrderThenCreationOrderAcrossObjects) {
    {
        // Without the batch each AddComponent would wake its component at once, giving A, Late,
        // Early, B. Waking at the end of the scope lets the execution order decide.
        AwakeBatch batch;  // as a scene load: everything wakes together
        GameObject::Create("A")->AddComponent<Recorder>(&log, 0);
        GameObject::Create("Late")->AddComponent<Recorder>(&log, 10);
        GameObject::Create("Early")->AddComponent<Recorder>(&log, -100);
        GameObject::Create("B")->AddComponent<Recorder>(&log, 0);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (Log{"Early.Awake", "Early.OnEnable", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable",
                        "Late.Awake", "Late.OnEnable"}));
    log.clear();
    // A step of 0.02 includes one fixed update. Each phase finishes for all four objects before
    // the next phase begins.
    Rt().Step(0.02);
    EXPECT_EQ(log, (Log{"Early.Start", "A.Start", "B.Start", "Late.Start",                          //
                        "Early.FixedUpdate", "A.FixedUpdate", "B.FixedUpdate", "Late.FixedUpdate",  //
                        "Early.Update", "A.Update", "B.Update", "Late.Update",                       //
                        "Early.LateUpdate", "A.LateUpdate", "B.LateUpdate", "Late.LateUpdate"}));
    // Order is kept for components added later too.
    log.clear();
    // Order 5 puts the newcomer between B at 0 and Late at 10, although it was created last.
    GameObject::Create("Middle")->AddComponent<Recorder>(&log, 5);
    Rt().Step(0.01);
    EXPECT_EQ(Only(log, {"Update"}), (Log{"Early.Update", "A.Update", "B.Update", "Middle.Update", "Late.Update"}));
}

namespace {
// Creates an object with a Recorder from its own Update, logging around the call.
class Spawner : public engine::Behaviour {
public:
    explicit Spawner(Log* log) : m_log(log) {}
    void Update() override {
        // Without this flag every later frame would create another object and add its lines to the
        // log.
        if (m_spawned) return;
        m_spawned = true;
        m_log->push_back("before");
        GameObject::Create("Spawned")->AddComponent<Recorder>(m_log);
        m_log->push_back("after");
    }
    Log* m_log;
    bool m_spawned = false;
};
}  // namespace

TEST_F(Lifecycle, AwakeRunsInsideTheCreatingCallAndStartBeforeTheFirstUpdate) {
    GameObject::Create("Spawner")->AddComponent<Spawner>(&log);
    Rt().Step(0.001);
    // Awake and OnEnable inside the call; no Start, Update or LateUpdate in the same frame.
    EXPECT_EQ(log, (Log{"before", "Spawned.Awake", "Spawned.OnEnable", "after"}));
    log.clear();
    // The new object starts and then updates in its second frame. The step of 0.001 is too short
    // for a fixed update, and the spawner itself adds nothing more.
    Rt().Step(0.001);
    EXPECT_EQ(log, (Log{"Spawned.Start", "Spawned.Update", "Spawned.LateUpdate"}));
}

TEST_F(Lifecycle, StartRunsBeforeTheFirstFixedUpdateOfTheFrame) {
    GameObject::Create("R")->AddComponent<Recorder>(&log);
    // The step is long enough for a fixed update in the very first frame, which is the earliest
    // frame callback that Start has to precede.
    Rt().Step(0.02);
    EXPECT_EQ(Only(log, {"Start", "FixedUpdate", "Update"}), (Log{"R.Start", "R.FixedUpdate", "R.Update"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenFirstActivated) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent->GetTransform());
    // The child is active itself but lies under an inactive parent, so adding the component does
    // not wake it.
    child->AddComponent<Recorder>(&log);
    EXPECT_FALSE(child->ActiveInHierarchy());
    Rt().Step(0.02);
    EXPECT_TRUE(log.empty());
    // Activating the parent wakes the child inside this call, before any frame runs.
    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"Child.Awake", "Child.OnEnable"}));
    log.clear();
    Rt().Step(0.001);
    EXPECT_EQ(log, (Log{"Child.Start", "Child.Update", "Child.LateUpdate"}));
    log.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    Rt().Step(0.001);
    // Awake and Start once only.
    EXPECT_EQ(log, (Log{"Child.OnDisable", "Child.OnEnable", "Child.Update", "Child.LateUpdate"}));
}

// OnDestroy is paired with Awake: a component that never woke gets neither. The frame after
// Destroy gives a late callback the chance to show up before the log is checked.
TEST_F(Lifecycle, NeverActivatedObjectsGetNoOnDestroy) {
    GameObject* go = GameObject::Create("Sleeper");
    go->SetActive(false);
    go->AddComponent<Recorder>(&log);
    engine::Object::Destroy(go);
    Rt().Step(0.01);
    EXPECT_TRUE(log.empty());
}

TEST_F(Lifecycle, EnabledGatesFrameCallbacksAndDefersStart) {
    GameObject* go = GameObject::Create("R");
    // The object is inactive while the recorder is added, so that SetEnabled(false) comes before
    // waking. On an active object OnEnable would already have run inside AddComponent.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>(&log);
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(log, (Log{"R.Awake"}));  // awake, but not enabled
    Rt().Step(0.02);
    EXPECT_EQ(log, (Log{"R.Awake"}));
    r->SetEnabled(true);
    EXPECT_EQ(log.back(), "R.OnEnable");
    log.clear();
    Rt().Step(0.02);
    EXPECT_EQ(log, (Log{"R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate"}));
    log.clear();
    r->SetEnabled(false);
    // The second call changes nothing, so OnDisable is logged once.
    r->SetEnabled(false);
    Rt().Step(0.02);
    EXPECT_EQ(log, (Log{"R.OnDisable"}));
    EXPECT_FALSE(r->IsActiveAndEnabled());
}

// OnEnable has already run inside AddComponent, but Start still waits for a frame. It stays
// pending through the frame spent disabled and then runs before the first Update.
TEST_F(Lifecycle, DisabledBeforeItsStartRanGetsStartWhenEnabledAgain) {
    auto* r = GameObject::Create("R")->AddComponent<Recorder>(&log);
    r->SetEnabled(false);
    Rt().Step(0.01);
    EXPECT_EQ(Only(log, {"Start"}), Log{});
    r->SetEnabled(true);
    Rt().Step(0.01);
    EXPECT_EQ(Only(log, {"Start", "Update"}), (Log{"R.Start", "R.Update"}));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("R");
    go->AddComponent<Recorder>(&log);
    log.clear();
    // SetParent sends the callbacks itself, with no frame needed. Only the state in the hierarchy
    // changes, while the object's own active flag stays true.
    go->GetTransform()->SetParent(off->GetTransform());
    EXPECT_FALSE(go->ActiveInHierarchy());
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(log, (Log{"R.OnDisable"}));
    go->GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(go->ActiveInHierarchy());
    EXPECT_EQ(log, (Log{"R.OnDisable", "R.OnEnable"}));
}

namespace {
struct Configured : engine::Behaviour {
    int32_t m_Value = 0;
    // Stays at -1 until Awake has run, then holds the m_Value that Awake found.
    int32_t m_SeenInAwake = -1;
    void Awake() override { m_SeenInAwake = m_Value; }
};
}  // namespace

TEST_F(Lifecycle, AwakeBatchLetsALoaderFillFieldsBeforeAwake) {
    Configured* c = nullptr;
    {
        AwakeBatch batch;
        c = GameObject::Create("C")->AddComponent<Configured>();
        // AddComponent has returned but Awake is still held back, so Awake later sees 42 and not
        // the default 0.
        c->m_Value = 42;
        {
            AwakeBatch nested;  // only the outermost batch wakes
            GameObject::Create("D")->AddComponent<Configured>();
        }
        EXPECT_EQ(c->m_SeenInAwake, -1);
    }
    EXPECT_EQ(c->m_SeenInAwake, 42);
}

namespace {
struct Thrower : engine::Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
};
}  // namespace

// The exception is caught around the single callback and does not leave Step. The log entry names
// the callback, the object and the exception's text.
TEST_F(Lifecycle, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    engine::LogCapture capture;
    GameObject::Create("Bad")->AddComponent<Thrower>();
    GameObject::Create("Good")->AddComponent<Recorder>(&log);
    Rt().Step(0.01);
    EXPECT_EQ(Only(log, {"Update"}), (Log{"Good.Update"}));
    EXPECT_EQ(capture.Lines(engine::LogType::Error), (std::vector<std::string>{"Exception in Update of 'Bad': boom"}));
}

TEST_F(Lifecycle, ApplicationEventsReachAwakeComponentsOfActiveObjectsEvenWhenDisabled) {
    auto* a = GameObject::Create("A")->AddComponent<Recorder>(&log, 5);
    auto* b = GameObject::Create("B")->AddComponent<Recorder>(&log, -5);
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Recorder>(&log);
    // This recorder woke before its object was hidden, so the inactive object alone keeps the
    // events from it.
    hidden->SetActive(false);
    a->SetEnabled(false);
    (void)b;
    std::vector<bool> focusEvents;
    auto sub = engine::Application::onFocusChanged().Subscribe([&](bool f) { focusEvents.push_back(f); });
    // Drops the waking and disabling lines of the setup. In what follows B comes before A, since
    // -5 sorts before 5.
    log.clear();
    Rt().SetApplicationPause(true);
    Rt().SetApplicationPause(true);  // no change, no call
    Rt().SetApplicationFocus(false);
    EXPECT_EQ(log, (Log{"B.Pause(true)", "A.Pause(true)", "B.Focus(false)", "A.Focus(false)"}));
    // The subscriber hears the one focus change. Pausing does not reach it.
    EXPECT_EQ(focusEvents, std::vector<bool>{false});
    EXPECT_TRUE(engine::Application::IsPaused());
}

namespace {
struct QuitInUpdate : engine::Behaviour {
    Log* m_log = nullptr;
    void Update() override {
        engine::Application::Quit();
        m_log->push_back("after Quit");
    }
};
}  // namespace

// Quit only asks for the end: the frame goes on through R.LateUpdate, then R.Quit is delivered and
// RunFor returns after 1 frame, well before its full second has passed.
TEST_F(Lifecycle, QuitDuringAFrameIsDeliveredAtItsEndAndStopsTheRun) {
    auto* q = GameObject::Create("Q")->AddComponent<QuitInUpdate>();
    // Must be set before the first frame, since Update uses the pointer without a check.
    q->m_log = &log;
    GameObject::Create("R")->AddComponent<Recorder>(&log);
    int quitting = 0;
    auto sub = engine::Application::onQuitting().Subscribe([&] { ++quitting; });
    int32_t frames = Rt().RunFor(1.0);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(quitting, 1);
    // The line "after Quit" also ends with the word but has a space where Only wants a dot, so it
    // is not in this list.
    EXPECT_EQ(Only(log, {"LateUpdate", "Quit"}), (Log{"R.LateUpdate", "R.Quit"}));
    EXPECT_TRUE(engine::Application::IsQuitting());
}
