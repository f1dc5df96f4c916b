#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/UI/UIInspector.h"
#include "engine/rendering/Screen.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/Level.h"
#include "gameplay/missions/StoryTellingManager.h"
#include "gameplay/player/Combat/Enemy.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/UpgradeData.h"
#include "gameplay/world/DeskManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "platform/store/ScriptablePurchaseStore.h"
#include "sdk/foundation/Orbix/Analytics.h"
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsCore.h"
#include "support/game/GameSceneFixture.h"
#include "ui/Desk/UpgradeButton.h"
#include "ui/GoalView.h"
#include "ui/World/TextEffect.h"
#include "ui/Views/DeskView.h"
#include "ui/Views/EndTutoRewardView.h"
#include "ui/Views/IAPPopUpView.h"
#include "ui/Views/MapView.h"
#include "ui/Views/ProgressionView.h"
#include "ui/Views/ShopView.h"
#include "ui/Views/StoryTellingView.h"
#include "ui/Views/TutorialJoystickView.h"

using engine::Vector2;
using engine::Vector3;

namespace {

using Texts = std::vector<std::string>;

// Planet 1 of the game's own content from a fresh install, with the story dialogs on: the
// tutorial steps played through the joystick and taps by name, the dialogs tapped through.
class TutorialPlayTest : public outpost::gametest::GameSceneTest {
protected:
    static constexpr Vector2 c_Ring{540.0f, 400.0f};

    void SetUp() override {
        GameSceneTest::SetUp();
        m_Finger = PhoneTouches();
        RemoteReady(R"({"STORYTELLING_ON":true})");
        StartPlanet();
    }
    void StartPlanet() {
        LoadGameScene();
        ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
        RunFrames(2);
        m_Player = SingletonMB<Player>::Instance();
        m_Level = SingletonMB<Level>::Instance();
        m_Story = SingletonMB<StoryTellingManager>::Instance();
        m_Dialog = SingletonMB<StoryTellingView>::Instance();
        ASSERT_TRUE(m_Player && m_Level && m_Story && m_Dialog);
    }
    // The game closes with its files written and starts again from them.
    void Restart() {
        Save()->OnApplicationPause(true);
        RavuvEvora::Orbix::Analytics::Core()->ClearEvents();
        NewStore();
        StartPlanet();
    }
    std::string Current() const {
        GoalStep* step = m_Level->GetCurrentGoal();
        return step ? step->GetGameObject()->Name() : "<none>";
    }
    Vector3 Position() const { return m_Player->GetTransform()->Position(); }
    void Tap(const std::string& _Path) {
        ASSERT_TRUE(m_Finger->Tap(_Path)) << _Path;
        RunFrames(4);
    }
    void WaitUntilFree(double _MaxSeconds = 20.0) {
        ASSERT_TRUE(RunUntil([&] { return !m_Player->IsBlocked(); }, _MaxSeconds));
    }
    // Holds the joystick in that direction (screen up is world +z) for the time given.
    void Walk(Vector2 _Direction, double _Seconds) {
        m_Finger->TouchDown(c_Ring).DragTo(c_Ring + _Direction.Normalized() * 200.0f, 2);
        RunFrames(3);
        const int32_t frames = static_cast<int32_t>(_Seconds * 60.0);
        m_Finger->Wait(frames);
        RunFrames(frames);
        m_Finger->TouchUp();
        RunFrames(2);
    }
    // Walks with the joystick until the astronaut is within `_Stop` of the ground point.
    void WalkTowards(Vector3 _Point, float _Stop, double _MaxSeconds = 10.0) {
        WaitUntilFree();
        Vector3 delta = _Point - Position();
        m_Finger->TouchDown(c_Ring).DragTo(c_Ring + Vector2(delta.x, delta.z).Normalized() * 200.0f, 2);
        RunFrames(3);
        for (int32_t frame = 0; frame < static_cast<int32_t>(_MaxSeconds * 60.0); ++frame) {
            Vector3 d = _Point - Position();
            if (std::sqrt(d.x * d.x + d.z * d.z) <= _Stop) break;
            m_Finger->Wait(1);
            RunFrames(1);
        }
        m_Finger->TouchUp();
        RunFrames(2);
    }
    // Taps the dialog screen until the dialog on it is over; answers each line once shown whole.
    Texts PlayDialogs() {
        Texts lines;
        for (int i = 0; i < 40 && m_Story->IsDisplaying(); ++i) {
            const std::string& text = m_Dialog->m_DialogText->GetText();
            if (!m_Dialog->m_IsDisplayingLine && (lines.empty() || lines.back() != text)) lines.push_back(text);
            Tap("Screens/StoryTellingView");
            RunFrames(2);
        }
        return lines;
    }
    bool DialogShown() { return m_Dialog->IsVisible() && m_Story->IsDisplaying(); }
    // Loads the planet from a save whose tutorial is done (and, optionally, whose first
    // mission is reached and dialogs already told).
    void StartAfterTheTutorial(bool _FirstMissionDone, const Texts& _DialogsDone) {
        LoadGameScene();
        Save()->SetTutoDone(true);
        if (_FirstMissionDone) Save()->ReachGoal("Mission1_InflateNorth");
        for (const std::string& name : _DialogsDone) Save()->SetStoryTellingDone(name);
        ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
        RunFrames(2);
        m_Player = SingletonMB<Player>::Instance();
        m_Level = SingletonMB<Level>::Instance();
        m_Story = SingletonMB<StoryTellingManager>::Instance();
        m_Dialog = SingletonMB<StoryTellingView>::Instance();
    }

