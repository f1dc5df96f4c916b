/*
 * Runs the menu, planet map, loading, rating and tutorial screens through phase changes and
 * stepped time, then reads what they show. Most tests spawn the screens, switch the phase or call
 * a view directly, and advance the clock to just before and just after an expected moment. Views
 * are reached through their static Instance, so they have to be spawned first. Remote tunables are
 * supplied before the spawn in the tests that use them.
 */
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/missions/Level.h"
#include "engine/Time.h"
#include "flow/Rate/RateManager.h"
#include "game/ui/ScreensFixture.h"
#include "ui/BonusFeedbacksView.h"
#include "ui/Views/ProgressionView.h"
#include "platform/device/RatePrompt.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"

using RavuvEvora::Tarsk::RemoteLayerDriver;

namespace {

using uitest::Change;
class FlowScreensTest : public uitest::ScreensTest {};

TEST_F(FlowScreensTest, TheSaveGoalTextCountsTheAstronauts) {
    SpawnScreens();
    MainMenuView* menu = MainMenuView::Instance();
    // Zero and one both take the singular; the plural starts at two.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Save 0 Astronaut"}, {1, "Save 1 Astronaut"}, {2, "Save 2 Astronauts"}, {12, "Save 12 Astronauts"}};
    for (const auto& [count, expected] : cases) {
        menu->EnableSaveGoal(true, count);
        EXPECT_EQ(menu->m_SaveGoalText->GetText(), expected);
    }
    EXPECT_TRUE(menu->m_SaveGoalContainer->ActiveSelf());
    menu->EnableSaveGoal(false, 3);
    EXPECT_FALSE(menu->m_SaveGoalContainer->ActiveSelf());
    menu->EnableEscapeGoal(false);
    EXPECT_FALSE(menu->m_EscapeGoalContainer->ActiveSelf());
    menu->SetPlanetName("Glacius");
    EXPECT_EQ(menu->m_PlanetName->GetText(), "Glacius");
    menu->SetPlanetIcon(nullptr);  // a missing planet sprite leaves an empty icon
    EXPECT_EQ(menu->m_PlanetIcon->GetSprite(), nullptr);
}

TEST_F(FlowScreensTest, WithThePlayButtonTunableAtOneTheMenuStartsByItselfAfterOneAndAHalfSeconds) {
    // Supplied ahead of the menu phase, since entering that phase is what logs the status and
    // hides the button.
    RemoteLayerDriver::CompleteFirstUpdate(nlohmann::json{{"SPLASHSCREEN_DISPLAY_PLAYBUTTON", 1}});
    SpawnScreens();
    // Starts after the spawn, so the line found below was logged by the phase change.
    engine::LogCapture log;
    m_Fsm->ChangePhase(GamePhase::MAIN_MENU);
    EXPECT_TRUE(log.Contains("[Variax] Check display play button status : 1"));
    EXPECT_FALSE(MainMenuView::Instance()->m_PlayButton->GetGameObject()->ActiveSelf());
    // 1.4 s and then 0.2 s more bracket the 1.5 s delay without depending on the exact frame.
    Rt().RunFor(1.4);
    EXPECT_EQ(m_Fsm->CurrentPhase(), GamePhase::MAIN_MENU);
    Rt().RunFor(0.2);
    EXPECT_EQ(m_Changes.back(), Change(GamePhase::MAIN_MENU, GamePhase::START_TRANSITION));
}

TEST_F(FlowScreensTest, ThePlanetMapFadesToBlackThenAsksForTheNextLevel) {
    SpawnScreens();
    int loads = 0;
    auto load = MetaView::onLoadLevel.Subscribe([&] { ++loads; });
    MetaView* meta = MetaView::Instance();
    m_Fsm->ChangePhase(GamePhase::META_VIEW);
    EXPECT_TRUE(meta->IsVisible());
    Rt().RunFor(0.5);
    EXPECT_FALSE(meta->m_LoadingBackground->Enabled());
    EXPECT_FALSE(meta->m_LoadingText->Enabled());

    // Set before PlayLoading so the fade takes one second: half opaque at 0.5 s, then fully opaque
    // with its text at 1.05 s.
    meta->m_LoadingDuration = 1.0f;
    meta->PlayLoading();
    EXPECT_TRUE(meta->m_LoadingBackground->Enabled());
    EXPECT_EQ(meta->m_LoadingBackground->GetColor().a, 0.0f);
    Rt().RunFor(0.5);
    EXPECT_NEAR(meta->m_LoadingBackground->GetColor().a, 0.5f, 0.05f);
    EXPECT_FALSE(meta->m_LoadingText->Enabled());
    Rt().RunFor(0.55);
    EXPECT_EQ(meta->m_LoadingBackground->GetColor().a, 1.0f);
    EXPECT_TRUE(meta->m_LoadingText->Enabled());
    EXPECT_EQ(loads, 0);
    // Reaches 1.5 s, still without a request; it arrives by 1.6 s, about half a second after the
    // fade ends, so the text has time to be seen.
    Rt().RunFor(0.45);
    EXPECT_EQ(loads, 0);
    Rt().RunFor(0.1);
    EXPECT_EQ(loads, 1);

    m_Fsm->ChangePhase(GamePhase::LOADING);  // leaving the map hides it
    EXPECT_FALSE(meta->IsVisible());
}

TEST_F(FlowScreensTest, TheLoadingBarFillsWithinItsRange) {
    Spawn("Templates/UI/LoadingView");
    LoadingView* loading = LoadingView::Instance();
    loading->Show();
    // Progress is limited to the range 0 to 1: 1.7 fills the bar and -0.3 empties it.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.42f, 0.42f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {-0.3f, 0.0f}};
    for (const auto& [given, shown] : cases) {
        loading->SetProgression(given);
        EXPECT_FLOAT_EQ(loading->m_LoadingBar->FillAmount(), shown) << given;
    }
}

TEST_F(FlowScreensTest, TheRatePopUpOpensTheStorePageAndTellsTheRatingPrompt) {
    // The prompt is a single shared instance, so it is reset here and again at the end to keep its
    // settings and opened pages out of other tests.
    platform::RatePrompt::Instance().Reset();
    platform::RateGameSettings settings;
    settings.storeBundleId = "com.outpost.game";
    platform::RatePrompt::Instance().SetSettings(settings);
    SpawnScreens();
    RateManager* rate = engine::GameObject::Create("RateManager")->AddComponent<RateManager>();
    Rt().Step();
    std::vector<RateGameChoice> choices;
    rate->ForceShowRatePopupWithCallback([&](RateGameChoice _Choice) { choices.push_back(_Choice); });
    EXPECT_TRUE(RatePopUpView::Instance()->IsVisible());
    Rt().RunFor(0.5);
    Tap("SendButton");
    EXPECT_FALSE(RatePopUpView::Instance()->IsVisible());
    // The address is built from the bundle id set above, and exactly one page is opened for one
    // tap.
    EXPECT_EQ(platform::RatePrompt::Instance().OpenedUrls(),
              std::vector<std::string>{"market://details?id=com.outpost.game"});
    EXPECT_EQ(choices, std::vector<RateGameChoice>{RateGameChoice::Rate});
    platform::RatePrompt::Instance().Reset();
}

TEST_F(FlowScreensTest, PlayShowsTheTutorialHandAfterASecondAndOnceTheCameraHasArrived) {
    SpawnScreens();
    Level* level = engine::GameObject::Create("Planet")->AddComponent<Level>();
    level->m_IsDoingTransition = true;  // a mission's camera pan is under way
    TutorialJoystickView* tutorial = TutorialJoystickView::Instance();
    m_Fsm->ChangePhase(GamePhase::GAME);
    // The one-second delay has already passed here, so the transition flag alone is holding the
    // hand back.
    Rt().RunFor(1.5);
    EXPECT_FALSE(tutorial->IsVisible());
    level->m_IsDoingTransition = false;
    // A single frame is enough once the flag clears, so the delay does not start again.
    Rt().Step();
    EXPECT_TRUE(tutorial->IsVisible());
}

TEST_F(FlowScreensTest, WithTheTutorialTunableOffPlayShowsNoHand) {
    // The previous test sets no tunable and does get the hand, so this false is what suppresses
    // it.
    RemoteLayerDriver::CompleteFirstUpdate(nlohmann::json{{"NEW_TUTO_V31", false}});
    SpawnScreens();
    m_Fsm->ChangePhase(GamePhase::GAME);
    Rt().RunFor(2.0);
    EXPECT_FALSE(TutorialJoystickView::Instance()->IsVisible());
}

// Two circles of radius 100 centred at x = -100 and x = 100 touch at the origin. The hand starts
// at -200, crosses over to the right circle, goes round it and returns under the left one.
TEST_F(FlowScreensTest, TheTutorialHandDrawsAFigureOfEightThenHides) {
    SpawnScreens();
    TutorialJoystickView* tutorial = TutorialJoystickView::Instance();
    tutorial->m_MoveDuration = 4.0f;  // one second per arc
    tutorial->m_CenterExtent = 100.0f;
    tutorial->m_Radius = 100.0f;
    // Equal to the duration of one full figure, so the hand hides after a single cycle.
    tutorial->m_DisplayDuration = 4;
    tutorial->Show();
    auto hand = [&] { return tutorial->m_Hand->AnchoredPosition(); };
    EXPECT_NEAR(hand().x, -200.0f, 0.01f);  // the far left of the left circle
    EXPECT_NEAR(hand().y, 0.0f, 0.01f);
    // Quarter-second frames: each arc takes four, so every second frame is half-way through
    // an arc or at its end. An arc ends on the frame after it completes, which starts the next.
    const std::pair<float, float> expected[] = {
        {-100.0f, 100.0f}, {0.0f, 0.0f},      // over the left circle
        {100.0f, -100.0f}, {200.0f, 0.0f},    // under the right one
        {100.0f, 100.0f}, {0.0f, 0.0f},       // back over the right one
        {-100.0f, -100.0f}, {-200.0f, 0.0f},  // and under the left one
    };
    for (int frame = 1; frame <= 16; ++frame) {
        Rt().Step(0.25);
        // Odd frames lie a quarter or three quarters along an arc, and the table has no points for
        // those.
        if (frame % 2 != 0) continue;
        // Frame 2 reads entry 0 and frame 16 reads entry 7, the last one.
        const auto [x, y] = expected[frame / 2 - 1];
        EXPECT_NEAR(hand().x, x, 0.01f) << "frame " << frame;
        EXPECT_NEAR(hand().y, y, 0.01f) << "frame " << frame;
    }
    EXPECT_TRUE(tutorial->IsVisible());
    // Frame 17 is needed because 16 quarter-second frames only bring the hand back to its start,
    // still visible.
    Rt().Step(0.25);  // the cycle is over and the display time with it
    EXPECT_FALSE(tutorial->IsVisible());
    EXPECT_FALSE(tutorial->IsAnimating());
}

TEST_F(FlowScreensTest, WithNoDisplayTimeTheTutorialHandHidesAtOnce) {
    SpawnScreens();
    TutorialJoystickView* tutorial = TutorialJoystickView::Instance();
    tutorial->m_DisplayDuration = 0;
    tutorial->Show();
    // Show itself already ends hidden, with no frame stepped; the object's own inactive state is
    // checked only after half a second.
    EXPECT_FALSE(tutorial->IsVisible());
    Rt().RunFor(0.5);
    EXPECT_FALSE(tutorial->GetGameObject()->ActiveSelf());
}

TEST_F(FlowScreensTest, TheHudAndTheRewardLayerShowWhenPlayStarts) {
    SpawnScreens();
    // Captures only what the phase change logs, not messages from the spawn.
    engine::LogCapture log;
    m_Fsm->ChangePhase(GamePhase::GAME);
    EXPECT_FALSE(log.Contains("below the screens' root"));
    EXPECT_TRUE(ProgressionView::Instance()->IsVisible());
    EXPECT_TRUE(BonusFeedbacksView::Instance()->IsVisible());
}

}  // namespace
