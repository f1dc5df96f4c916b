/*
 * Plays scripted touches on the UI test screen and checks which events InputManager raises in each
 * frame and which position it reports. Each subscription adds a letter to m_Frame, D for down, T
 * for hold and U for up, and Frames() joins the frames into one string, so a single comparison
 * covers both the events and their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "framework/Input/InputManager.h"
#include "support/engine/UIFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class InputManagerTest : public enginetest::UITest {
protected:
    InputManagerTest() {
        manager = engine::GameObject::Create("InputManager")->AddComponent<InputManager>();
        m_Subscriptions.push_back(manager->OnTouchDown.Subscribe([this] { m_Frame += 'D'; }));
        m_Subscriptions.push_back(manager->OnTouch.Subscribe([this] { m_Frame += 'T'; }));
        m_Subscriptions.push_back(manager->OnTouchUp.Subscribe([this] { m_Frame += 'U'; }));
    }
    // Runs the frames and returns what each raised, "." for nothing, frames split by "|".
    std::string Frames(int count) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            // Cleared before the step, so the letters belong to this frame alone.
            m_Frame.clear();
            Rt().Step();
            if (!out.empty()) out += '|';
            out += m_Frame.empty() ? "." : m_Frame;
        }
        return out;
    }

    InputManager* manager = nullptr;
    std::string m_Frame;
    // Holds the handles as long as the fixture, whose m_Frame the callbacks write through the
    // captured pointer.
    std::vector<engine::Subscription> m_Subscriptions;
};

TEST_F(InputManagerTest, ATouchGivesDownThenHoldEachFrameThenUp) {
    // The script fills five frames: press, two of drag, one of waiting, release. The sixth shows
    // that the release is not repeated.
    script->TouchDown({100, 100}).DragTo({200, 100}, 2).Wait(1).TouchUp();
    // The press frame raises down and the first hold; the release frame only up.
    EXPECT_EQ(Frames(6), "DT|T|T|T|U|.");
    EXPECT_FALSE(manager->IsTouching());
}

TEST_F(InputManagerTest, TheTouchPositionFollowsThePointerInPixels) {
    script->TouchDown({100, 300}).DragTo({250, 400}, 1);
    Frames(2);
    EXPECT_EQ(manager->TouchPosition(), Vector3(250, 400, 0));
}

TEST_F(InputManagerTest, ATouchThatStartsOverUIRaisesNothingEvenWhenItSlidesOff) {
    engine::UI::Canvas* canvas = MakeCanvas("Canvas");
    MakeImage(canvas, "Panel", Vector2(0, 0), Vector2(200, 200));  // centred on (500, 1000)
    // The panel covers x 400 to 600 and y 900 to 1100, so the touch begins inside it and is
    // released well outside.
    script->TouchDown({500, 1000}).DragTo({100, 100}, 2).TouchUp();
    EXPECT_EQ(Frames(5), ".|.|.|.|.");
    EXPECT_FALSE(manager->IsPointerOverUIObject());

    // Any UI element counts, even a screen far below another one.
    script->TouchDown({520, 1010}).TouchUp();
    EXPECT_EQ(Frames(2), ".|.");
    // A touch beside the panel still raises its events, so the silence above came from the UI and
    // not from an idle manager.
    script->TouchDown({100, 100}).TouchUp();
    EXPECT_EQ(Frames(2), "DT|U");
}

TEST_F(InputManagerTest, WithInputDisabledNothingIsRaisedAndThePositionIsFrozen) {
    script->TouchDown({100, 100}).DragTo({300, 300}, 1);
    Frames(2);
    EXPECT_EQ(manager->TouchPosition(), Vector3(300, 300, 0));  // the read stores it
    manager->EnableInputs(false);
    // Four frames: the old touch moves and ends, then a whole new touch passes, all while input is
    // off.
    script->DragTo({700, 900}, 1).TouchUp().TouchDown({50, 50}).TouchUp();
    EXPECT_EQ(Frames(4), ".|.|.|.");
    EXPECT_EQ(manager->TouchPosition(), Vector3(300, 300, 0));

    manager->EnableInputs(true);
    script->TouchDown({40, 60});
    // The first frame after enabling raises a normal press, so the touches played while input was
    // off leave nothing behind.
    EXPECT_EQ(Frames(1), "DT");
    EXPECT_EQ(manager->TouchPosition(), Vector3(40, 60, 0));
}

}  // namespace
