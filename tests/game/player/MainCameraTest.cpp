/*
 * Drives the game's phases and looks at where the camera stands, what it targets and when it holds
 * the astronaut still. The phase picks the view, zoom and combat scale the offset, and the opening
 * move and pans shift the target and block the astronaut under names of their own. Positions
 * follow only once frames have run, so the tests change something, let time pass with Frames or
 * Seconds, and then read the result. Tests of normal play begin with StartPlaying.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Mathf.h"
#include "game/player/AstronautFixture.h"

using engine::Vector3;
using playertest::ExpectNear;

namespace {

class MainCameraTest : public playertest::AstronautTest {
protected:
    // The level is ready and play starts at once (a level that skips its opening move).
    void StartPlaying() {
        // Passing from LOADING straight to GAME leaves out the opening move. The frame at the end
        // is the one that switches the camera on.
        m_Fsm->ChangePhase(GamePhase::LOADING);
        m_Fsm->ChangePhase(GamePhase::GAME);
        Frames(1);
    }
};

TEST_F(MainCameraTest, TheCameraStaysOffUntilOneFrameAfterTheLevelIsReady) {
    EXPECT_FALSE(m_Camera->m_Camera->Enabled());
    m_Fsm->ChangePhase(GamePhase::LOADING);
    m_Fsm->ChangePhase(GamePhase::GAME);
    EXPECT_FALSE(m_Camera->m_Camera->Enabled());
    EXPECT_FALSE(m_Camera->IsInTransition());  // no opening move straight into GAME
    Frames(1);
    EXPECT_TRUE(m_Camera->m_Camera->Enabled());
}

// Expected positions are a base point plus an offset: the astronaut at (3, 0, 4) with (0, 10, -6)
// gives (3, 10, -2), and the ship at z 18 gives z 12. The map view uses its own offset and field
// of view and ignores the astronaut.
TEST_F(MainCameraTest, EachPhasePlacesTheCameraItsOwnWay) {
    StartPlaying();
    m_Player->GetTransform()->SetPosition({3.0f, 0.0f, 4.0f});
    m_Camera->m_MetaOffset = {0.0f, 40.0f, -20.0f};
    m_Camera->m_MetaRot = {70.0f, 0.0f, 0.0f};
    m_Camera->m_MetaFOV = 45.0f;

    struct Case {
        GamePhase phase;
        Vector3 position;
        float fov;
    };
    const std::vector<Case> cases = {
        {GamePhase::GAME, {3.0f, 10.0f, -2.0f}, 40.0f},        // the astronaut + the offset
        {GamePhase::MAIN_MENU, {0.0f, 10.0f, 12.0f}, 40.0f},   // the spaceship + the offset
        {GamePhase::META_VIEW, {0.0f, 40.0f, -20.0f}, 45.0f},  // the map at scroll depth 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.phase));
        m_Fsm->SetCurrentPhase(c.phase);
        Frames(1);
        ExpectNear(CameraPosition(), c.position);
        EXPECT_FLOAT_EQ(m_Camera->m_Camera->FieldOfView(), c.fov);
    }
    // LOADING leaves the camera where it is.
    m_Fsm->SetCurrentPhase(GamePhase::LOADING);
    // In a phase that follows the astronaut this move would shift the camera. It keeps the
    // position of the last case instead, so META_VIEW has to stay last in the list.
    m_Player->GetTransform()->SetPosition({-8.0f, 0.0f, 0.0f});
    Frames(1);
    ExpectNear(CameraPosition(), {0.0f, 40.0f, -20.0f});
}

TEST_F(MainCameraTest, ThePlanetMapScrollMovesTheCameraAndItsBackdropAlongZ) {
    StartPlaying();
    m_Fsm->SetCurrentPhase(GamePhase::META_VIEW);
    bool ended = false;
    m_Camera->PlayMetaScrolling(0.0f, 30.0f, 0.5f, 1.0f, engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f),
                                [&ended] { ended = true; });
    // Still inside the 0.5 s wait, so the scroll has not begun. The next 1.3 s bring the total to
    // 1.7 s, past the 1.5 s that wait and move take together.
    Seconds(0.4);
    EXPECT_FLOAT_EQ(m_Camera->m_MetaScrollZ, 0.0f);
    Seconds(1.3);
    EXPECT_TRUE(ended);
    EXPECT_FLOAT_EQ(m_Camera->m_MetaScrollZ, 30.0f);
    Frames(1);
    EXPECT_NEAR(CameraPosition().z, m_Camera->m_MetaOffset.z + 30.0f, 1e-3f);
}

TEST_F(MainCameraTest, TheLaunchEasesTowardsTheShipWithinItsHeightBounds) {
    StartPlaying();
    struct Case {
        float offsetY;
        float expectedY;
    };
    // An offset of 80 aims above m_MaxYValue and one of -25 aims below 0, so the camera ends at 30
    // and at 0. The bounds are checked after each frame, because the easing must not overshoot on
    // its way either. In z, the ship's 18 and the offset's -18 cancel out.
    for (const Case& c : {Case{80.0f, 30.0f}, Case{-25.0f, 0.0f}}) {
        m_Camera->m_LaunchOffset = {0.0f, c.offsetY, -18.0f};
        m_Camera->m_MaxYValue = 30.0f;
        m_Fsm->SetCurrentPhase(GamePhase::WAITING_TO_LAUNCH);
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            float y = CameraPosition().y;
            ASSERT_GE(y, -1e-3f);
            ASSERT_LE(y, 30.0f + 1e-3f);
        }
        ExpectNear(CameraPosition(), {0.0f, c.expectedY, 0.0f}, 1e-2f);
    }
}

// The status is true when zoomed in. It changes during the call, while the factor climbs from 1 to
// 3 over the next second and the first call's callback comes at the end.
TEST_F(MainCameraTest, ZoomingFlipsTheStatusAtOnceAndReachesItsFactorInOneSecond) {
    StartPlaying();
    std::vector<bool> status;
    std::vector<float> factors;
    engine::Subscription s = m_Camera->onZoomStatusChanged.Subscribe([&](bool _S) { status.push_back(_S); });
    engine::Subscription f = m_Camera->onZoomFactorChanged.Subscribe([&](float _F) { factors.push_back(_F); });
    int ended = 0;
    m_Camera->ZoomOut([&ended] { ++ended; });
    EXPECT_FALSE(m_Camera->GetZoomStatus());
    EXPECT_EQ(status, std::vector<bool>{false});

    // While the zoom runs, or once zoomed out, another zoom out only calls back.
    int immediate = 0;
    m_Camera->ZoomOut([&immediate] { ++immediate; });
    EXPECT_EQ(immediate, 1);
    EXPECT_EQ(status.size(), 1u);

    Seconds(1.05);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(m_Camera->GetZoomFactor(), 3.0f);
    // Two or more reports in rising order show a gradual change and not a jump.
    ASSERT_GE(factors.size(), 2u);
    EXPECT_FLOAT_EQ(factors.back(), 3.0f);
    EXPECT_TRUE(std::is_sorted(factors.begin(), factors.end()));
    m_Camera->ZoomOut([&immediate] { ++immediate; });
    EXPECT_EQ(immediate, 2);

    // The zoom factor scales the whole offset.
    m_Player->GetTransform()->SetPosition(Vector3::Zero());
    Frames(1);
    ExpectNear(CameraPosition(), {0.0f, 30.0f, -18.0f});
}

TEST_F(MainCameraTest, ToggleDuringAZoomKeepsTheStatusButStillReportsTheButton) {
    StartPlaying();
    std::vector<bool> used;
    engine::Subscription u = m_Camera->onZoomButtonUsed.Subscribe([&](bool _S) { used.push_back(_S); });
    m_Camera->ToggleZoom(nullptr);  // out
    EXPECT_EQ(used, std::vector<bool>{false});
    Frames(2);
    int called = 0;
    m_Camera->ToggleZoom([&called] { ++called; });  // during the zoom: nothing changes
    EXPECT_EQ(used, (std::vector<bool>{false, false}));
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(m_Camera->GetZoomStatus());
    // The wait lets the zoom out finish; a toggle before that would again only report the button.
    Seconds(1.1);
    m_Camera->ToggleZoom(nullptr);  // back in
    EXPECT_EQ(used, (std::vector<bool>{false, false, true}));
    Seconds(1.1);
    EXPECT_FLOAT_EQ(m_Camera->GetZoomFactor(), 1.0f);
}

// With combat at 2 and zoom at 3 the camera uses 3, so the offset (0, 10, -6) becomes (0, 30,
// -18). Zooming in leaves combat's 2, and ending combat leaves 1. The astronaut is put at the
// origin so that the camera's position is the scaled offset itself.
TEST_F(MainCameraTest, CombatAndZoomDoNotMultiplyTheLargerOneWins) {
    StartPlaying();
    m_Camera->m_CombatZoomFactor = 2.0f;
    m_Camera->m_CombatZoomDuration = 0.5f;
    m_Camera->EnableCombatMode(true);
    m_Camera->ZoomOut(nullptr);
    Seconds(1.1);
    m_Player->GetTransform()->SetPosition(Vector3::Zero());
    Frames(1);
    ExpectNear(CameraPosition(), {0.0f, 30.0f, -18.0f});  // three times the offset, not six
    m_Camera->ZoomIn(nullptr);
    Seconds(1.1);
    Frames(1);
    ExpectNear(CameraPosition(), {0.0f, 20.0f, -12.0f});  // the combat factor alone
    m_Camera->EnableCombatMode(false);
    Seconds(0.6);
    Frames(1);
    ExpectNear(CameraPosition(), {0.0f, 10.0f, -6.0f});
}

// The desk view lowers the offset from y 10 to 4 over one second, so half a second in it is
// somewhere between. Had the way back begun at the desk view, the height after one frame would lie
// near 4, below the halfway value.
TEST_F(MainCameraTest, SwitchingTheDeskCameraOffHalfwayEasesBackFromWhereItStands) {
    StartPlaying();
    m_Camera->m_DeskOffset = {0.0f, 4.0f, -4.0f};
    m_Camera->m_DeskDuration = 1.0f;
    m_Camera->SetDeskCam(true);
    Seconds(0.5);
    Vector3 halfway = m_Camera->m_CamOffset;
    EXPECT_GT(halfway.y, 4.0f);
    EXPECT_LT(halfway.y, 10.0f);
    m_Camera->SetDeskCam(false);
    Frames(1);
    // The way back starts where the camera stood, not at the desk view.
    EXPECT_GE(m_Camera->m_CamOffset.y, halfway.y);
    EXPECT_LT(m_Camera->m_CamOffset.y, 10.0f);
    Seconds(1.1);
    ExpectNear(m_Camera->m_CamOffset, {0.0f, 10.0f, -6.0f});
}

TEST_F(MainCameraTest, TheOpeningMoveEndsAtThePlayerSpotThenPlayStartsUnblocked) {
    std::vector<bool> blocked;
    engine::Subscription b = m_Player->onPlayerBlocked.Subscribe([&](bool _B) { blocked.push_back(_B); });
    m_Fsm->ChangePhase(GamePhase::LOADING);
    m_Fsm->ChangePhase(GamePhase::START_TRANSITION);
    EXPECT_TRUE(m_Camera->IsInTransition());
    ExpectNear(m_Camera->Target(), {0.0f, 0.0f, 18.0f});
    Seconds(1.9);  // 0.5 s wait, 1 s move, not yet past the 0.5 s end wait
    EXPECT_EQ(m_Fsm->CurrentPhase(), GamePhase::START_TRANSITION);
    // The target already rests on the player spot during the end wait; the phase changes only when
    // that wait is over, at 2 s.
    ExpectNear(m_Camera->Target(), {2.0f, 0.0f, 0.0f});
    Seconds(0.2);
    EXPECT_EQ(m_Fsm->CurrentPhase(), GamePhase::GAME);
    EXPECT_FALSE(m_Camera->IsInTransition());
    EXPECT_TRUE(blocked.empty());  // without a story dialog nothing is blocked
    EXPECT_FALSE(m_Player->IsBlocked());
}

TEST_F(MainCameraTest, AStoryDialogDuringTheOpeningMoveDoesNotLeaveTheAstronautBlocked) {
    m_Story->SetInStoryTelling(true);
    m_Player->SetBlocked(true, false, "StoryTellingManager");
    m_Fsm->ChangePhase(GamePhase::LOADING);
    m_Fsm->ChangePhase(GamePhase::START_TRANSITION);
    // Three seconds are longer than the whole 2 s move, so only the dialog can be holding it back.
    Seconds(3.0);
    EXPECT_EQ(m_Fsm->CurrentPhase(), GamePhase::START_TRANSITION);  // waits for the dialog

    // The dialog closes and frees the astronaut; the move holds it again while it runs.
    m_Story->SetInStoryTelling(false);
    m_Player->SetBlocked(false, false, "StoryTellingManager");
    Frames(2);
    EXPECT_TRUE(m_Player->IsBlockedBy(MainCamera::c_TransitionBlockOwner));
    Seconds(2.1);
    EXPECT_EQ(m_Fsm->CurrentPhase(), GamePhase::GAME);
    EXPECT_FALSE(m_Player->IsBlocked());
}

// The pan and the lost connection block the astronaut under different names, and it is free only
// when no name is left. Ending the pan must drop just its own, or the pause would be lifted too
// early.
TEST_F(MainCameraTest, APanReleasesOnlyItsOwnHold) {
    StartPlaying();
    engine::GameObject* from = engine::GameObject::Create("From");
    engine::GameObject* to = engine::GameObject::Create("To");
    to->GetTransform()->SetPosition({10.0f, 0.0f, 10.0f});
    bool ended = false;
    m_Camera->PlayPan(from->GetTransform(), to->GetTransform(), 0.0f, 0.0f, 0.5f, [&ended] { ended = true; });
    EXPECT_TRUE(m_Player->IsBlockedBy(MainCamera::c_PanBlockOwner));
    m_Player->SetBlocked(true, false, "GameManager.NoInternet");  // the connection drops meanwhile
    Seconds(0.3);
    // 0.3 s of 0.5 s is 0.6 of the way, 6 of 10 along x and z, with half a unit of leeway.
    ExpectNear(m_Camera->Target(), {6.0f, 0.0f, 6.0f}, 0.5f);
    Seconds(0.4);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(m_Player->IsBlockedBy(MainCamera::c_PanBlockOwner));
    EXPECT_TRUE(m_Player->IsBlocked());  // the pause still holds it
    m_Player->SetBlocked(false, false, "GameManager.NoInternet");
    EXPECT_FALSE(m_Player->IsBlocked());
}

class MainCameraNoSpotTest : public MainCameraTest {
protected:
    void SetUp() override {
        MainCameraTest::SetUp();
        // The base class has already built a level. It must be gone, frame included, before
        // BuildLevel(false) makes one without a player spot.
        engine::Object::Destroy(m_Level->GetGameObject());
        Frames(1);
        BuildLevel(false);
    }
};

// Without a spot the move falls back to where the astronaut stands, so the opening still ends and
// play begins.
TEST_F(MainCameraNoSpotTest, ALevelWithoutAPlayerSpotEndsTheOpeningMoveOnTheAstronaut) {
    m_Player->GetTransform()->SetPosition({-4.0f, 0.0f, 1.0f});
    m_Fsm->ChangePhase(GamePhase::LOADING);
    m_Fsm->ChangePhase(GamePhase::START_TRANSITION);
    Seconds(2.1);
    EXPECT_EQ(m_Fsm->CurrentPhase(), GamePhase::GAME);
    ExpectNear(m_Camera->Target(), {-4.0f, 0.0f, 1.0f});
}

}  // namespace
