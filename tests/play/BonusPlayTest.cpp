// Bonuses on planet 1 through the real scene: a timed bonus over its duration and across
// restarts, a grind drop taken on the spot, and an asteroid tapped through the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/GrindCurrency.h"
#include "monetisation/Bonus/BonusCurrencyPack.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Bonus/RVBonus.h"
#include "platform/culture/DateTime.h"
#include "platform/culture/TimeSpan.h"
#include "support/game/GameSceneFixture.h"
#include "support/sdk/ScriptedAds.h"
#include "gameplay/missions/Level.h"
#include "ui/Views/FreeTrialView.h"
#include "ui/Views/ProgressionView.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class BonusPlayTest : public outpost::gametest::GameSceneTest {
protected:
    static constexpr Vector2 c_Ring{540.0f, 400.0f};

    void SetUp() override {
        GameSceneTest::SetUp();
        m_Ads.Install();
        m_Now = platform::DateTime(2026, 3, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc).Ticks();
        platform::DateTime::SetClock([this] { return m_Now; });
    }
    void TearDown() override {
        Nuvio::Sdk::Testing::ScriptedAds::Uninstall();
        GameSceneTest::TearDown();
    }
    void Play(const nlohmann::json& _Remote = nlohmann::json::object()) {
        nlohmann::json remote = _Remote;
        remote["ADAPTATIVE_MONET_ENABLED"] = false;
        remote["RESSOURCE_NEED_MULTIPLIER_ROUNDED"] = 1.0;
        m_Finger = PhoneTouches();
        RemoteReady(remote.dump());
        LoadGameScene();
        ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
        RunFrames(2);
        EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
        m_Player = SingletonMB<Player>::Instance();
        ASSERT_NE(m_Player, nullptr);
        for (int i = 0; i < 60 * 15 && m_Player->IsBlocked(); ++i) RunFrames(1);
        RunFrames(2);
        m_Stack = m_Player->m_Stack.Get();
        m_Bonuses = BonusManager::Instance();
        ASSERT_TRUE(m_Stack && m_Bonuses);
    }
    // The game closes (everything saved) and opens again, the wall clock moved on by _Away.
    void Restart(double _AwaySeconds, const nlohmann::json& _Remote = nlohmann::json::object()) {
        Save()->StoreCachedFiles();
        m_Now += platform::TimeSpan::FromSeconds(_AwaySeconds).Ticks();
        NewStore();
        Play(_Remote);
    }
    // Game time and wall time pass together.
    void Wait(double _Seconds) {
        const auto frames = static_cast<int32_t>(_Seconds * 60.0 + 0.5);
        for (int32_t i = 0; i < frames; ++i) {
            m_Now += platform::TimeSpan::FromSeconds(1.0 / 60.0).Ticks();
            RunFrames(1);
        }
    }
    Vector3 Position() const { return m_Player->GetTransform()->Position(); }
    static float Flat(Vector3 _From, Vector3 _To) { return Vector2(_To.x - _From.x, _To.z - _From.z).Magnitude(); }
    void WalkTowards(Vector3 _Point, float _Stop) {
        Vector3 delta = _Point - Position();
        m_Finger->TouchDown(c_Ring).DragTo(c_Ring + Vector2(delta.x, delta.z).Normalized() * 200.0f, 2);
        RunFrames(3);
        for (int32_t frame = 0; frame < 8 * 60 && Flat(Position(), _Point) > _Stop; ++frame) {
            m_Finger->Wait(1);
            RunFrames(1);
        }
        m_Finger->TouchUp();
        RunFrames(4);
    }
    bool BagIsGolden() const { return m_Stack->m_IsInfiniteStacking; }
    bool HudShows(const std::string& _Key) const { return ProgressionView::Instance()->m_Bonuses.count(_Key) == 1; }

    Nuvio::Sdk::Testing::ScriptedAds m_Ads;
    std::shared_ptr<engine::ScriptedInput> m_Finger;
    int64_t m_Now = 0;
    Player* m_Player = nullptr;
    PlayerStack* m_Stack = nullptr;
    BonusManager* m_Bonuses = nullptr;
};

