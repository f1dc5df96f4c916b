/*
 * Tests the base class of the screens and the binding that decides which of them may take touches.
 * A screen fades in and out through its canvas group and raises its own events, while the binding
 * keeps the screens sorted by layer and leaves raycasting on for the highest visible layer. The
 * tests build screens under one root, add the binding where arbitration matters, and either step
 * through a fade or run half a second to get past it. Expectations placed right after Show or Hide
 * cover what must change before the next frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/UI/GraphicRaycaster.h"
#include "support/engine/UIFixture.h"
#include "ui/Views/UIBinding.h"
#include "ui/Views/View.h"

namespace {

// Screens of their own types, so that each has its own singleton and events.
class LowScreen : public View<LowScreen> {};
// The second and third types let several screens exist at once; two screens of one type would
// share a singleton and events.
class HighScreen : public View<HighScreen> {};
class OtherHighScreen : public View<OtherHighScreen> {};
class OutsideScreen : public View<OutsideScreen> {};

// The screen area used by every test: 1000 x 2000 pixels, origin bottom-left; a UI position
// (0, 0) is the screen's centre (500, 1000).
engine::Vector2 Screen(engine::Vector2 _UiPos) { return _UiPos + engine::Vector2(500.0f, 1000.0f); }

// Supplies the screens, the root they hang under and small readers for the parts a screen
// switches. The binding is not made by default, since some tests need a screen to work without it.
class ViewTest : public enginetest::UITest {
protected:
    ViewTest() { m_Root = engine::GameObject::Create("Screens"); }

    // A screen on its own canvas under the root, with one button of 200 x 200 at `_ButtonPos`.
    template <class S>
    S* MakeScreen(const std::string& _Name, int32_t _Layer, engine::Vector2 _ButtonPos, int* _Clicks = nullptr,
                  bool _IgnoredForMovements = false) {
        engine::UI::Canvas* canvas = MakeCanvas(_Name);
        // False keeps the local values instead of the world position, so the canvas is placed
        // relative to the root.
        canvas->GetTransform()->SetParent(m_Root->GetTransform(), false);
        canvas->GetGameObject()->AddComponent<engine::UI::CanvasGroup>();
        MakeButton(canvas, _Name + "Button", _ButtonPos, {200.0f, 200.0f}, _Clicks);
        // Designer values are in place before the screen wakes, as content loading does.
        canvas->GetGameObject()->SetActive(false);
        // Added while the object is inactive. The layer is then set when the object is switched on
        // and the screen wakes; a later value could miss the sorting in a binding that already
        // exists.
        S* screen = canvas->GetGameObject()->template AddComponent<S>();
        screen->m_LayerIndex = _Layer;
        screen->m_IsIgnoredForMovements = _IgnoredForMovements;
        canvas->GetGameObject()->SetActive(true);
        return screen;
    }
    // Sits on the root, above the screens. Tests call it after making their screens, except where
    // a late arrival is the point.
    UIBinding* MakeBinding() { return m_Root->AddComponent<UIBinding>(); }
    static bool RaycasterOn(engine::Component* _Screen) {
        return _Screen->GetComponent<engine::UI::GraphicRaycaster>()->Enabled();
    }
    float Alpha(engine::Component* _Screen) { return _Screen->GetComponent<engine::UI::CanvasGroup>()->Alpha(); }

    engine::GameObject* m_Root;
};

TEST_F(ViewTest, AScreenStartsHiddenAndFadesInOnTheUnscaledClock) {
    LowScreen* screen = MakeScreen<LowScreen>("Low", 0, {0, 0});
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(screen->GetComponent<engine::UI::Canvas>()->Enabled());
    EXPECT_EQ(Alpha(screen), 0.0f);

    int shows = 0, finished = 0;
    auto s1 = LowScreen::OnShow.Subscribe([&] { ++shows; });
    auto s2 = LowScreen::OnTransitionFinished.Subscribe([&] { ++finished; });
    // With the time scale at zero a fade on scaled time would stay at alpha 0 for good, so the
    // progress below proves the unscaled clock.
    engine::Time::SetTimeScale(0.0f);  // a paused game still fades its screens
    screen->Show();
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(screen->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(screen->GetComponent<engine::UI::Canvas>()->Enabled());
    auto* group = screen->GetComponent<engine::UI::CanvasGroup>();
    EXPECT_FALSE(group->BlocksRaycasts());  // no touches while fading
    // A tenth of a second falls inside the fade, so alpha must lie strictly between 0 and 1.
    Rt().Step(0.1);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_FALSE(group->Interactable());
    Rt().RunFor(0.5);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->Interactable());
    EXPECT_TRUE(group->BlocksRaycasts());
    // One finish for one fade: the event must not be raised again in the frames after alpha
    // reached 1.
    EXPECT_EQ(finished, 1);
    // The scale is global, so it is put back before the next test.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ViewTest, ShowingAVisibleScreenOrHidingAHiddenOneDoesNothing) {
    LowScreen* screen = MakeScreen<LowScreen>("Low", 0, {0, 0});
    int shows = 0, hides = 0, finished = 0;
    auto s1 = LowScreen::OnShow.Subscribe([&] { ++shows; });
    auto s2 = LowScreen::OnHide.Subscribe([&] { ++hides; });
    auto s3 = LowScreen::OnTransitionFinished.Subscribe([&] { ++finished; });
    // The screen is still hidden from its start, so this must raise no event.
    screen->Hide();
    EXPECT_EQ(hides, 0);
    screen->Show();
    Rt().Step(0.2);
    // Taken in mid-fade. If the second Show restarted the fade, alpha would jump back to 0 and a
    // second OnShow would be counted.
    const float alpha = Alpha(screen);
    screen->Show();  // the running fade goes on from where it is
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(Alpha(screen), alpha);
    Rt().RunFor(0.5);
    EXPECT_EQ(finished, 1);
}

TEST_F(ViewTest, AHideDuringAFadeInEndsHidden) {
    LowScreen* screen = MakeScreen<LowScreen>("Low", 0, {0, 0});
    int hides = 0, finished = 0;
    auto s1 = LowScreen::OnHide.Subscribe([&] { ++hides; });
    auto s2 = LowScreen::OnTransitionFinished.Subscribe([&] { ++finished; });
    screen->Show();
    Rt().Step(0.1);
    // Hide comes after a single step, while the fade-in still runs; the fade-out has to replace
    // it, or the two would pull alpha in opposite directions.
    screen->Hide();
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_EQ(hides, 1);
    Rt().RunFor(1.0);
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(screen->GetComponent<engine::UI::Canvas>()->Enabled());
    EXPECT_EQ(Alpha(screen), 0.0f);
    // Two fades were started but one finish is counted, that of the fade-out.
    EXPECT_EQ(finished, 1);  // the interrupted fade-in never finished
}

TEST_F(ViewTest, AZeroFadeEndsOnTheNextFrame) {
    LowScreen* screen = MakeScreen<LowScreen>("Low", 0, {0, 0});
    screen->m_FadeInDuration = 0.0f;
    screen->Show();
    // Even with no duration Show does not finish the fade by itself, so callers see the same order
    // of events as with a real fade.
    EXPECT_TRUE(screen->IsFading());
    Rt().Step();
    EXPECT_FALSE(screen->IsFading());
    EXPECT_EQ(Alpha(screen), 1.0f);
}

TEST_F(ViewTest, SetInteractableLastsUntilTheNextFadeEnds) {
    LowScreen* screen = MakeScreen<LowScreen>("Low", 0, {0, 0});
    screen->Show();
    Rt().RunFor(0.5);
    // Turns off input while alpha and the visible state stay as they are.
    screen->SetInteractable(false);
    auto* group = screen->GetComponent<engine::UI::CanvasGroup>();
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(screen->IsVisible());
    // Show follows at once and replaces the fade-out. The fade-in that then ends turns input on
    // again, which overrides the earlier SetInteractable(false).
    screen->Hide();
    screen->Show();
    Rt().RunFor(0.5);
    EXPECT_TRUE(group->Interactable());
}

TEST_F(ViewTest, AScreenShownOverAnotherTakesTheTapsAndTheLowerOneGetsNone) {
    int lowClicks = 0, highClicks = 0;
    // The buttons are 1000 units apart and 200 high, so they do not overlap. When the lower one
    // stops getting taps, that is the work of the binding and not of being covered.
    LowScreen* low = MakeScreen<LowScreen>("Low", 0, {0, -500}, &lowClicks);
    HighScreen* high = MakeScreen<HighScreen>("High", 1, {0, 500}, &highClicks);
    MakeBinding();
    low->Show();
    Rt().RunFor(0.5);
    script->Tap("LowButton");
    RunScript();
    EXPECT_EQ(lowClicks, 1);

    high->Show();
    EXPECT_FALSE(RaycasterOn(low));  // as soon as the higher show starts
    Rt().RunFor(0.5);
    script->Tap("LowButton");
    script->Tap("HighButton");
    RunScript();
    // Still 1 from before: the tap sent to the lower button had no effect.
    EXPECT_EQ(lowClicks, 1);
    EXPECT_EQ(highClicks, 1);

    high->Hide();
    // The lower screen listens again as soon as Hide is called, without waiting for the upper one
    // to fade out.
    EXPECT_TRUE(RaycasterOn(low));
    Rt().RunFor(0.5);
    script->Tap("LowButton");
    RunScript();
    EXPECT_EQ(lowClicks, 2);
}

TEST_F(ViewTest, ScreensOfTheSameTopLayerBothListen) {
    LowScreen* low = MakeScreen<LowScreen>("Low", 0, {0, -500});
    HighScreen* high = MakeScreen<HighScreen>("High", 2, {0, 500});
    // Shares layer 2 with the screen above. The binding compares layers, not single screens, so
    // the last one shown does not silence its equal.
    OtherHighScreen* other = MakeScreen<OtherHighScreen>("Other", 2, {0, 0});
    MakeBinding();
    low->Show();
    high->Show();
    other->Show();
    EXPECT_FALSE(RaycasterOn(low));
    EXPECT_TRUE(RaycasterOn(high));
    EXPECT_TRUE(RaycasterOn(other));
}

TEST_F(ViewTest, WithNoScreenVisibleRaycastersKeepTheirStateAndEveryPressMoves) {
    LowScreen* low = MakeScreen<LowScreen>("Low", 0, {0, 0});
    UIBinding* binding = MakeBinding();
    // Switched off by hand to give the refresh something it could wrongly change; with no visible
    // layer to favour, it must leave the raycaster off.
    low->EnableRaycaster(false);
    binding->RefreshRaycasters();
    EXPECT_FALSE(RaycasterOn(low));
    // The result is true over a screen that claims the press, as the next test shows, so it is
    // false when no screen is visible.
    EXPECT_FALSE(binding->CanMovePlayerFromUIPos(Screen({0, 0})));
}

TEST_F(ViewTest, APressIsKeptFromTheJoystickOnlyOverALiveScreen) {
    LowScreen* low = MakeScreen<LowScreen>("Low", 0, {0, -500});
    HighScreen* high = MakeScreen<HighScreen>("High", 1, {0, 500});
    // On the top layer but flagged as ignored for movements, so it does not claim presses although
    // it is visible there.
    OtherHighScreen* ignored = MakeScreen<OtherHighScreen>("Ignored", 1, {300, 0}, nullptr, true);
    OutsideScreen* outside = MakeScreen<OutsideScreen>("Outside", -1, {-300, 0});
    UIBinding* binding = MakeBinding();
    EXPECT_EQ(binding->m_Views.size(), 3u);  // the layer -1 screen is left out
    low->Show();
    outside->Show();
    Rt().RunFor(0.5);
    struct Case {
        const char* what;
        engine::Vector2 uiPos;
        bool highShown;
        bool expected;
    };
    // Positions are relative to the screen's centre and are picked against buttons of 200 x 200.
    // For example {0, 200} falls between the button around y = 0 and the one that starts at y =
    // 400. The rows with the high layer come last because nothing hides it again.
    const Case cases[] = {
        {"over the only visible layer", {0, -500}, false, true},
        {"beside every graphic", {0, 200}, false, false},
        {"over a screen out of the arbitration", {-300, 0}, false, false},
        {"over a lower layer under a visible higher one", {0, -500}, true, false},
        {"over the top layer", {0, 500}, true, true},
        {"over a top-layer screen that lets presses through", {300, 0}, true, false},
    };
    for (const Case& c : cases) {
        if (c.highShown) {
            // Repeated for each later row without harm, since showing a visible screen does
            // nothing.
            high->Show();
            ignored->Show();
            Rt().RunFor(0.5);
        }
        EXPECT_EQ(binding->CanMovePlayerFromUIPos(Screen(c.uiPos)), c.expected) << c.what;
    }
}

TEST_F(ViewTest, AScreenWithoutABindingStillShowsAndHides) {
    LowScreen* low = MakeScreen<LowScreen>("Low", 0, {0, 0});
    low->Show();
    Rt().RunFor(0.5);
    // The button reaches 100 units from the centre each way, so (0, 0) is over it and (0, 400) is
    // not, although both lie on the screen's canvas.
    EXPECT_TRUE(low->IsOverUI(Screen({0, 0})));
    EXPECT_FALSE(low->IsOverUI(Screen({0, 400})));
    low->Hide();
    Rt().RunFor(0.5);
    EXPECT_FALSE(low->GetGameObject()->ActiveSelf());
}

}  // namespace

namespace {

// Has a type of its own, so its name in the warning is known and its events are not shared.
class BareScreen : public View<BareScreen> {};

TEST_F(ViewTest, AScreenWithoutItsUIPartsWarnsOnceAndStillChangesState) {
    engine::LogCapture log;
    // The object gets no canvas, canvas group or raycaster. The calls that follow would normally
    // touch those parts and have to get by without them.
    BareScreen* bare = engine::GameObject::Create("Bare")->AddComponent<BareScreen>();
    EXPECT_EQ(log.Count(engine::LogType::Warning, "BareScreen has no canvas, canvas group or raycaster of its own"), 1u);
    bare->Show();
    // Without a raycaster there is nothing to hit, so no position counts as over the screen.
    EXPECT_FALSE(bare->IsOverUI(Screen({0, 0})));
    bare->SetInteractable(true);
    Rt().RunFor(0.5);
    EXPECT_TRUE(bare->IsVisible());
    bare->Hide();
    Rt().RunFor(0.5);
    EXPECT_FALSE(bare->GetGameObject()->ActiveSelf());
}

TEST_F(ViewTest, AScreenUnderAnInactiveParentEndsItsFadesAtOnce) {
    LowScreen* low = MakeScreen<LowScreen>("Low", 0, {0, 0});
    // Under an inactive parent the screen gets no frames, so a fade would never move. Show and
    // Hide therefore have to finish inside the call, which is why no step is run here.
    m_Root->SetActive(false);
    int finished = 0;
    auto sub = LowScreen::OnTransitionFinished.Subscribe([&] { ++finished; });
    low->Show();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Alpha(low), 1.0f);
    low->Hide();
    EXPECT_EQ(finished, 2);
    // ActiveSelf is the screen's own flag, so false here comes from Hide and not from the inactive
    // root.
    EXPECT_FALSE(low->GetGameObject()->ActiveSelf());
}

}  // namespace

namespace {

TEST_F(ViewTest, AScreenMadeAfterTheBindingJoinsTheArbitrationAndLeavesItWhenDestroyed) {
    LowScreen* low = MakeScreen<LowScreen>("Low", 0, {0, -500});
    UIBinding* binding = MakeBinding();
    // Made after the binding, so it has to register itself on waking; the binding cannot have
    // found it at its own start.
    HighScreen* high = MakeScreen<HighScreen>("High", 1, {0, 500});
    ASSERT_EQ(binding->m_Views.size(), 2u);
    // Layer 1 sorts behind layer 0, so the newcomer is last.
    EXPECT_EQ(binding->m_Views.back(), static_cast<IView*>(high));
    low->Show();
    high->Show();
    EXPECT_FALSE(RaycasterOn(low));
    engine::Object::Destroy(high->GetGameObject());
    // Read without a step in between: the screen must be out of the list as soon as it is
    // destroyed, or the binding would hold a dangling pointer.
    EXPECT_EQ(binding->m_Views.size(), 1u);
    // Hiding and showing makes the binding choose again. If the destroyed screen still counted as
    // visible on layer 1, the lower raycaster would stay off.
    low->Hide();
    low->Show();  // the arbitration no longer sees the destroyed screen
    EXPECT_TRUE(RaycasterOn(low));
}

}  // namespace

namespace {

TEST_F(ViewTest, AScreenThatStartsInactiveInItsSceneShowsOnFirstCall) {
    // MakeScreen is not used because it switches the object on at the end and so wakes the screen.
    engine::UI::Canvas* canvas = MakeCanvas("Sleeping");
    canvas->GetGameObject()->AddComponent<engine::UI::CanvasGroup>();
    canvas->GetGameObject()->SetActive(false);  // never woken before its first show
    auto* screen = canvas->GetGameObject()->AddComponent<LowScreen>();
    // The first Show also wakes the screen. A waking screen puts itself in the hidden state, and
    // that must not cancel the Show that woke it.
    screen->Show();
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_TRUE(screen->GetGameObject()->ActiveSelf());
    Rt().RunFor(0.5);
    EXPECT_EQ(Alpha(screen), 1.0f);
    EXPECT_TRUE(canvas->Enabled());
}

}  // namespace