    std::shared_ptr<engine::ScriptedInput> m_Finger;
    Player* m_Player = nullptr;
    Level* m_Level = nullptr;
    StoryTellingManager* m_Story = nullptr;
    StoryTellingView* m_Dialog = nullptr;
};

TEST_F(TutorialPlayTest, TheTutorialChainRunsFromAFreshInstallToItsLastStepThenThePlanetsMissions) {
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    m_PurchaseStore->CompleteInitialize();  // the shop is there for the free reward
    IAPManager* iap = SingletonMB<IAPManager>::Instance();
    ASSERT_TRUE(iap->IsInitialized());
    // Learn to move: the joystick hint until the astronaut has walked its distance.
    EXPECT_EQ(Current(), "Tuto1_LearnToMove");
    EXPECT_TRUE(SingletonMB<TutorialJoystickView>::Instance()->IsVisible());
    EXPECT_FALSE(Save()->IsTutoDone());
    Walk({1.0f, 0.0f}, 0.5);
    EXPECT_EQ(Current(), "Tuto1_LearnToMove");
    Walk({-1.0f, 0.0f}, 0.6);  // back and forth counts too
    ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached("Tuto1_LearnToMove"); }, 3.0));
    EXPECT_FALSE(SingletonMB<TutorialJoystickView>::Instance()->IsVisible());

    // The first bubble, with the arrival dialog first; the tutorial is not over yet.
    ASSERT_TRUE(RunUntil([&] { return Current() == "Mission1_InflateNorth"; }, 3.0));
    ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 3.0));
    EXPECT_TRUE(m_Player->IsBlockedBy(StoryTellingManager::c_BlockOwner));
    EXPECT_EQ(PlayDialogs(), (Texts{"We made it down in one piece... mostly.", "Our oxygen bubble is tiny. Let us grow it!"}));
    EXPECT_FALSE(m_Player->IsBlocked());
    EXPECT_FALSE(Save()->IsTutoDone());
    CurrencyData* wood = Data("Wood");
    PlayerStack* stack = m_Player->m_Stack.Get();
    stack->GiveCurrency(wood, 40);
    WalkTowards({0.0f, 0.0f, 7.0f}, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached("Mission1_InflateNorth"); }, 15.0));

    // Zoom out with the HUD button.
    ASSERT_TRUE(RunUntil([&] { return Current() == "Tuto3_ZoomOut"; }, 5.0));
    ProgressionView* hud = SingletonMB<ProgressionView>::Instance();
    EXPECT_TRUE(hud->m_TutoZoom->ActiveSelf());
    // The bubble's own camera move ends first (zoomed out and back, the HUD held meanwhile).
    MainCamera* camera = SingletonMB<MainCamera>::Instance();
    ASSERT_TRUE(RunUntil([&] { return hud->IsInteractable() && camera->m_ZoomStatus && !camera->m_IsZooming; }, 10.0));
    WaitUntilFree();
    Tap("Screens/ProgressionView/ZoomButton");
    ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached("Tuto3_ZoomOut"); }, 3.0));
    EXPECT_FALSE(hud->m_TutoZoom->ActiveSelf());

    // Open the mini-map: zoomed out already, so its button's hint shows; a tap closes it.
    ASSERT_TRUE(RunUntil([&] { return Current() == "Tuto4_OpenMiniMap"; }, 5.0));
    EXPECT_FALSE(hud->m_TutoZoom->ActiveSelf());
    EXPECT_TRUE(hud->m_TutoMinimap->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return hud->IsInteractable() && !camera->m_IsZooming; }, 5.0));
    Tap("Screens/ProgressionView/MiniMapButton");
    RunFrames(30);
    MapView* map = SingletonMB<MapView>::Instance();
    EXPECT_TRUE(map->IsVisible());
    EXPECT_TRUE(m_Player->IsBlockedBy(MapView::c_BlockOwner));
    EXPECT_FALSE(Save()->IsGoalReached("Tuto4_OpenMiniMap"));
    Tap("Screens/MapView");
    ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached("Tuto4_OpenMiniMap"); }, 3.0));
    EXPECT_FALSE(map->IsVisible());
    EXPECT_FALSE(hud->m_TutoMinimap->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return hud->IsInteractable() && !camera->m_IsZooming; }, 5.0));
    Tap("Screens/ProgressionView/ZoomButton");  // back to the normal view
    ASSERT_TRUE(RunUntil([&] { return camera->m_ZoomStatus && !camera->m_IsZooming; }, 5.0));

    // Go to the desk, which pays for the upgrade that follows.
    ASSERT_TRUE(RunUntil([&] { return Current() == "Tuto5_GoToDesk"; }, 5.0));
    CurrencyData* money = Data("Money");
    const int32_t moneyBefore = stack->GetCurrencyCount(money);
    WalkTowards({-5.5f, 0.0f, 1.5f}, 0.4f);
    RunFrames(60);
    ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached("Tuto5_GoToDesk"); }, 5.0));
    EXPECT_EQ(stack->GetCurrencyCount(money), moneyBefore + 50);

    // Buy the speed upgrade: the desk lists it alone while the step runs.
    ASSERT_TRUE(RunUntil([&] { return Current() == "Tuto6_UpgradeSpeed"; }, 5.0));
    DeskView* desk = SingletonMB<DeskView>::Instance();
    ASSERT_TRUE(RunUntil([&] { return desk->IsVisible(); }, 5.0));
    RunFrames(60);
    std::vector<UpgradeButton*> rows;
    for (UpgradeButton* row : engine::Object::FindObjectsOfType<UpgradeButton>(false)) rows.push_back(row);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0]->GetUpgradeData()->m_SaveKey, "Speed");
    engine::Rect rect;
    ASSERT_TRUE(engine::UI::UIInspector::ScreenRect(rows[0]->m_Button->GetGameObject(), rect));
    m_Finger->TapAt({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
    RunFrames(4);
    ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached("Tuto6_UpgradeSpeed"); }, 3.0));
    EXPECT_EQ(engine::Resources::Load<UpgradeData>("Upgrades/Speed")->GetLevel(), 1);
    EXPECT_GT(engine::Object::FindObjectsOfType<UpgradeButton>(false).size(), 1u);  // the full list is back
    Tap("Screens/DeskView/UpgradePanel/CloseButton");
    RunFrames(30);
    EXPECT_FALSE(desk->IsVisible());

    // Defeat the two guards of the west pass: the camera tours them first.
    ASSERT_TRUE(RunUntil([&] { return Current() == "Tuto7_KillGuards"; }, 5.0));
    // A guard shot on the way to the desk already counts.
    int32_t dead = 0;
    for (const char* name : {"Guard_North", "Guard_South"}) {
        Enemy* guard = Find<Enemy>(name);
        if (!guard || guard->IsDead()) ++dead;
    }
    EXPECT_EQ(SingletonMB<GoalView>::Instance()->m_GoalText->GetText(), "Defeat the guards " + std::to_string(dead) + "/2");
    WaitUntilFree();
    WalkTowards({-8.5f, 0.0f, 6.0f}, 0.3f);
    ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached("Tuto7_KillGuards"); }, 30.0));

    // The tutorial is over: its reward screen, closed by a tap.
    ASSERT_TRUE(RunUntil([&] { return Current() == "Tuto8_GetFreeReward"; }, 5.0));
    EXPECT_TRUE(Save()->IsTutoDone());
    EndTutoRewardView* reward = SingletonMB<EndTutoRewardView>::Instance();
    ASSERT_TRUE(RunUntil([&] { return reward->IsVisible(); }, 2.0));
    RunFrames(60);
    Tap("Screens/EndTutoRewardView/Panel/ClaimButton");
    RunFrames(30);
    EXPECT_FALSE(reward->IsVisible());

    // The free daily reward: the HUD's shop button carries the hint, then, in the shop
    // scrolled to its top, the claim button; closing the shop puts the hint back on the HUD.
    ShopView* shop = SingletonMB<ShopView>::Instance();
    EXPECT_TRUE(iap->IsDailyRewardClaimable());
    EXPECT_TRUE(hud->m_TutoShop->ActiveSelf());
    EXPECT_FALSE(shop->m_TutoArrowDailyRewardButton->ActiveSelf());
    // The HUD's shop button comes a moment after the tutorial's end, with the shop's
    // end-of-tutorial offer, closed.
    IAPPopUpView* offer = SingletonMB<IAPPopUpView>::Instance();
    ASSERT_TRUE(RunUntil([&] { return offer->IsVisible(); }, 10.0));
    RunFrames(30);
    Tap("Screens/IAPPopUpView/CloseButton");
    ASSERT_TRUE(RunUntil(
        [&] {
            return hud->IsInteractable() && hud->m_ShopButton->GetGameObject()->ActiveInHierarchy() &&
                   !m_Player->IsBlocked();
        },
        10.0));
    shop->m_Scrollbar->SetValue(0.6f);
    Tap("Screens/ProgressionView/ShopButton");
    ASSERT_TRUE(RunUntil([&] { return shop->IsVisible(); }, 2.0));
    EXPECT_FALSE(hud->m_TutoShop->ActiveSelf());
    EXPECT_TRUE(shop->m_TutoArrowDailyRewardButton->ActiveSelf());
    EXPECT_FLOAT_EQ(shop->m_Scrollbar->Value(), 0.0f);
    RunFrames(30);
    Tap("Screens/ShopView/CloseButton");
    ASSERT_TRUE(RunUntil([&] { return !shop->IsVisible(); }, 2.0));
    EXPECT_TRUE(hud->m_TutoShop->ActiveSelf());
    EXPECT_FALSE(shop->m_TutoArrowDailyRewardButton->ActiveSelf());
    EXPECT_EQ(Current(), "Tuto8_GetFreeReward");
    ASSERT_TRUE(RunUntil([&] { return hud->IsInteractable() && !m_Player->IsBlocked(); }, 5.0));
    Tap("Screens/ProgressionView/ShopButton");
    ASSERT_TRUE(RunUntil([&] { return shop->IsVisible(); }, 2.0));
    RunFrames(30);
    Tap("Screens/ShopView/ClaimButton");
    ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached("Tuto8_GetFreeReward"); }, 5.0));
    EXPECT_FALSE(iap->IsDailyRewardClaimable());
    EXPECT_FALSE(hud->m_TutoShop->ActiveSelf());
    EXPECT_FALSE(shop->m_TutoArrowDailyRewardButton->ActiveSelf());
    Tap("Screens/ShopView/CloseButton");

    // Then the planet's missions, with two dialogs asked at once, shown one after the other.
    ASSERT_TRUE(RunUntil([&] { return Current() == "Mission2_InflateEast"; }, 5.0));
    ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 2.0));
    EXPECT_EQ(PlayDialogs(), (Texts{"Well done! The tutorial is over.", "Fresh air! Every bubble gives us more room."}));
    EXPECT_FALSE(m_Player->IsBlockedBy(StoryTellingManager::c_BlockOwner));
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(TutorialPlayTest, TheFreeRewardStepPassesWhenTheGameStartsOnItWithoutAReadyShop) {
    LoadGameScene();
    Save()->SetTutoDone(true);
    for (const char* step : {"Tuto1_LearnToMove", "Mission1_InflateNorth", "Tuto3_ZoomOut", "Tuto4_OpenMiniMap",
                             "Tuto5_GoToDesk", "Tuto6_UpgradeSpeed", "Tuto7_KillGuards"})
        Save()->ReachGoal(step);
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    m_Level = SingletonMB<Level>::Instance();
    EXPECT_FALSE(SingletonMB<IAPManager>::Instance()->IsInitialized());
    ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached("Tuto8_GetFreeReward"); }, 5.0));
    ASSERT_TRUE(RunUntil([&] { return Current() == "Mission2_InflateEast"; }, 5.0));
}

