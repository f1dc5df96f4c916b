#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Resources.h"
#include "engine/UI/Text.h"
#include "engine/rendering/Screen.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/PlayerUI.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Circle.h"
#include "support/game/GameSceneFixture.h"
#include "ui/CurrencyLine.h"
#include "ui/Views/ProgressionView.h"
#include "ui/World/TextEffect.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Planet 1 of the game's own content, played with the scripted finger on the HUD's joystick.
// The screen is the HUD's reference size, so the joystick's ring rests at (540, 400).
class AstronautPlayTest : public outpost::gametest::GameSceneTest {
protected:
    static constexpr Vector2 c_Ring{540.0f, 400.0f};

    void SetUp() override {
        GameSceneTest::SetUp();
        m_Finger = PhoneTouches();
        RemoteReady();
        StartPlanet();
    }
    void StartPlanet() {
        LoadGameScene();
        ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
        RunFrames(2);
        m_Player = SingletonMB<Player>::Instance();
        ASSERT_NE(m_Player, nullptr);
        m_Stack = m_Player->m_Stack.Get();
        m_Hud = SingletonMB<ProgressionView>::Instance();
        m_Wood = engine::Resources::Load<CurrencyData>("Currencies/Wood");
    }
    Vector3 Position() const { return m_Player->GetTransform()->Position(); }
    // Presses the joystick and holds it fully towards `_Direction` (screen axes) for `_Seconds`.
    void Walk(Vector2 _Direction, double _Seconds, bool _Release = true) {
        m_Finger->TouchDown(c_Ring).DragTo(c_Ring + _Direction * 200.0f, 2);
        RunFrames(3);
        int32_t frames = static_cast<int32_t>(_Seconds * 60.0);
        m_Finger->Wait(frames);
        RunFrames(frames);
        if (_Release) {
            m_Finger->TouchUp();
            RunFrames(2);
        }
    }
    std::string LineText(const std::string& _Name) {
        auto it = m_Hud->m_Currencies.find(_Name);
        if (it == m_Hud->m_Currencies.end() || !it->second.m_Line) return "<none>";
        engine::UI::Text* text = it->second.m_Line->m_CountText.Get();
        return text ? text->GetText() : "<no text>";
    }

    std::shared_ptr<engine::ScriptedInput> m_Finger;
    ProgressionView* m_Hud = nullptr;
    CurrencyData* m_Wood = nullptr;
};

TEST_F(AstronautPlayTest, TheLevelStartsTheAstronautOnItsSpotWithItsStatsAndTheHud) {
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    EXPECT_TRUE(m_Player->m_IsPlaying);
    EXPECT_FLOAT_EQ(m_Player->m_Speed, 4.0f);
    EXPECT_FLOAT_EQ(m_Player->m_LifeBase, 100.0f);
    EXPECT_EQ(m_Stack->m_MaxCapacity, 20);
    EXPECT_TRUE(m_Player->m_IsInBubble);
    ASSERT_NE(m_Hud, nullptr);
    EXPECT_TRUE(m_Hud->IsVisible());
    EXPECT_EQ(m_Hud->m_Currencies.size(), 3u);  // wood, stone and food lines
}

TEST_F(AstronautPlayTest, FloatingTextsRiseOverTheAstronautAndGo) {
    m_Player->PlayGoalNotReachedFX("Repair the bridge first");
    TextEffect* text = m_Player->GetComponentInChildren<TextEffect>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_Text->GetText(), "Repair the bridge first");
    engine::Ref<TextEffect> ref = text;
    RunFrames(70);
    EXPECT_FALSE(ref);
}

TEST_F(AstronautPlayTest, ADragWalksTheAstronautAtItsSpeedAndItStopsAtTheMeshEdge) {
    Walk({-1.0f, 0.0f}, 1.0, false);
    EXPECT_EQ(m_Player->GetState(), Player::State::RUN);
    EXPECT_NEAR(Position().x, -4.0f, 0.3f);  // 4 units per second
    EXPECT_NEAR(Position().z, 0.0f, 1e-3f);
    m_Finger->Wait(300);
    RunFrames(300);
    EXPECT_NEAR(Position().x, -15.0f, 0.05f);  // the walkable area ends there
    m_Finger->TouchUp();
    RunFrames(2);
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
}

TEST_F(AstronautPlayTest, ATinyDeflectionDoesNotStartRunningAndTheSpeedFactorFollowsTheDeflection) {
    // One pixel of a 120-pixel ring: a deflection below 0.01.
    m_Finger->TouchDown(c_Ring).DragTo(c_Ring + Vector2(1.0f, 0.0f), 2);
    RunFrames(10);
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
    EXPECT_LT(Position().x, 0.01f);  // the step still slides by the deflection, without running
    // Half the ring: running at the speed factor between the minimum and 1.
    m_Finger->DragTo(c_Ring + Vector2(60.0f, 0.0f), 2);
    RunFrames(10);
    EXPECT_EQ(m_Player->GetState(), Player::State::RUN);
    EXPECT_NEAR(m_Player->m_Animator->GetFloat("SpeedFactor"), 0.4f + 0.5f * 0.6f, 1e-3f);
    m_Finger->TouchUp();
    RunFrames(2);
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
}