// The golden bag of 120 s runs 60 s under a multiplier of 0.5, on the HUD and in the bag,
// and then ends.
TEST_F(BonusPlayTest, ATimedBonusRunsItsDurationWithItsMultiplierAndEnds) {
    Play({{"RV_BAGTIMED_MULTIPLIER", 0.5}});
    auto* bag = engine::Resources::Load<RVBonusData>("Bonuses/GoldenBag");
    ASSERT_NE(bag, nullptr);
    ASSERT_FLOAT_EQ(bag->GetDuration(), 60.0f);
    m_Bonuses->ActivateBonus(bag);
    EXPECT_TRUE(BagIsGolden());
    EXPECT_TRUE(HudShows("BagTimed"));
    EXPECT_FALSE(bag->CanAppear());  // no second golden bag drops meanwhile
    Wait(59.0);
    EXPECT_TRUE(m_Bonuses->IsTimedBonusRunning("BagTimed"));
    EXPECT_TRUE(ProgressionView::Instance()->IsBonusFlashing("BagTimed"));
    Wait(1.5);
    EXPECT_FALSE(m_Bonuses->IsTimedBonusRunning("BagTimed"));
    EXPECT_FALSE(BagIsGolden());
    EXPECT_FALSE(HudShows("BagTimed"));
    EXPECT_TRUE(bag->CanAppear());
}

// Across restarts the end holds on the wall clock: time away counts, a clock set back lends
// nothing, and a bonus that ended while the game was closed is over.
TEST_F(BonusPlayTest, ATimedBonusEndSurvivesARestartAndAClockSetBackNeverExtendsIt) {
    Play();
    auto* bag = engine::Resources::Load<RVBonusData>("Bonuses/GoldenBag");
    ASSERT_NE(bag, nullptr);
    m_Bonuses->ActivateBonus(bag);  // 120 s
    Wait(20.0);
    Restart(40.0);  // 60 s left
    EXPECT_TRUE(m_Bonuses->IsTimedBonusRunning("BagTimed"));
    EXPECT_TRUE(BagIsGolden());
    EXPECT_TRUE(HudShows("BagTimed"));
    Wait(58.0);
    EXPECT_TRUE(m_Bonuses->IsTimedBonusRunning("BagTimed"));
    Wait(3.0);
    EXPECT_FALSE(m_Bonuses->IsTimedBonusRunning("BagTimed"));
    EXPECT_FALSE(BagIsGolden());

    // The clock goes back an hour while the game is closed: 110 s left, not an hour more.
    m_Bonuses->ActivateBonus(bag);
    Wait(10.0);
    Restart(-3600.0);
    EXPECT_TRUE(m_Bonuses->IsTimedBonusRunning("BagTimed"));
    Wait(108.0);
    EXPECT_TRUE(m_Bonuses->IsTimedBonusRunning("BagTimed"));
    Wait(3.0);
    EXPECT_FALSE(m_Bonuses->IsTimedBonusRunning("BagTimed"));

    // Closed for two hours: over.
    m_Bonuses->ActivateBonus(bag);
    Wait(5.0);
    Restart(7200.0);
    EXPECT_FALSE(m_Bonuses->IsTimedBonusRunning("BagTimed"));
    EXPECT_FALSE(BagIsGolden());
    EXPECT_FALSE(HudShows("BagTimed"));
    Restart(0.0);  // and stays over
    EXPECT_FALSE(m_Bonuses->IsTimedBonusRunning("BagTimed"));
}