TEST_F(TutorialPlayTest, ADialogCutByARestartPlaysAgainAndOnceDoneNeverAgainAfterARestartFromDisk) {
    NewStore();
    StartAfterTheTutorial(false, {});
    // The tutorial's steps count as reached: the save lands on its first mission.
    EXPECT_EQ(Current(), "Mission1_InflateNorth");
    for (const char* step : {"Tuto1_LearnToMove", "Tuto3_ZoomOut", "Tuto4_OpenMiniMap", "Tuto5_GoToDesk", "Tuto6_UpgradeSpeed",
                             "Tuto7_KillGuards"})
        EXPECT_TRUE(Save()->IsGoalReached(step)) << step;
    ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 2.0));
    EXPECT_TRUE(m_Player->IsBlockedBy(StoryTellingManager::c_BlockOwner));
    RunFrames(16);  // the screen has faded in and takes taps
    Tap("Screens/StoryTellingView");
    Tap("Screens/StoryTellingView");  // the first line shown whole, then the second one
    EXPECT_EQ(m_Story->m_LineIndex, 1);

    // Cut in its middle: it is not done, and plays again from its first line.
    Restart();
    EXPECT_FALSE(Save()->GetStoryTellingDone("Planet1_Arrival"));
    ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 2.0));
    EXPECT_EQ(PlayDialogs(), (Texts{"We made it down in one piece... mostly.", "Our oxygen bubble is tiny. Let us grow it!"}));
    EXPECT_FALSE(m_Player->IsBlocked());
    EXPECT_TRUE(Save()->GetStoryTellingDone("Planet1_Arrival"));

    // Done: after a restart from disk the same mission starts without it.
    Restart();
    EXPECT_EQ(Current(), "Mission1_InflateNorth");
    RunFrames(120);
    EXPECT_FALSE(m_Story->IsInStoryTelling());
    EXPECT_FALSE(m_Dialog->IsVisible());
    EXPECT_FALSE(m_Player->IsBlocked());
}

