/*
 * Checks what the HUD and the widgets around it show when the player's stack changes, when HUD
 * methods are called directly and when buttons are tapped by their scene path. The fixture brings
 * the scene to the GAME phase and waits out the fade-in before it looks up the objects that the
 * tests share. Texts, active flags and bonus fills are read right after the call that changes
 * them, while fades, pulses, zooms and flying rewards are given a number of frames first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Resources.h"
#include "engine/UI/Text.h"
#include "engine/rendering/Screen.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/PlayerUI.h"
#include "monetisation/Bonus/BonusData.h"
#include "support/game/GameSceneFixture.h"
#include "ui/BonusFeedbacksView.h"
#include "ui/BonusLine.h"
#include "ui/CurrencyLine.h"
#include "ui/Views/DeskView.h"
#include "ui/Views/ProgressionView.h"
#include "ui/Views/SettingsView.h"

using engine::Vector3;

namespace {

// The HUD of the game's own scene, on planet 1, driven by taps and by what the stack pushes.
class HudSceneTest : public outpost::gametest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        m_Finger = PhoneTouches();
        RemoteReady();
        LoadGameScene();
        ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
        RunFrames(30);  // the HUD has faded in
        m_Hud = SingletonMB<ProgressionView>::Instance();
        // The player and stack pointers are inherited from the base fixture and filled here by
        // hand, since this set-up does not go through StartPlanet.
        m_Player = SingletonMB<Player>::Instance();
        m_Stack = m_Player->m_Stack.Get();
        m_Wood = engine::Resources::Load<CurrencyData>("Currencies/Wood");
    }
    std::string Text(const engine::Ref<engine::UI::Text>& _Text) const { return _Text ? _Text->GetText() : "<none>"; }
    CurrencyLine* Line(const std::string& _Name) {
        // Uses find because operator[] would add an empty entry to the HUD's own map for an
        // unknown name.
        auto it = m_Hud->m_Currencies.find(_Name);
        return it == m_Hud->m_Currencies.end() ? nullptr : it->second.m_Line.Get();
    }
    // A failed ASSERT leaves only this helper, not the calling test: the four frames are skipped
    // and the test body goes on.
    void Tap(const std::string& _Path) {
        ASSERT_TRUE(m_Finger->Tap(_Path)) << _Path;
        RunFrames(4);
    }

    std::shared_ptr<engine::ScriptedInput> m_Finger;
    ProgressionView* m_Hud = nullptr;
    CurrencyData* m_Wood = nullptr;
};

TEST_F(HudSceneTest, ResourceLinesShowOnlyPositiveAmountsInTheAbbreviatedFormat) {
    CurrencyLine* wood = Line("Wood");
    ASSERT_NE(wood, nullptr);
    EXPECT_FALSE(wood->GetGameObject()->ActiveSelf());  // none carried yet
    // No frame runs before the checks, so the stack must push the new amount to the line within
    // this call.
    m_Stack->GiveCurrency(m_Wood, 1500);
    EXPECT_TRUE(wood->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Text(wood->m_CountText), "1.5K");
    // Goes straight to the HUD, past the stack, which still holds 1500. Negative and zero amounts
    // both have to keep the line hidden.
    m_Hud->SetCurrency("Wood", -3);
    EXPECT_FALSE(wood->GetGameObject()->ActiveSelf());
    m_Hud->SetCurrency("Wood", 0);
    EXPECT_FALSE(wood->GetGameObject()->ActiveSelf());
    // Money and tickets from the save's defaults.
    EXPECT_EQ(Text(m_Hud->m_MoneyLine->m_CountText), "50");
    EXPECT_EQ(Text(m_Hud->m_RVTicketsLine->m_CountText), "2");
}

TEST_F(HudSceneTest, TheBagCountersFollowTheStackAndAFullBagRaisesTheAlerts) {
    // Made-up numbers that only test the format. The next change of the stack replaces them with
    // the real 7/20.
    m_Hud->SetBagCounter(1500, 2000);
    EXPECT_EQ(Text(m_Hud->m_BagCounter), "1.5K/2K");
    m_Stack->GiveCurrency(m_Wood, 7);
    EXPECT_EQ(Text(m_Hud->m_BagCounter), "7/20");
    PlayerUI* overhead = m_Player->m_PlayerUI.Get();
    EXPECT_EQ(Text(overhead->m_BagCounterText), "7/20");
    EXPECT_FALSE(m_Hud->m_BagFullAlertGo->ActiveSelf());
    // 7 + 13 reaches the capacity of 20 exactly, so the alerts have to come at the limit and not
    // one unit beyond it.
    m_Stack->GiveCurrency(m_Wood, 13);
    EXPECT_TRUE(m_Hud->m_BagFullAlertGo->ActiveSelf());
    EXPECT_TRUE(overhead->m_BagFullAlertGo->ActiveSelf());
    // With the new bag layout the old pulse does nothing.
    m_Hud->PlayBagFullEffect();
    EXPECT_FALSE(m_Hud->IsBagFullPulsing());
    // Infinite stacking: the count alone overhead, no alert.
    m_Stack->SetInfiniteStacking(true, false);
    EXPECT_EQ(Text(overhead->m_BagCounterText), "20");
    EXPECT_FALSE(m_Hud->m_BagFullAlertGo->ActiveSelf());
    EXPECT_FALSE(overhead->m_BagFullAlertGo->ActiveSelf());
}

TEST_F(HudSceneTest, TheOverheadBagStaysWhileFullAndFadesAfterItsDelayOtherwise) {
    PlayerUI* overhead = m_Player->m_PlayerUI.Get();
    m_Stack->GiveCurrency(m_Wood, 3);
    // Half a second or so after the gain the bag is still fully visible, so the later zero is a
    // real fade and not a bag that was never shown.
    RunFrames(30);
    EXPECT_FLOAT_EQ(overhead->m_BagCanvasGroup->Alpha(), 1.0f);
    RunFrames(150);  // past the 2 s delay and the fade
    EXPECT_FLOAT_EQ(overhead->m_BagCanvasGroup->Alpha(), 0.0f);

    // 3 + 17 fills the bag to 20.
    m_Stack->GiveCurrency(m_Wood, 17);
    RunFrames(300);
    EXPECT_FLOAT_EQ(overhead->m_BagCanvasGroup->Alpha(), 1.0f);  // a full bag stays
    // With 15 of 20 left the bag is no longer full, and the usual delay and fade apply again.
    m_Stack->SpendCurrency(m_Wood, 5);
    RunFrames(150);
    EXPECT_FLOAT_EQ(overhead->m_BagCanvasGroup->Alpha(), 0.0f);
}

TEST_F(HudSceneTest, ABonusLineFillsFlashesAndGoesWhenUnregistered) {
    // Announces the error that the end of this test provokes on purpose with a key that was never
    // registered.
    ExpectLog(engine::LogType::Error, "[ProgressionView] SetBonusFill - Can't find the key GrindTimed");
    // The test owns the bonus and hands the HUD a raw pointer, so it has to stay alive until
    // UnregisterBonus has returned.
    auto bonus = std::make_unique<RVBonusData>();
    bonus->m_BonusKey = "BagTimed";
    bonus->m_TimedIconLocalPos = {12.0f, 4.0f};
    m_Hud->RegisterBonus(bonus.get());
    // Has to come before the operator[] below, which would itself create the entry if it were
    // missing.
    ASSERT_EQ(m_Hud->m_Bonuses.count("BagTimed"), 1u);
    BonusLine* line = m_Hud->m_Bonuses["BagTimed"].m_Line.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->m_Fill->FillAmount(), 0.0f);
    m_Hud->SetBonusFill(bonus.get(), 0.25f);
    EXPECT_FLOAT_EQ(line->m_Fill->FillAmount(), 0.25f);
    m_Hud->SetBonusFlashing(bonus.get());
    EXPECT_TRUE(m_Hud->IsBonusFlashing("BagTimed"));
    RunFrames(120);
    EXPECT_TRUE(m_Hud->IsBonusFlashing("BagTimed"));  // endless until unregistered
    // Taken while the line is alive. The reference turns false once its object is destroyed, which
    // the raw pointer could not show.
    engine::Ref<BonusLine> ref = line;
    m_Hud->UnregisterBonus(bonus.get());
    EXPECT_FALSE(ref);
    EXPECT_FALSE(m_Hud->IsBonusFlashing("BagTimed"));

    auto unknown = std::make_unique<RVBonusData>();
    unknown->m_BonusKey = "GrindTimed";
    m_Hud->SetBonusFill(unknown.get(), 0.5f);
    EXPECT_EQ(m_Log.Count("[ProgressionView] SetBonusFill - Can't find the key GrindTimed"), 1u);
}

TEST_F(HudSceneTest, AStorytellingSellArrowSurvivesAPlainHide) {
    engine::GameObject* arrow = m_Hud->m_RightTutoSell.Get();
    m_Hud->EnableSellTuto(true, true);
    EXPECT_TRUE(arrow->ActiveSelf());
    // The second argument decides whether a hide counts for an arrow shown with storytelling:
    // (false, false) leaves it up, and only (false, true) takes it down.
    m_Hud->EnableSellTuto(false, false);
    EXPECT_TRUE(arrow->ActiveSelf());
    m_Hud->EnableSellTuto(false, true);
    EXPECT_FALSE(arrow->ActiveSelf());
}

TEST_F(HudSceneTest, TheWorkerCounterPrintsPlainCountsAndPulsesOnlyWhileShown) {
    m_Hud->EnableWorkerCounter(true);
    m_Hud->SetWorkerCount(1500, 2000);
    // Not abbreviated, unlike the bag counter, which prints the same pair as "1.5K/2K".
    EXPECT_EQ(Text(m_Hud->m_WorkerCountText), "1500/2000");
    m_Hud->PlayWorkerPulse(engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(m_Hud->IsWorkerPulsing());
    // Forty frames outlast the pulse, after which the text must be back in its base colour and not
    // keep the green.
    RunFrames(40);
    EXPECT_FALSE(m_Hud->IsWorkerPulsing());
    EXPECT_EQ(m_Hud->m_WorkerCountText->GetColor(), m_Hud->m_BaseColor);
    m_Hud->Hide();
    // Lets the HUD finish hiding. A pulse asked for after that must not start at all.
    RunFrames(30);
    m_Hud->PlayWorkerPulse(engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(m_Hud->IsWorkerPulsing());
}

TEST_F(HudSceneTest, TheZoomButtonTogglesTheCameraAndSwapsItsIcon) {
    MainCamera* camera = SingletonMB<MainCamera>::Instance();
    Tap("Screens/ProgressionView/ZoomButton");
    // The first tap turns the status to false, which goes with the plus icon, the visible mini-map
    // button and a factor of 3. The second tap must bring back true, the minus icon and no
    // mini-map button.
    EXPECT_FALSE(camera->GetZoomStatus());
    EXPECT_EQ(m_Hud->m_ZoomButtonImage->GetSprite(), m_Hud->m_ZoomPlusIcon.Get());
    EXPECT_FALSE(m_Hud->IsInteractable());  // until the zoom ends
    EXPECT_TRUE(m_Hud->m_MiniMapButton->ActiveSelf());
    // Long enough for the zoom to end, when the HUD takes taps again; the second tap depends on
    // that.
    RunFrames(70);
    EXPECT_TRUE(m_Hud->IsInteractable());
    EXPECT_FLOAT_EQ(camera->GetZoomFactor(), 3.0f);
    PlayerUI* overhead = m_Player->m_PlayerUI.Get();
    // Compared with the base scale and not a fixed number: a base of 0.01 would have to read 0.03.
    EXPECT_NEAR(overhead->GetTransform()->LocalScale().x, overhead->m_BaseScale.x * 3.0f, 1e-4f);  // widgets grow with it
    Tap("Screens/ProgressionView/ZoomButton");
    RunFrames(70);
    EXPECT_TRUE(camera->GetZoomStatus());
    EXPECT_EQ(m_Hud->m_ZoomButtonImage->GetSprite(), m_Hud->m_ZoomMinusIcon.Get());
    EXPECT_FALSE(m_Hud->m_MiniMapButton->ActiveSelf());
}

TEST_F(HudSceneTest, TheBagAndSettingsButtonsOpenWhatTheySay) {
    Tap("Screens/ProgressionView/NewBag");
    EXPECT_TRUE(m_Player->m_IsOnDesk);  // the sale opens in place
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
    // The desk covers the HUD until it is closed.
    EXPECT_TRUE(SingletonMB<DeskView>::Instance()->IsVisible());
    // Gives the desk time to open before its close button is tapped, and the same wait after the
    // tap lets it go before the HUD is used again.
    RunFrames(20);
    Tap("Screens/DeskView/ShopPanel/CloseButton");
    RunFrames(20);
    EXPECT_FALSE(m_Player->m_IsOnDesk);
    Tap("Screens/ProgressionView/SettingButton");
    EXPECT_TRUE(SingletonMB<SettingsView>::Instance()->IsVisible());
}

TEST_F(HudSceneTest, AGainedRewardFliesToTheCornerAndGoes) {
    BonusFeedbacksView* feedbacks = SingletonMB<BonusFeedbacksView>::Instance();
    ASSERT_NE(feedbacks, nullptr);
    // The five units are in the stack before any frame runs, so the flying icon is only display.
    // The whole reward makes one icon, not one per unit.
    m_Player->GiveCurrency(m_Wood, 5, true, true, m_Player->GetTransform()->Position());
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Wood), 5);
    EXPECT_EQ(feedbacks->FlyingCount(), 1);
    RunFrames(60);
    EXPECT_EQ(feedbacks->FlyingCount(), 0);
}

}  // namespace
