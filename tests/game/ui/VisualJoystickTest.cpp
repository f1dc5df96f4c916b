/*
 * Drives the on-screen joystick with scripted touches and checks the position and direction it
 * gives, and where its ring and knob are drawn. The fixture puts a popup with a button on one
 * canvas and the joystick on another, each configured before it is activated. A test queues
 * touches on script, steps the runtime with Frames, then reads the joystick; a press or a one-step
 * drag takes one frame. Release, interruption and deactivation must each bring the outputs back to
 * zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/UI/RectTransform.h"
#include "framework/Flow/FSMManager.h"
#include "support/engine/UIFixture.h"
#include "ui/Input/Demo_Player_VisualJoystick.h"
#include "ui/Input/VisualJoystick.h"
#include "ui/Views/UIBinding.h"
#include "ui/Views/View.h"

using CustomPackages::VisualJoystick;
using engine::Vector2;
using engine::UI::RectTransform;

namespace {

class PopupScreen : public View<PopupScreen> {};

// A 1000 x 2000 screen. The joystick covers it on an overlay canvas (its local origin is
// the screen's centre, (500, 1000)); its ring of radius 100 rests 600 below the centre, at
// screen (500, 400), with a dead zone of 20. A screen of the arbitration has a 200 x 200
// button at the top of the screen, centred on (500, 1800).
class VisualJoystickTest : public enginetest::UITest {
protected:
    // Adding an offset to this point gives the finger's displacement from the ring's centre
    // directly, because one screen unit equals one local unit here.
    static constexpr Vector2 c_Rest{500.0f, 400.0f};

    // Both canvases are built here, so each test starts with the joystick active and at rest and
    // the popup not yet shown by Show.
    VisualJoystickTest() {
        engine::GameObject* screens = engine::GameObject::Create("Screens");
        engine::UI::Canvas* popupCanvas = MakeCanvas("Popup", 5);
        popupCanvas->GetTransform()->SetParent(screens->GetTransform(), false);
        popupCanvas->GetGameObject()->AddComponent<engine::UI::CanvasGroup>();
        MakeButton(popupCanvas, "PopupButton", {0.0f, 800.0f}, {200.0f, 200.0f}, &m_Clicks);
        // The object stays inactive while the view is added and its fade time set, so activation
        // already finds a fade of 0.
        popupCanvas->GetGameObject()->SetActive(false);
        m_Popup = popupCanvas->GetGameObject()->AddComponent<PopupScreen>();
        m_Popup->m_FadeInDuration = 0.0f;
        popupCanvas->GetGameObject()->SetActive(true);
        // Added last, when the popup is already a child of Screens.
        screens->AddComponent<UIBinding>();

        engine::UI::Canvas* hud = MakeCanvas("Hud");
        auto* joystickRect = RectTransform::Create("Joystick", hud->GetTransform());
        // Anchors at 0 and 1 with no size delta stretch the rect over the whole canvas, so a press
        // far from the ring still lands on the joystick.
        joystickRect->SetAnchorMin({0.0f, 0.0f});
        joystickRect->SetAnchorMax({1.0f, 1.0f});
        joystickRect->SetSizeDelta({0.0f, 0.0f});
        m_Ring = RectTransform::Create("Ring", joystickRect->GetTransform());
        m_Ring->SetAnchoredPosition({0.0f, -600.0f});
        // The knob is a child of the ring, so its position is measured from the ring's centre and
        // does not change when the ring alone is moved.
        m_Knob = RectTransform::Create("Knob", m_Ring->GetTransform());
        // Same order as for the popup: radius, dead zone and both transforms are set before the
        // component is activated.
        joystickRect->GetGameObject()->SetActive(false);
        joystick = joystickRect->GetGameObject()->AddComponent<VisualJoystick>();
        joystick->m_Amplitude = 100.0f;
        joystick->m_DeadZone = 20.0f;
        joystick->m_ContainerTr = m_Ring;
        joystick->m_DotTr = m_Knob;
        joystickRect->GetGameObject()->SetActive(true);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Rt().Step();
    }
    Vector2 Ring() const { return m_Ring->AnchoredPosition(); }
    Vector2 Knob() const { return m_Knob->AnchoredPosition(); }
    // Checks the drawing as well as the outputs: the ring must be back at its starting place, not
    // where the last drag left it.
    void ExpectAtRest() {
        EXPECT_FALSE(joystick->IsTouching());
        EXPECT_EQ(joystick->GetJoystickPosition(), Vector2::Zero());
        EXPECT_EQ(joystick->GetJoystickDirection(), Vector2::Zero());
        EXPECT_EQ(Ring(), Vector2(0.0f, -600.0f));
        EXPECT_EQ(Knob(), Vector2::Zero());
    }

    VisualJoystick* joystick = nullptr;
    PopupScreen* m_Popup = nullptr;
    RectTransform* m_Ring = nullptr;
    RectTransform* m_Knob = nullptr;
    // MakeButton receives the address of this counter, so a test can tell whether a press reached
    // the button.
    int m_Clicks = 0;
};

TEST_F(VisualJoystickTest, InsideTheDeadZoneTheDirectionIsZero) {
    // At the very centre both outputs are zero.
    script->TouchDown(c_Rest);
    Frames(1);
    EXPECT_TRUE(joystick->IsTouching());
    EXPECT_EQ(joystick->GetJoystickPosition(), Vector2::Zero());
    EXPECT_EQ(joystick->GetJoystickDirection(), Vector2::Zero());

    // 10 units off the centre: a small strength in the dead zone, still no direction.
    script->DragTo(c_Rest + Vector2(0.0f, 10.0f), 1);
    Frames(1);
    // Strength is the offset over the radius, 10 / 100 = 0.1. The offset is below the dead zone of
    // 20, which holds back the direction but not the position.
    EXPECT_EQ(joystick->GetJoystickPosition(), Vector2(0.0f, 0.1f));
    EXPECT_EQ(joystick->GetJoystickDirection(), Vector2::Zero());
    EXPECT_EQ(Knob(), Vector2(0.0f, 10.0f));

    // Past the dead zone the direction is the unit vector.
    script->DragTo(c_Rest + Vector2(-30.0f, 40.0f), 1);
    Frames(1);
    // The offset (-30, 40) is 50 long: divided by the radius of 100 it gives the position, divided
    // by its own length the direction (-0.6, 0.8).
    EXPECT_EQ(joystick->GetJoystickPosition(), Vector2(-0.3f, 0.4f));
    EXPECT_EQ(joystick->GetJoystickDirection(), Vector2(-0.6f, 0.8f));
    EXPECT_EQ(Ring(), Vector2(0.0f, -600.0f));  // inside the ring it stays put
}

TEST_F(VisualJoystickTest, ADragPastTheRingGivesFullStrengthAndTheRingFollowsTheFinger) {
    script->TouchDown(c_Rest).DragTo(c_Rest + Vector2(200.0f, 0.0f), 1);
    // One frame for the press and one for the drag.
    Frames(2);
    EXPECT_EQ(joystick->GetJoystickPosition(), Vector2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(joystick->GetJoystickPosition().Magnitude(), 1.0f);
    EXPECT_EQ(joystick->GetJoystickDirection(), Vector2(1.0f, 0.0f));
    // The finger sits on the ring's edge: the ring moved by one radius.
    EXPECT_EQ(Ring(), Vector2(100.0f, -600.0f));
    EXPECT_EQ(Knob(), Vector2(100.0f, 0.0f));

    // Coming back inside the moved ring gives a partial strength around its new centre.
    script->DragTo(c_Rest + Vector2(100.0f, 50.0f), 1);
    Frames(1);
    // The ring's centre is now at c_Rest + (100, 0), so the finger is (0, 50) away from it: 50 /
    // 100 = 0.5 upwards.
    EXPECT_EQ(joystick->GetJoystickPosition(), Vector2(0.0f, 0.5f));

    script->TouchUp();
    Frames(1);
    ExpectAtRest();
}

TEST_F(VisualJoystickTest, APressOutsideTheRingMovesItUnderTheFingerWithNoOutput) {
    const Vector2 press(800.0f, 1200.0f);  // local (300, 200)
    script->TouchDown(press);
    Frames(1);
    EXPECT_TRUE(joystick->IsTouching());
    EXPECT_EQ(Ring(), Vector2(300.0f, 200.0f));
    // Measured from the resting ring this press would be (300, 800) away and give full strength;
    // moving the ring first makes the offset zero.
    EXPECT_EQ(joystick->GetJoystickPosition(), Vector2::Zero());
    script->DragTo(press + Vector2(0.0f, -50.0f), 1);
    Frames(1);
    EXPECT_EQ(joystick->GetJoystickPosition(), Vector2(0.0f, -0.5f));
    EXPECT_EQ(joystick->GetJoystickDirection(), Vector2(0.0f, -1.0f));
}

TEST_F(VisualJoystickTest, APressOverAScreenButtonNeverSteersEvenWhenTheFingerSlidesOff) {
    m_Popup->Show();
    Frames(2);
    const Vector2 button(500.0f, 1800.0f);
    script->TouchDown(button).DragTo(c_Rest + Vector2(300.0f, 0.0f), 3).TouchUp();
    // The press, three drag steps and the release take five frames, and each is checked so that a
    // brief steer in the middle cannot go unnoticed.
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_FALSE(joystick->IsTouching());
        EXPECT_EQ(joystick->GetJoystickPosition(), Vector2::Zero());
    }
    ExpectAtRest();

    // Beside the button the same screen lets the press steer.
    script->TouchDown(c_Rest).DragTo(c_Rest + Vector2(0.0f, 50.0f), 1);
    Frames(2);
    EXPECT_EQ(joystick->GetJoystickPosition(), Vector2(0.0f, 0.5f));

    // A tap on the button still reaches it.
    script->TouchUp();
    // The finger is lifted in a frame of its own, so the tap starts as a new touch.
    Frames(1);
    script->Tap("PopupButton");
    RunScript();
    // Exactly one click: the earlier press that slid off the button did not count as one.
    EXPECT_EQ(m_Clicks, 1);
    EXPECT_FALSE(joystick->IsTouching());
}

TEST_F(VisualJoystickTest, PauseFocusLossAndPhaseChangesResetTheJoystick) {
    // The lambdas capture nothing, so they convert to plain function pointers; what names the
    // failing case in the trace.
    struct Case {
        const char* what;
        void (*interrupt)(engine::Runtime&);
    };
    const Case cases[] = {
        {"pause", [](engine::Runtime& rt) { rt.SetApplicationPause(true); }},
        {"focus loss", [](engine::Runtime& rt) { rt.SetApplicationFocus(false); }},
        {"phase change",
         [](engine::Runtime&) { FSMManager::onGamePhaseChanged.Invoke(GamePhase::GAME, GamePhase::WAITING_TO_LAUNCH); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script->TouchDown(c_Rest).DragTo(c_Rest + Vector2(150.0f, 0.0f), 1);
        Frames(2);
        ASSERT_EQ(joystick->GetJoystickPosition(), Vector2(1.0f, 0.0f));
        // No frame is stepped before the check, so the reset has to happen inside the interruption
        // itself.
        c.interrupt(Rt());
        ExpectAtRest();
        // The finger still down does not start steering again; a new press does.
        Rt().SetApplicationPause(false);
        // Pause and focus are both restored whichever case ran, so the next one starts from the
        // same application state.
        Rt().SetApplicationFocus(true);
        script->DragTo(c_Rest + Vector2(160.0f, 0.0f), 1);
        Frames(1);
        ExpectAtRest();
        // Ends the held touch; the press that opens the next case then shows that a new touch
        // steers again.
        script->TouchUp();
        Frames(1);
    }
}

TEST_F(VisualJoystickTest, AJoystickThatGoesInactiveWhileSteeringStopsTheAstronaut) {
    script->TouchDown(c_Rest).DragTo(c_Rest + Vector2(0.0f, 80.0f), 1);
    Frames(2);
    ASSERT_EQ(joystick->GetJoystickPosition(), Vector2(0.0f, 0.8f));
    // The finger is still down and no frame follows, so deactivation alone must clear the outputs.
    joystick->GetGameObject()->SetActive(false);
    EXPECT_EQ(joystick->GetJoystickPosition(), Vector2::Zero());
    EXPECT_FALSE(joystick->IsTouching());
}

TEST_F(VisualJoystickTest, TheDemoPlacesItsMarkersFromTheOutputs) {
    auto* demo = engine::GameObject::Create("Demo")->AddComponent<CustomPackages::Demo_Player_VisualJoystick>();
    demo->m_Joystick = joystick;
    demo->m_PositionTr = engine::GameObject::Create("PositionMarker")->GetTransform();
    demo->m_DirectionTr = engine::GameObject::Create("DirectionMarker")->GetTransform();
    demo->m_Amplitude = 2.0f;
    script->TouchDown(c_Rest).DragTo(c_Rest + Vector2(30.0f, -40.0f), 1);
    Frames(3);
    // The joystick's y becomes the marker's z, and each output is multiplied by m_Amplitude: (0.3,
    // -0.4) x 2 gives (0.6, 0, -0.8), and the direction (0.6, -0.8) x 2 gives (1.2, 0, -1.6).
    EXPECT_EQ(demo->m_PositionTr->LocalPosition(), engine::Vector3(0.6f, 0.0f, -0.8f));
    EXPECT_EQ(demo->m_DirectionTr->LocalPosition(), engine::Vector3(1.2f, 0.0f, -1.6f));
}

}  // namespace