TEST_F(AstronautPlayTest, OutsideTheBubblesLifeDrainsDeathRespawnsAtTheBubbleAndLifeComesBack) {
    int32_t died = 0;
    engine::Subscription listen = m_Player->onPlayerDied.Subscribe([&died] { ++died; });
    Walk({-1.0f, 0.0f}, 4.0);  // to the edge at x = -15, out of the start bubble
    EXPECT_FALSE(m_Player->m_IsInBubble);
    float before = m_Player->m_Life;
    RunFrames(60);
    EXPECT_NEAR(before - m_Player->m_Life, 8.0f, 0.5f);  // 8 per second
    EXPECT_LT(m_Player->m_BubbleRadius, 3.5f);

    RunFrames(60 * 12);
    EXPECT_EQ(m_Player->GetState(), Player::State::DIE);
    RunFrames(60 * 3 + 5);
    EXPECT_EQ(died, 1);
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);  // the start bubble, one unit back
    EXPECT_NEAR(Position().z, -1.0f, 1e-3f);
    EXPECT_TRUE(m_Player->m_IsInBubble);
    EXPECT_FLOAT_EQ(m_Player->m_Life, 100.0f);
}

TEST_F(AstronautPlayTest, WalkingBackIntoTheBubbleRestoresLife) {
    Walk({-1.0f, 0.0f}, 5.0);  // out at the edge
    ASSERT_FALSE(m_Player->m_IsInBubble);
    EXPECT_LT(m_Player->m_Life, 95.0f);
    EXPECT_TRUE(m_Player->m_PlayerUI->m_IsLifeVisible);  // the life bar shows outside
    Walk({1.0f, 0.0f}, 2.5);  // back in
    EXPECT_TRUE(m_Player->m_IsInBubble);
    RunFrames(60);
    EXPECT_FLOAT_EQ(m_Player->m_Life, 100.0f);
    EXPECT_FLOAT_EQ(m_Player->m_BubbleRadius, 3.5f);
}

TEST_F(AstronautPlayTest, StandingOnTheNeedSpotPaysItInTicksAndTheHudFollows) {
    m_Stack->GiveCurrency(m_Wood, 15);
    EXPECT_EQ(LineText("Wood"), "15");
    auto* spot = engine::GameObject::Find("NeedSpot")->GetComponent<NeedCurrency>();
    auto* bubble = engine::GameObject::Find("Bubble_North")->GetComponent<BubbleSpot>();
    ASSERT_NE(spot, nullptr);
    int32_t needed = spot->GetCurrencyNeededAmount(m_Wood);
    ASSERT_GT(needed, 0);
    ASSERT_LE(needed, 15);

    Walk({0.0f, 1.0f}, 7.0 / 4.0);  // up to the spot at z = 7
    EXPECT_NEAR(Position().z, 7.0f, 0.5f);
    std::vector<std::string> seen;
    for (int i = 0; i < 120 && !bubble->IsInflated(); ++i) {
        RunFrames(1);
        if (seen.empty() || seen.back() != LineText("Wood")) seen.push_back(LineText("Wood"));
    }
    EXPECT_TRUE(bubble->IsInflated());
    EXPECT_TRUE(spot->IsValidated());
    EXPECT_GE(seen.size(), 3u);  // the line counted down over several ticks
    // What was carried (15 and any loose wood picked up on the way) less what the spot took.
    int32_t picked = 0;
    for (int i = 1; i <= 12; ++i)
        if (!engine::GameObject::Find("Wood_" + std::to_string(i))) ++picked;
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Wood), 15 + picked - needed);
    EXPECT_EQ(Save()->GetCurrency("Wood", false, false), 15 + picked - needed);
    RunFrames(240);  // the growth: a second's wait, then two seconds
    ASSERT_NE(bubble->GetCircle(), nullptr);
    EXPECT_FLOAT_EQ(bubble->GetCircle()->m_Radius, 7.0f);
}

TEST_F(AstronautPlayTest, AFullBagRefusesLooseItemsWithTheBagFullText) {
    m_Stack->GiveCurrency(m_Wood, 20);
    EXPECT_TRUE(m_Stack->IsMaxCapacity());
    engine::GameObject* alert = m_Hud->m_BagFullAlertGo.Get();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->ActiveSelf());
    EXPECT_TRUE(m_Player->m_PlayerUI->m_BagFullAlertGo->ActiveSelf());
    // Up through the loose wood at (0, 3.5).
    m_Finger->TouchDown(c_Ring).DragTo(c_Ring + Vector2(0.0f, 200.0f), 2);
    bool shown = false;
    for (int i = 0; i < 90 && !shown; ++i) {
        RunFrames(1);
        shown = m_Stack->GetComponentInChildren<TextEffect>() != nullptr;
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Wood), 20);
    EXPECT_NE(engine::GameObject::Find("Wood_4"), nullptr);  // left on the ground
}

TEST_F(AstronautPlayTest, TheStackSurvivesAReloadFromDisk) {
    m_Finger->TouchDown(c_Ring).DragTo(c_Ring + Vector2(0.0f, 200.0f), 2);
    RunFrames(60);  // over the loose wood at (0, 3.5)
    m_Finger->TouchUp();
    RunFrames(2);
    int32_t carried = m_Stack->GetCurrencyCount(m_Wood);
    EXPECT_GE(carried, 1);
    m_Stack->GiveCurrency(m_Wood, 3);
    Save()->OnApplicationPause(true);  // writes the files

    NewStore();  // a new process: nothing cached
    StartPlanet();
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Wood), carried + 3);
    EXPECT_EQ(LineText("Wood"), std::to_string(carried + 3));
}

}  // namespace