TEST_F(TutorialPlayTest, QueuedDialogsPlayInOrderAndTheMissionsCameraMoveWaitsForThem) {
    NewStore();
    StartAfterTheTutorial(true, {});
    EXPECT_EQ(Current(), "Mission2_InflateEast");
    MainCamera* camera = SingletonMB<MainCamera>::Instance();
    ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 2.0));
    const Vector3 cameraAt = camera->GetTransform()->Position();
    RunFrames(180);  // longer than the pan's delay and duration
    EXPECT_LT((camera->GetTransform()->Position() - cameraAt).Magnitude(), 0.001f);
    EXPECT_EQ(PlayDialogs(), (Texts{"Well done! The tutorial is over.", "Fresh air! Every bubble gives us more room."}));
    EXPECT_FALSE(m_Player->IsBlockedBy(StoryTellingManager::c_BlockOwner));
    // The camera moves to the bubble only now.
    ASSERT_TRUE(RunUntil([&] { return (camera->GetTransform()->Position() - cameraAt).Magnitude() > 0.5f; }, 3.0));
    WaitUntilFree();
}

TEST_F(TutorialPlayTest, TheTouchTheMissionHintAppearsAfterItsDelayAndGoesWhenThePanelIsTouched) {
    NewStore();
    StartAfterTheTutorial(true, {"Planet1_TutoDone", "Planet1_FirstBubble"});
    EXPECT_EQ(Current(), "Mission2_InflateEast");
    WaitUntilFree();  // the mission's camera move is over: the panel can replay it
    GoalView* panel = SingletonMB<GoalView>::Instance();
    ASSERT_TRUE(panel->CanPlayPanCam());
    Seconds(12.0);
    EXPECT_EQ(m_Player->TouchGoalHint(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return m_Player->TouchGoalHint() != nullptr; }, 12.0));
    TextEffect* hint = m_Player->TouchGoalHint();
    EXPECT_EQ(hint->m_Text->GetText(), "▲ TAP THE MISSION ▲");
    engine::Ref<TextEffect> shown(hint);
    Tap("Screens/GoalView/Container");
    EXPECT_FALSE(shown);
    EXPECT_EQ(m_Player->TouchGoalHint(), nullptr);
    EXPECT_FALSE(panel->CanPlayPanCam());  // the tap replays the camera move
}