// Grinding with a bag past the threshold drops the bag-upgrade pickup beside the
// astronaut; standing on it shows its button, and a held ticket takes it.
TEST_F(BonusPlayTest, AGrindDropAppearsBesideTheAstronautAndIsTakenWithATicket) {
    Play({{"RV_PROBAPROC_BAGBONUS", 1.0}, {"RV_BAGTHRESHOLD_BAGBONUS", 0.0}, {"RV_PROBAPROC_GOLDENBONUS", 0.0}});
    m_Stack->GiveCurrency(Data("Wood"), 1);
    m_Stack->GiveCurrency(Data("RVTicket"), 1);
    GrindCurrency* tree = engine::GameObject::Find("ForestTreeEast")->GetComponent<GrindCurrency>();
    WalkTowards(tree->GetTriggerPosition(), 1.2f);
    ASSERT_TRUE(RunUntil([this] { return !m_Bonuses->m_Bonuses.empty(); }, 10.0));
    RVBonus* drop = dynamic_cast<RVBonus*>(m_Bonuses->m_Bonuses.front().Get());
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->GetData()->m_BonusKey, "BagUpgrade");
    EXPECT_TRUE(m_Bonuses->m_IsGlobalWaiting);  // no other drop for a while
    EXPECT_TRUE(drop->m_IsPassive);              // still flying in
    RunFrames(70);
    EXPECT_FALSE(drop->m_IsPassive);
    const Vector3 landed = drop->GetTransform()->Position();
    EXPECT_LT(Flat(landed, Position()), m_Player->m_BubbleRadiusRange.y);

    WalkTowards(landed, 0.4f);
    RunFrames(30);
    ASSERT_TRUE(drop->m_PlayerIsOnBonus);
    const int32_t taken = Save()->GetRVBagUpgradeTaken();
    const int32_t tickets = m_Stack->GetCurrencyCount(Data("RVTicket"));
    engine::Ref<RVBonus> ref(drop);
    std::string path = drop->GetGameObject()->Name() + "/RVButton/Button";
    for (engine::Transform* up = drop->GetTransform()->Parent(); up; up = up->Parent())
        path = up->GetGameObject()->Name() + "/" + path;
    ASSERT_TRUE(m_Finger->Tap(path));
    RunFrames(60);
    EXPECT_EQ(Save()->GetRVBagUpgradeTaken(), taken + 1);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("RVTicket")), tickets - 1);
    EXPECT_TRUE(m_Ads.Rewarded->m_Shows.empty());  // the ticket stands in for the video
    EXPECT_FALSE(ref);  // shrunk away
}

// The asteroid comes after its start delay, flies in front of the camera, and a tap on it
// (the camera ray on its collider) plays a video that pays its chest resource.
TEST_F(BonusPlayTest, AnAsteroidIsTappedThroughTheCameraRayAndPays) {
    m_Ads.Rewarded->SetAvailable(true);
    Play({{"RV_ASTEROIDS_STARTDELAY", 3.0}});
    m_Stack->SpendCurrency(Data("RVTicket"), m_Stack->GetCurrencyCount(Data("RVTicket")));  // the video, not a ticket
    BonusCurrencyPack* asteroid = nullptr;
    ASSERT_TRUE(RunUntil([&asteroid] {
        auto found = engine::Object::FindObjectsOfType<BonusCurrencyPack>(false);
        asteroid = found.empty() ? nullptr : found.front();
        return asteroid != nullptr;
    }, 6.0));
    CurrencyData* resource = asteroid->m_CurrencyType.Get();
    ASSERT_NE(resource, nullptr);
    EXPECT_TRUE(resource->m_HasChest);
    EXPECT_EQ(asteroid->m_RVName, "Asteroid_" + resource->m_SaveKey);
    EXPECT_EQ(asteroid->m_CurrencyAmount % 10, 0);
    RunFrames(30);
    const int32_t before = m_Stack->GetCurrencyCount(resource);
    const int32_t reward = asteroid->m_CurrencyAmount;
    engine::Camera* camera = MainCamera::Instance()->m_Camera.Get();
    const Vector3 screen = camera->WorldToScreenPoint(asteroid->m_TouchTrigger->GetTransform()->Position());
    engine::Ref<BonusCurrencyPack> ref(asteroid);
    m_Finger->TapAt({screen.x, screen.y});
    RunFrames(3);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(asteroid->m_IsPlaying);  // parked where it was hit
    ASSERT_EQ(m_Ads.Rewarded->m_Shows.size(), 1u);
    m_Ads.Rewarded->Complete();
    RunFrames(90);
    EXPECT_FALSE(ref);
    EXPECT_EQ(m_Stack->GetCurrencyCount(resource), before + reward);
}

