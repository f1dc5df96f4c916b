/*
 * Drives the advert manager through its interstitial cooldown states, rewarded videos, banner and
 * no-ads rules, with scripted adverts in place of real ones. The fixture prepares remote settings,
 * a save manager and a HUD; a test then adjusts settings or tunables, creates the manager, enters
 * the game phase and advances time in frames. Results are read from the manager's state, the HUD,
 * the saved counters and the calls the scripted adverts recorded. The order matters: the settings
 * for the first countdown and the tunables have to be in place before the manager is created.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/Data/RemoteConfigData.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/game/GameTestFixture.h"
#include "sdk/foundation/Ads/AdUnitInfo.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "support/sdk/ScriptedAds.h"
#include "ui/Views/ProgressionView.h"

using Data::RemoteConfigData;
using RavuvEvora::Tarsk::RemoteLayerDriver;
using State = AdManager::InterCooldownState;
using Nuvio::Sdk::Testing::ScriptedAds;
using Nuvio::Sdk::Testing::ScriptedShow;

namespace {

// Something in the scene that asks for a rewarded video and is destroyed by a reload.
class RewardTaker : public engine::Behaviour {
public:
    void Granted() { ++m_Granted; }
    void Failed() { ++m_Failed; }
    // Static, so the counts can still be read after a scene unload has destroyed the object that
    // was to receive the callback. SetUp sets them back to zero for each test.
    static inline int m_Granted = 0;
    static inline int m_Failed = 0;
};

// Owns the remote settings and the scripted adverts. The save manager, HUD and manager pointers
// refer to engine objects it does not own, and the first two dangle once a test unloads the scene.
class AdManagerTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RewardTaker::m_Granted = RewardTaker::m_Failed = 0;
        RemoteConfigData::SetInsideEditor(true);
        m_Remote = std::make_unique<RemoteConfigData>();
        // The first-entry table starts at 300 s, the regular one at 120 s and the after-reward one
        // at 300 s. The expected countdown values in the tests derive from these.
        m_Remote->interstitialFirstCooldownConfig = R"({"cooldownPerDay":[300,120,120,120]})";
        m_Remote->interstitialRegularCooldownConfig = R"({"cooldownPerDay":[120,120,120,120]})";
        m_Remote->interstitialAfterRvCooldownConfig = R"({"cooldownPerDay":[300,300,300,300]})";
        m_Remote->interstitialTriggersConfig = R"({"missionCompleted":true})";
        m_Remote->Init();
        m_Save = CreateSaveManager();
        m_Save->FirstLaunchDateTime();  // the first launch is the fixture's "now"
        m_Hud = engine::GameObject::Create("ProgressionView")->AddComponent<ProgressionView>();
    }
    void TearDown() override {
        // Takes the scripted adverts out and clears the settings instance before the base fixture
        // shuts down, undoing SetUp so that the next test starts fresh.
        ScriptedAds::Uninstall();
        RemoteConfigData::ResetInstance();
        RemoteConfigData::SetInsideEditor(false);
        GameTest::TearDown();
    }

    void Tunables(nlohmann::json _Values) { RemoteLayerDriver::CompleteFirstUpdate(std::move(_Values)); }
    AdManager* CreateAdManager() {
        // Supplies an empty set of tunables only if the test gave none, so a test that needs its
        // own has to call Tunables first.
        if (!RavuvEvora::Tarsk::Config::Initialized()) Tunables(nlohmann::json::object());
        // The scripted adverts go in before the manager exists, so it connects to them when it
        // starts.
        m_Ads.Install();
        m_Manager = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
        Rt().Step(0.02);  // Start
        return m_Manager;
    }
    // Can be called repeatedly; each call counts as another entry into the game and restarts the
    // countdown with the table that applies then.
    void EnterGame() { FSMManager::onGamePhaseChanged.Invoke(GamePhase::LOADING, GamePhase::GAME); }
    // Real seconds on frames of 0.1 s.
    void Run(double _Seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not
        // lose one: 2.9 s gives 29 frames and 0.2 s gives 2.
        for (int i = 0, n = static_cast<int>(_Seconds * 10 + 0.5); i < n; ++i) Rt().Step(0.1);
    }
    // The placement names passed to the interstitial, in the order they were shown.
    std::vector<std::string>& InterstitialShows() { return m_Ads.Interstitial->m_Shows; }

    ScriptedAds m_Ads;
    std::unique_ptr<RemoteConfigData> m_Remote;
    SaveManager* m_Save = nullptr;
    ProgressionView* m_Hud = nullptr;
    AdManager* m_Manager = nullptr;
};

}  // namespace

TEST_F(AdManagerTest, FirstEntryOfEachDayUsesTheFirstTableAndLaterEntriesTheRegularOne) {
    AdManager* ads = CreateAdManager();
    EnterGame();
    EXPECT_EQ(ads->CooldownState(), State::Regular);
    // The first second is taken off at once on entering, so a 300 s table reads 299 before any
    // frame has run.
    EXPECT_FLOAT_EQ(ads->CurrentInterCooldown(), 299);  // counting down from 300
    EXPECT_EQ(m_Save->LastDayFirstInterCooldownUsed(), 0);

    EnterGame();  // the same day
    // The first table is used up for day 0, so the regular 120 s applies and again reads one
    // second less.
    EXPECT_FLOAT_EQ(ads->CurrentInterCooldown(), 119);

    SetWallClock(platform::DateTime(2024, 3, 16, 15, 0, 0, 0, platform::DateTimeKind::Utc));
    EnterGame();  // day 1: its first entry takes the first table's second value
    EXPECT_EQ(ads->DaysSinceFirstLaunch(), 1);
    EXPECT_FLOAT_EQ(ads->CurrentInterCooldown(), 119);
    // Both tables hold 120 for day 1, so the countdown value alone would fit either; the recorded
    // day shows that the first table was used.
    EXPECT_EQ(m_Save->LastDayFirstInterCooldownUsed(), 1);
    EXPECT_TRUE(ads->IsCountdownRunning());
}

TEST_F(AdManagerTest, CooldownForTheDayOfATable) {
    AdManager* ads = CreateAdManager();
    struct Case {
        const char* table;
        int days;
        float expected;
    };
    // The day number is an index into the table: day 3 of [300,120,90,45] gives 45, and day 7 is
    // held at that same last entry. A missing or empty table falls back to 60 s.
    const Case cases[] = {
        {R"({"cooldownPerDay":[300,120,90,45]})", 0, 300},
        {R"({"cooldownPerDay":[300,120,90,45]})", 3, 45},
        {R"({"cooldownPerDay":[300,120,90,45]})", 7, 45},  // past the end: the last entry
        {R"({"cooldownPerDay":[]})", 2, 60},                // empty: 60 s
        {"", 0, 60},                                         // no payload
    };
    for (const auto& c : cases) {
        SetWallClock(platform::DateTime(2024, 3, 15, 14, 5, 9, 0, platform::DateTimeKind::Utc).AddDays(c.days));
        m_Remote->interstitialRegularCooldownConfig = c.table;
        // The clock and the table text are both changed before entering again, so the manager
        // works from the current case.
        EnterGame();
        EXPECT_FLOAT_EQ(ads->CooldownForDay(ads->IS_RegularCooldown()), c.expected) << c.table << " day " << c.days;
    }
}

TEST_F(AdManagerTest, SafeguardZeroLeadsStraightToOneFiveSecondAlertAndTheInterstitial) {
    m_Remote->interstitialFirstCooldownConfig = R"({"cooldownPerDay":[3]})";
    AdManager* ads = CreateAdManager();
    EnterGame();
    // Thirty frames use up the 3 s cooldown. With no safeguard time the alert follows directly,
    // under the default placement because no trigger started it.
    Run(3.0);
    EXPECT_EQ(ads->CooldownState(), State::Alert);
    EXPECT_EQ(ads->InterPlacementId(), "Default");
    EXPECT_TRUE(ads->IsCountdownRunning());
    EXPECT_TRUE(m_Hud->IsAdAlertEnabled());

    std::vector<std::string> texts;
    // Fifty frames cover the 5 s alert, and the limit makes a missing interstitial fail the test
    // instead of looping forever. A text is recorded only when it changes, so the many frames
    // showing "5" leave one entry.
    for (int i = 0; i < 50 && InterstitialShows().empty(); ++i) {
        Rt().Step(0.1);
        if (texts.empty() || texts.back() != m_Hud->AdAlertTime()) texts.push_back(m_Hud->AdAlertTime());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    ASSERT_EQ(InterstitialShows(), (std::vector<std::string>{"Default"}));
    EXPECT_FALSE(m_Hud->IsAdAlertEnabled());
    EXPECT_EQ(m_Save->GetFSDisplayedCount(), 1);
    // The next cooldown must not run while the advert is on screen; it starts only once the advert
    // reports completion.
    EXPECT_FALSE(ads->IsCountdownRunning());  // waits for the outcome

    m_Ads.Interstitial->Complete();
    EXPECT_EQ(ads->CooldownState(), State::Regular);
    // The first table was spent on entering, so the cooldown after the interstitial comes from the
    // regular one: 120 less the second taken at once.
    EXPECT_FLOAT_EQ(ads->CurrentInterCooldown(), 119);
}

TEST_F(AdManagerTest, ARewardDuringTheZeroSafeguardAlertStopsTheAlertCountdown) {
    // A 2 s cooldown brings the alert up quickly; the reward then arrives while the alert's own
    // countdown is still running.
    m_Remote->interstitialFirstCooldownConfig = R"({"cooldownPerDay":[2]})";
    AdManager* ads = CreateAdManager();
    EnterGame();
    Run(2.0);
    ASSERT_EQ(ads->CooldownState(), State::Alert);

    ads->ShowRV("Desk", RVCallback(), RVCallback());
    m_Ads.Rewarded->Complete();
    EXPECT_EQ(ads->CooldownState(), State::Regular);
    EXPECT_FALSE(m_Hud->IsAdAlertEnabled());

    // The alert's countdown was stopped with it: no interstitial 5 s later, and the one
    // countdown left is the after-reward one.
    Run(10.0);
    EXPECT_TRUE(InterstitialShows().empty());
    EXPECT_EQ(ads->CooldownState(), State::Regular);
    // The after-reward 300 s loses one second at the start and ten while running, which leaves
    // 289. A second countdown still ticking would have lowered it further.
    EXPECT_FLOAT_EQ(ads->CurrentInterCooldown(), 289);
}

TEST_F(AdManagerTest, TriggersArmTheAlertOnlyDuringSafeguard) {
    m_Remote->interstitialFirstCooldownConfig = R"({"cooldownPerDay":[2]})";
    // Leaves 30 s between cooldown and alert, long enough that in this test only a trigger can
    // start the alert.
    m_Remote->interstitialSafeGuardCooldown = 30;
    AdManager* ads = CreateAdManager();
    EnterGame();
    // The trigger settings name only missionCompleted, and a trigger that is not named counts as
    // off.
    EXPECT_TRUE(ads->IS_Triggers().missionCompleted);
    EXPECT_FALSE(ads->IS_Triggers().menuClosed);

    ads->InterTriggerReached(AdManager::c_MissionCompletedTrigger);  // Regular: ignored
    EXPECT_EQ(ads->CooldownState(), State::Regular);
    Run(2.0);
    ASSERT_EQ(ads->CooldownState(), State::Safeguard);
    EXPECT_FALSE(m_Hud->IsAdAlertEnabled());

    ads->InterTriggerReached(AdManager::c_MissionCompletedTrigger);
    EXPECT_EQ(ads->CooldownState(), State::Alert);
    // The placement is taken from the trigger that started the alert, and the interstitial is
    // later shown under that name.
    EXPECT_EQ(ads->InterPlacementId(), "MissionCompletedISTrigger");
    EXPECT_TRUE(m_Hud->IsAdAlertEnabled());
    EXPECT_EQ(m_Hud->AdAlertTime(), "5");

    ads->InterTriggerReached(AdManager::c_MenuClosedTrigger);  // Alert: ignored, placement kept
    EXPECT_EQ(ads->InterPlacementId(), "MissionCompletedISTrigger");
    // The full 5 s alert runs out; the single recorded show proves that the second trigger neither
    // added an advert nor renamed this one.
    Run(5.0);
    EXPECT_EQ(InterstitialShows(), (std::vector<std::string>{"MissionCompletedISTrigger"}));
}

TEST_F(AdManagerTest, SafeguardRunningOutStartsTheAlertWithoutATrigger) {
    m_Remote->interstitialFirstCooldownConfig = R"({"cooldownPerDay":[1]})";
    m_Remote->interstitialSafeGuardCooldown = 4;
    AdManager* ads = CreateAdManager();
    EnterGame();
    Run(1.0);
    EXPECT_EQ(ads->CooldownState(), State::Safeguard);
    // The safeguard time of 4 s passes with no trigger, so the alert starts by itself and uses the
    // default placement.
    Run(4.0);
    EXPECT_EQ(ads->CooldownState(), State::Alert);
    EXPECT_EQ(ads->InterPlacementId(), "Default");
}

TEST_F(AdManagerTest, TheCountdownRunsOnRealTimeAndRoundsPartSecondsUp) {
    m_Remote->interstitialFirstCooldownConfig = R"({"cooldownPerDay":[2.5]})";
    m_Remote->interstitialSafeGuardCooldown = 60;
    AdManager* ads = CreateAdManager();
    // Stops game time, so a countdown based on scaled time would never move. The scale is put back
    // to 1 at the end of the test.
    engine::Time::SetTimeScale(0);
    EnterGame();
    // 2.5 s is rounded up to three one-second steps: after 2.9 s the state has not changed, and at
    // 3.1 s the safeguard has begun.
    Run(2.9);
    EXPECT_EQ(ads->CooldownState(), State::Regular);
    Run(0.2);
    EXPECT_EQ(ads->CooldownState(), State::Safeguard);
    engine::Time::SetTimeScale(1);
}

TEST_F(AdManagerTest, NoAdsOfferIsDueOnMultiplesOfTheField) {
    AdManager* ads = CreateAdManager();
    struct Case {
        int field, count;
        bool due;
    };
    // With field 3 the offer is due at counts 0, 3 and 6. A field of 0 has no multiples other than
    // 0, so only count 0 is due, and the check must not divide by it.
    const Case cases[] = {{3, 0, true}, {3, 1, false}, {3, 3, true}, {3, 6, true}, {3, 7, false},
                          {1, 5, true}, {0, 0, true},  {0, 1, false}, {0, 4, false}};
    for (const auto& c : cases) {
        ads->m_FSCountToPromptNoAdsPopup = c.field;
        m_Save->SetFSDisplayedCount(c.count);
        EXPECT_EQ(ads->IsNoAdsPopupDue(), c.due) << "field " << c.field << " count " << c.count;
    }
}

TEST_F(AdManagerTest, NoAdsOwnedRunsNoCountdownAndLoadsNoBanner) {
    // Ownership is saved before the manager is created, so it starts up already knowing that
    // adverts are off.
    m_Save->BoughtAPack(IAPManager::c_NoAdPackName);
    AdManager* ads = CreateAdManager();
    // Two seconds is well past the one-second delay of the banner, so an empty load list means it
    // was skipped and not merely late.
    Run(2.0);
    EXPECT_TRUE(m_Ads.Banner->m_Loads.empty());
    EnterGame();
    EXPECT_FALSE(ads->IsCountdownRunning());
    // A trigger must not bring up the alert by another route when no countdown is running.
    ads->InterTriggerReached(AdManager::c_MissionCompletedTrigger);
    EXPECT_FALSE(m_Hud->IsAdAlertEnabled());
}

TEST_F(AdManagerTest, RewardedVideoGrantedSkippedAndFailed) {
    AdManager* ads = CreateAdManager();
    auto* taker = engine::GameObject::Create("Taker")->AddComponent<RewardTaker>();

    // Each callback names a receiver and a method, so the manager can tell whether the receiver
    // still exists when the advert ends.
    ads->ShowRV("Bonus", RVCallback(taker, &RewardTaker::Granted), RVCallback(taker, &RewardTaker::Failed));
    EXPECT_EQ(m_Ads.Rewarded->m_Shows, (std::vector<std::string>{"Bonus"}));
    m_Ads.Rewarded->Complete();
    EXPECT_EQ(RewardTaker::m_Granted, 1);
    // A completed video raises both the lifetime and the daily count; the failed and the closed
    // ones below leave the total at 1.
    EXPECT_EQ(m_Save->GetRVTakenCount(), 1);
    EXPECT_EQ(m_Save->GetDailyRVTakenCount(), 1);

    ads->ShowRV("Bonus", RVCallback(taker, &RewardTaker::Granted), RVCallback(taker, &RewardTaker::Failed));
    m_Ads.Rewarded->Fail();
    EXPECT_EQ(RewardTaker::m_Failed, 1);

    // Closed without a reward: neither callback.
    ads->ShowRV("Bonus", RVCallback(taker, &RewardTaker::Granted), RVCallback(taker, &RewardTaker::Failed));
    // Raises the hidden event by hand with no reward event before it, which is how an advert
    // closed early looks to the manager.
    m_Ads.Rewarded->Events().AdHidden.Invoke(Nuvio::Sdk::Ads::AdUnitInfo("rewarded-unit", std::string("Bonus")));
    EXPECT_EQ(RewardTaker::m_Granted, 1);
    EXPECT_EQ(RewardTaker::m_Failed, 1);
    EXPECT_EQ(m_Save->GetRVTakenCount(), 1);
}

TEST_F(AdManagerTest, DailyLimitHoldsForTheDayAndResetsAfterMidnight) {
    // Has to come before CreateAdManager, which would otherwise complete the update with no
    // tunables and leave the limit at its default.
    Tunables({{"RV_DAILY_LIMIT", 2}});
    AdManager* ads = CreateAdManager();
    EXPECT_FALSE(ads->IsDailyRVLimitReached());
    for (int i = 0; i < 2; ++i) {
        // Null callbacks are accepted; the reward is still counted in the save.
        ads->ShowRV("Bonus", nullptr, nullptr);
        m_Ads.Rewarded->Complete();
    }
    EXPECT_TRUE(ads->IsDailyRVLimitReached());

    // One second past midnight is enough: the limit follows the calendar date and not a span of 24
    // hours.
    SetWallClock(platform::DateTime(2024, 3, 16, 0, 0, 1, 0, platform::DateTimeKind::Utc));
    EXPECT_FALSE(ads->IsDailyRVLimitReached());
    ads->ShowRV("Bonus", nullptr, nullptr);
    m_Ads.Rewarded->Complete();
    // The daily count starts again, so this reward makes it 1, while the lifetime count goes on
    // from 2 to 3.
    EXPECT_EQ(m_Save->GetDailyRVTakenCount(), 1);
    EXPECT_EQ(m_Save->GetRVTakenCount(), 3);
}

TEST_F(AdManagerTest, NoDailyLimitWhenTheTunableIsNegative) {
    // No tunables are given, so the limit keeps its compiled default, and five rewards in one day
    // do not reach it.
    AdManager* ads = CreateAdManager();
    for (int i = 0; i < 5; ++i) {
        ads->ShowRV("Bonus", nullptr, nullptr);
        m_Ads.Rewarded->Complete();
    }
    EXPECT_FALSE(ads->IsDailyRVLimitReached());
}

TEST_F(AdManagerTest, AReloadDuringAShowingAdvertLeavesNoDanglingCall) {
    m_Remote->interstitialFirstCooldownConfig = R"({"cooldownPerDay":[1]})";
    AdManager* ads = CreateAdManager();
    auto* taker = engine::GameObject::Create("Taker")->AddComponent<RewardTaker>();
    EnterGame();
    Run(1.0);
    // The alert must be up before the video starts, so that the unload below removes a HUD the
    // manager is actively using.
    ASSERT_TRUE(m_Hud->IsAdAlertEnabled());
    ads->ShowRV("Chest", RVCallback(taker, &RewardTaker::Granted), RVCallback(taker, &RewardTaker::Failed));

    // The planet changes while the video plays: the taker and the HUD go, the manager stays.
    UnloadScene();
    ASSERT_EQ(AdManager::Instance(), ads);
    // The video finishes after its receiver was destroyed: the granted callback is dropped, yet
    // the cooldown state still returns to Regular.
    m_Ads.Rewarded->Complete();
    EXPECT_EQ(RewardTaker::m_Granted, 0);
    EXPECT_EQ(ads->CooldownState(), State::Regular);
    Run(2.0);  // the persistent countdown runs on without a HUD

    // The next scene's objects are reached afresh.
    m_Save = CreateSaveManager();
    EXPECT_EQ(m_Save->GetRVTakenCount(), 0);  // no save manager heard that reward
    auto* hud = engine::GameObject::Create("ProgressionView")->AddComponent<ProgressionView>();
    EnterGame();
    // The new HUD must not inherit the alert that was showing on the destroyed one.
    EXPECT_FALSE(hud->IsAdAlertEnabled());
    auto* next = engine::GameObject::Create("Taker")->AddComponent<RewardTaker>();
    ads->ShowRV("Chest", RVCallback(next, &RewardTaker::Granted), nullptr);
    m_Ads.Rewarded->Complete();
    // The same manager serves a receiver from the new scene, so the lost callback did not block
    // later videos.
    EXPECT_EQ(RewardTaker::m_Granted, 1);
}

TEST_F(AdManagerTest, AvailabilityIsMirroredAndHeardAgainOnEnteringGame) {
    AdManager* ads = CreateAdManager();
    std::vector<bool> heard;
    auto listener = ads->onRewardedVideoAvailable.Subscribe([&](bool _Available) { heard.push_back(_Available); });
    m_Ads.Rewarded->m_Available = true;  // no change event: the one-second poll finds it
    // Slightly more than a second, so that the one-second poll has run at least once.
    Run(1.1);
    EXPECT_TRUE(ads->m_IsRVAvailable);
    m_Ads.Rewarded->SetAvailable(false);
    EnterGame();
    m_Ads.Rewarded->SetAvailable(true);
    EnterGame();
    // The three changes give true, false and true, and entering the game while a video is
    // available repeats the last one. The earlier entry, made while none was available, adds
    // nothing.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, true}));
}

TEST_F(AdManagerTest, TheBannerLoadsOneSecondAfterStartAndShowsWhenLoaded) {
    CreateAdManager();
    Run(0.5);
    EXPECT_TRUE(m_Ads.Banner->m_Loads.empty());
    // Together with the first half second this passes the one-second mark, so the load must happen
    // within this stretch.
    Run(0.6);
    EXPECT_EQ(m_Ads.Banner->m_Loads, (std::vector<std::string>{"default"}));
    // The test never asks for the banner to be shown; the single call comes from the manager
    // reacting to the finished load.
    EXPECT_EQ(m_Ads.Banner->m_ShowCalls, 1);
    AdManager::Instance()->RemoveBanner();
    EXPECT_EQ(m_Ads.Banner->m_DestroyCalls, 1);
}

TEST_F(AdManagerTest, InstanceIsFoundInTheSceneWhenNoneIsStored) {
    // With no manager in the scene the lookup gives null, so callers have to allow for that.
    EXPECT_EQ(AdManager::Instance(), nullptr);
    AdManager* ads = CreateAdManager();
    EXPECT_EQ(AdManager::Instance(), ads);
    // Being persistent is what lets the manager and its countdown survive a scene change.
    EXPECT_TRUE(ads->GetGameObject()->IsPersistent());
}