TEST_F(TutorialPlayTest, ANarrativePanelFollowsItsMissionWithItsPictureAndTheQuestDialogsWaitBehindIt) {
    // The remote list names more missions than there are panels.
    RemoteReady(R"({"STORYTELLING_ON":true,"NARRATIVE_PANELS_ENABLED":true,)"
                R"("NARRATIVE_PANELS_MISSIONS":"{\"missionSteps\":[1,2,3,4,5,6,7]}"})");
    NewStore();
    StartAfterTheTutorial(false, {"Planet1_Arrival"});
    EXPECT_EQ(Current(), "Mission1_InflateNorth");
    EXPECT_EQ(m_Story->missionsWithNarative.size(), 7u);
    m_Player->m_Stack->GiveCurrency(Data("Wood"), 40);
    WalkTowards({0.0f, 0.0f, 7.0f}, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached("Mission1_InflateNorth"); }, 15.0));
    ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 3.0));
    EXPECT_EQ(m_Dialog->m_Character_First->GetSprite(), engine::Resources::Load<engine::Sprite>("Sprites/Story/Narrative1"));
    EXPECT_EQ(PlayDialogs(), (Texts{"The crew remembers home: a blue world, far behind us.", "Well done! The tutorial is over.",
                                    "Fresh air! Every bubble gives us more room."}));
    EXPECT_FALSE(m_Player->IsBlockedBy(StoryTellingManager::c_BlockOwner));
    RunFrames(30);  // the screen fades out
    EXPECT_FALSE(m_Dialog->IsVisible());
    EXPECT_EQ(m_Story->_currentNarrativeSprite.Get(), nullptr);  // released once the screen is gone
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

}  // namespace