// A capsule that finds no goal is not placed and waits its whole cooldown before trying
// again: it neither retries every frame nor holds the grind drops back.
TEST_F(BonusPlayTest, ACapsuleWithoutAGoalWaitsItsCooldownAndLeavesTheGrindDropsAlone) {
    Play({{"RV_SPACECAPSULE_CONFIG", R"({"enabled":true,"minimumPlayTime":5,"cooldown":1})"}});
    Level* level = SingletonMB<Level>::Instance();
    level->m_GoalStep = nullptr;  // nothing to offer
    m_Bonuses->m_IsGlobalWaiting = false;
    Wait(6.0);
    EXPECT_FALSE(m_Bonuses->m_spaceCapsule);
    EXPECT_FALSE(m_Bonuses->m_IsGlobalWaiting);
    EXPECT_FALSE(m_Bonuses->m_firstSpaceCapsule);
    Wait(30.0);
    EXPECT_FALSE(m_Bonuses->m_IsGlobalWaiting);
    EXPECT_GT(m_Bonuses->m_timeSinceLastSpaceCapsule, 29.0f);
    EXPECT_LT(m_Bonuses->m_timeSinceLastSpaceCapsule, 60.0f);  // counting towards the next try
    EXPECT_TRUE(m_Bonuses->m_Bonuses.empty());
}

// The offer pop-up holds the astronaut once however often it is shown, and its hide (or a
// stray one) releases only its own hold: a dialog's hold stays.
TEST_F(BonusPlayTest, TheOfferPopUpTakesOneHoldAndAStrayHideLeavesOtherHoldsAlone) {
    Play();
    FreeTrialView* view = FreeTrialView::Instance();
    ASSERT_NE(view, nullptr);
    auto* board = engine::Resources::Load<RVBonusData>("Bonuses/Hoverboard");
    int claims = 0;
    view->SetData(false, board, [&claims] { ++claims; }, nullptr);
    m_Player->SetBlocked(true, false, "Dialog");
    view->Show();
    view->Show();
    EXPECT_EQ(std::count(m_Player->BlockOwners().begin(), m_Player->BlockOwners().end(), FreeTrialView::c_BlockOwner), 1);
    view->Hide();
    EXPECT_TRUE(m_Player->IsBlockedBy("Dialog"));
    EXPECT_FALSE(m_Player->IsBlockedBy(FreeTrialView::c_BlockOwner));
    view->Hide();  // stray
    EXPECT_TRUE(m_Player->IsBlocked());
    m_Player->SetBlocked(false, false, "Dialog");
    EXPECT_FALSE(m_Player->IsBlocked());
    // Closing without a claim runs no claim and frees the astronaut.
    view->Show();
    EXPECT_TRUE(m_Player->IsBlocked());
    view->OnCloseButton();
    EXPECT_EQ(claims, 0);
    EXPECT_FALSE(m_Player->IsBlocked());
}

// "{0}" takes the value, else the duration in minutes rounded half to even.
TEST(FreeTrialViewDescription, TakesTheValueOrTheMinutesRoundedHalfToEven) {
    RVBonusData data;
    for (auto [seconds, expected] : {std::pair{90.0f, "2"}, {150.0f, "2"}, {210.0f, "4"}}) {
        data.m_TimedDuration = seconds;
        EXPECT_EQ(FreeTrialView::Description("{0} min", data), std::string(expected) + " min") << seconds;
    }
    data.m_HasDescValue = true;
    data.m_DescValue = 3;
    EXPECT_EQ(FreeTrialView::Description("+{0}", data), "+3");
}

}  // namespace
