/*
 * Feeds input events from a script or a hand-made source into the runtime and checks what
 * behaviours see of them in Update, frame by frame. A probe records the touches and the mouse on
 * each frame, and Phases turns one finger's history into a short string, so a whole gesture is
 * compared at once. Scripted actions are played over successive frames, so the frame count passed
 * to Frames has to cover the script plus any idle frames at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Input/Input.h"
#include "engine/Input/ScriptedInput.h"
#include "support/engine/EngineFixture.h"

using engine::Input;
using engine::ScriptedInput;
using engine::TouchPhase;
using engine::Vector2;
using enginetest::EngineTest;

namespace {

// What Update sees of the input each frame.
struct Probe : engine::Behaviour {
    // Held by value, so a recorded frame does not change when the input moves on.
    struct Seen {
        int32_t touchCount;
        std::vector<engine::Touch> touches;
        bool down, held, up;
        engine::Vector3 mouse;
    };
    std::vector<Seen> frames;
    void Update() override {
        frames.push_back(Seen{Input::TouchCount(), Input::Touches(), Input::GetMouseButtonDown(0),
                              Input::GetMouseButton(0), Input::GetMouseButtonUp(0), Input::MousePosition()});
    }
};

// Gives one character per frame for one finger, with a dot when that finger is not reported. The
// letters are picked by the numeric phase, so their order must match the TouchPhase enum.
std::string Phases(const std::vector<Probe::Seen>& frames, int32_t finger) {
    std::string out;
    for (const auto& f : frames) {
        char c = '.';
        for (const auto& t : f.touches) {
            if (t.fingerId != finger) continue;
            c = "BMSEC"[static_cast<int>(t.phase)];
        }
        out += c;
    }
    return out;
}

class InputTest : public EngineTest {
protected:
    InputTest() {
        probe = engine::GameObject::Create("Probe")->AddComponent<Probe>();
        script = ScriptedInput::Install();
    }
    // Step without an argument leaves the frame time to the runtime; these tests depend only on
    // the number of frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Rt().Step();
    }
    Probe* probe;
    std::shared_ptr<ScriptedInput> script;
};

TEST_F(InputTest, ScriptedDragGivesBeganMovedEndedOverTheExpectedFrames) {
    // The drag covers 300 units in 3 frames, so each move is 100 and the positions are 200, 300
    // and 400.
    script->TouchDown({100, 100}).DragTo({400, 100}, 3).Wait(1).TouchUp();
    Frames(7);
    // Began, three moves, a still frame, the release, then nothing.
    EXPECT_EQ(Phases(probe->frames, 0), "BMMMSE.");
    const auto& f = probe->frames;
    EXPECT_EQ(f[1].touches[0].position, Vector2(200, 100));
    EXPECT_EQ(f[1].touches[0].deltaPosition, Vector2(100, 0));
    EXPECT_EQ(f[3].touches[0].position, Vector2(400, 100));
    EXPECT_EQ(f[4].touches[0].deltaPosition, Vector2(0, 0));
    EXPECT_EQ(f[5].touches[0].position, Vector2(400, 100));
    // rawPosition stays where the finger first came down, while position follows the drag.
    EXPECT_EQ(f[5].touches[0].rawPosition, Vector2(100, 100));
    EXPECT_EQ(f[6].touchCount, 0);
}

TEST_F(InputTest, TheFirstFingerDrivesTheMouseButton) {
    script->TouchDown({10, 20}).DragTo({30, 40}, 1).TouchUp();
    Frames(4);
    const auto& f = probe->frames;
    // On the press frame down and held are both true; on the release frame held is already false
    // and only up is set.
    EXPECT_TRUE(f[0].down && f[0].held && !f[0].up);
    EXPECT_TRUE(!f[1].down && f[1].held && !f[1].up);
    EXPECT_EQ(f[1].mouse, engine::Vector3(30, 40, 0));
    EXPECT_TRUE(!f[2].down && !f[2].held && f[2].up);
    EXPECT_TRUE(!f[3].down && !f[3].held && !f[3].up);
    EXPECT_FALSE(Input::MousePresent());  // only a simulated mouse
}

// A source that reports several things in one poll, as a window may.
struct BurstSource : engine::IInputSource {
    // Each inner list is handed over in a single Poll, and once the lists run out nothing more is
    // reported.
    std::vector<std::vector<engine::InputEvent>> polls;
    size_t next = 0;
    void Poll(std::vector<engine::InputEvent>& events) override {
        if (next < polls.size())
            for (auto& e : polls[next++]) events.push_back(e);
    }
};

TEST_F(InputTest, APressAndReleaseInOnePollAreSpreadOverTwoFrames) {
    using T = engine::InputEventType;
    auto source = std::make_shared<BurstSource>();
    // Press and move are applied in the first frame. The release has to wait for the second, or
    // the press would never be seen, and the key press behind it waits too.
    source->polls = {{{T::TouchDown, 3, {5, 5}}, {T::TouchMove, 3, {6, 6}}, {T::TouchUp, 3, {7, 7}},
                      {T::KeyDown, 0, {}, engine::KeyCode::Space}}};
    Input::SetSource(source);
    bool keyDownSeen = false;
    struct KeyProbe : engine::Behaviour {
        bool* seen;
        int frame = 0;
        void Update() override {
            ++frame;
            // Becomes true only if the key press shows in the second frame; a press seen in the
            // first would leave it false.
            if (Input::GetKeyDown(engine::KeyCode::Space)) *seen = frame == 2;
        }
    };
    engine::GameObject::Create("K")->AddComponent<KeyProbe>()->seen = &keyDownSeen;
    Frames(3);
    EXPECT_EQ(Phases(probe->frames, 3), "BE.");
    EXPECT_EQ(probe->frames[0].touches[0].position, Vector2(6, 6));  // the move before the release counts
    EXPECT_EQ(probe->frames[1].touches[0].position, Vector2(7, 7));
    EXPECT_TRUE(keyDownSeen) << "events after a deferred one keep their order";
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerIsSeen) {
    Input::SetMultiTouchEnabled(false);
    // The second finger's actions still take up their frames, so the first finger rests for three
    // frames before its release.
    script->TouchDown({1, 1}, 0).TouchDown({2, 2}, 1).DragTo({3, 3}, 1, 1).TouchUp(1).TouchUp(0);
    Frames(6);
    EXPECT_EQ(Phases(probe->frames, 0), "BSSSE.");
    EXPECT_EQ(Phases(probe->frames, 1), "......");

    Input::SetMultiTouchEnabled(true);
    // The first script has run out by now, and clearing the recorded frames makes index 0 the
    // first frame of this one. The fingers overlap in one frame, where the touch count is 2.
    script->TouchDown({1, 1}, 0).TouchDown({2, 2}, 1).TouchUp(0).TouchUp(1);
    probe->frames.clear();
    Frames(5);
    EXPECT_EQ(Phases(probe->frames, 0), "BSE..");
    EXPECT_EQ(Phases(probe->frames, 1), ".BSE.");
    EXPECT_EQ(probe->frames[1].touchCount, 2);
}

TEST_F(InputTest, MouseButtonsAndKeysFromTheScript) {
    // The move takes the first frame, which logs only the separator. KeyPress spreads over two
    // frames, one for down and one for up.
    script->MouseMove({50, 60}).MouseDown(1).MouseUp(1).KeyPress(engine::KeyCode::Escape);
    struct Seen : engine::Behaviour {
        std::string log;
        void Update() override {
            if (Input::GetMouseButtonDown(1)) log += "down ";
            if (Input::GetMouseButton(1)) log += "held ";
            if (Input::GetMouseButtonUp(1)) log += "up ";
            if (Input::GetKeyDown(engine::KeyCode::Escape)) log += "esc-down ";
            if (Input::GetKey(engine::KeyCode::Escape)) log += "esc ";
            if (Input::GetKeyUp(engine::KeyCode::Escape)) log += "esc-up ";
            log += "| ";
        }
    };
    auto* seen = engine::GameObject::Create("S")->AddComponent<Seen>();
    Frames(5);
    EXPECT_EQ(seen->log, "| down held | up | esc-down esc | esc-up | ");
    EXPECT_TRUE(Input::MousePresent());
    EXPECT_EQ(Input::MousePosition(), engine::Vector3(50, 60, 0));
}

TEST_F(InputTest, GetTouchOutOfRangeIsAnErrorAndADefaultTouch) {
    engine::LogCapture logs;
    // With no touches index 0 is already out of range; the call still returns a usable touch,
    // whose finger id is 0.
    engine::Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(logs.Count(engine::LogType::Error, "Input::GetTouch index 0 out of range (0 touches)"), 1u);
}

TEST_F(InputTest, ANewRuntimeStartsWithCleanInput) {
    script->TouchDown({1, 1});
    Frames(1);
    Input::SetMultiTouchEnabled(false);
    // Stops the test here if the touch was not registered, since a later count of zero would then
    // prove nothing.
    ASSERT_EQ(Input::TouchCount(), 1);
    // Input is reached through static calls, so its state has to be reset for the new runtime. The
    // probe belonged to the old one and is not used from here on.
    Shutdown();
    m_runtime = std::make_unique<engine::Runtime>();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::MultiTouchEnabled());
    EXPECT_EQ(Input::Source(), nullptr);
}

TEST_F(InputTest, InputIsReadBeforeUpdateAndAfterTheFixedSteps) {
    std::vector<std::string> order;
    struct Fixed : engine::Behaviour {
        std::vector<std::string>* order;
        void FixedUpdate() override { order->push_back(Input::TouchCount() ? "fixed:touch" : "fixed:none"); }
        void Update() override { order->push_back(Input::TouchCount() ? "update:touch" : "update:none"); }
    };
    engine::GameObject::Create("F")->AddComponent<Fixed>()->order = &order;
    script->TouchDown({1, 1});
    // 0.02 gives exactly one fixed step. It runs before the source is polled, so it sees no touch,
    // while Update in the same frame does.
    Rt().Step(0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed:none", "update:touch"}));
}

}  // namespace
