#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay/Pilot.h"
#include "engine/Debug.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Time.h"
#include "engine/rendering/Screen.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "monetisation/Shop/IAPData.h"
#include "monetisation/Shop/IAPManager.h"
#include "platform/io/Files.h"
#include "platform/save/SaveFileStore.h"
#include "platform/store/ScriptablePurchaseStore.h"
#include "sdk/foundation/Orbix/Analytics.h"
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsCore.h"
#include "support/game/GameSceneFixture.h"
#include "support/sdk/ScriptedAds.h"

namespace {

// The pilot plays the shipped game from a fresh install, through the real scene and its
// real input, as `outpost --autoplay` does.
class AutoplayPlayTest : public outpost::gametest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        m_Input = PhoneTouches();
        // The shop comes up on its own, as in `outpost`.
        m_PurchaseStore->SetInitializeOutcome(platform::ScriptablePurchaseStore::InitializeOutcome::Succeed);
        RemoteReady();
    }
    void TearDown() override {
        m_OnPhase.Unsubscribe();
        GameSceneTest::TearDown();
    }
    // Plays until the pilot is done or `_MaxSeconds` of game time have passed.
    void Play(outpost::autoplay::Pilot::Options _Options, double _MaxSeconds) {
        _Options.out = std::getenv("PILOT_TRACE") ? stdout : nullptr;
        _Options.trace = std::getenv("PILOT_TRACE") != nullptr;
        m_Pilot = std::make_unique<outpost::autoplay::Pilot>(m_Input, _Options);
        LoadGameScene();
        const int32_t frames = static_cast<int32_t>(_MaxSeconds * 60.0);
        for (int32_t i = 0; i < frames && !m_Pilot->Done(); ++i) {
            RunFrames(1);
            m_Pilot->Frame();
        }
    }
    // Rewarded videos and interstitials that load and play to their end, as the stand-in
    // network does in `outpost`.
    static void AdvertsThatPlay(Nuvio::Sdk::Testing::ScriptedAds& _Ads) {
        _Ads.Rewarded->m_OnShow = Nuvio::Sdk::Testing::ScriptedShow::Succeed;
        _Ads.Rewarded->SetAvailable(true);
        _Ads.Interstitial->m_OnShow = Nuvio::Sdk::Testing::ScriptedShow::Succeed;
        _Ads.Interstitial->SetAvailable(true);
        _Ads.Install();
    }
    // A value of a save file on disk, read as a fresh process would.
    std::optional<platform::SaveValue> Disk(const std::string& _File, const std::string& _Key) {
        platform::SaveFileStore disk(Store().RootDirectory());
        disk.LoadIntoCache(_File);
        return disk.TryLoad(_Key, _File);
    }
    static std::vector<std::string> Progression() {
        std::vector<std::string> events;
        for (const auto& e : RavuvEvora::Orbix::Analytics::Core()->Events()) {
            if (e.Name == "level_started")
                events.push_back("start " + std::to_string(e.Data["level_id"].get<int32_t>()));
            else if (e.Name == "level_completed")
                events.push_back("end " + std::to_string(e.Data["level_id"].get<int32_t>()));
        }
        return events;
    }

    std::shared_ptr<engine::ScriptedInput> m_Input;
    std::unique_ptr<outpost::autoplay::Pilot> m_Pilot;
    engine::Subscription m_OnPhase;
};

TEST_F(AutoplayPlayTest, ThePilotPlaysPlanetOnesFirstMissionsInOrderWithTheirSavesOnDisk) {
    engine::LogCapture log;
    outpost::autoplay::Pilot::Options options;
    options.seed = 7;
    // The tutorial's seven steps and the first bubble are missions 1 to 8: mission 11 follows
    // the planet's third mission.
    options.untilMission = 11;
    Play(options, 1500.0);
    ASSERT_FALSE(m_Pilot->Stuck()) << m_Pilot->StuckMessage();
    ASSERT_TRUE(m_Pilot->ReachedMission()) << "mission " << m_Pilot->MissionNumber();
    // Each mission began and ended once, in order, and the next one began.
    std::vector<std::string> expected;
    for (int32_t mission = 1; mission < 11; ++mission) {
        expected.push_back("start " + std::to_string(mission));
        expected.push_back("end " + std::to_string(mission));
    }
    expected.push_back("start 11");
    EXPECT_EQ(Progression(), expected);
    // What was paid reaches the disk when the game goes to the background.
    Save()->OnApplicationPause(true);
    for (const char* goal : {"Goal_Tuto1_LearnToMove", "Goal_Mission1_InflateNorth", "Goal_Tuto3_ZoomOut", "Goal_Tuto4_OpenMiniMap",
                             "Goal_Tuto5_GoToDesk", "Goal_Tuto6_UpgradeSpeed", "Goal_Tuto7_KillGuards",
                             "Goal_Tuto8_GetFreeReward", "Goal_Mission2_InflateEast", "Goal_Mission3_RepairBarrage"}) {
        auto reached = Disk(SaveManager::c_LevelFile, goal);
        EXPECT_TRUE(reached && reached->Get<bool>()) << goal;
    }
    // The free reward was claimed in the shop, by the taps its hints asked for.
    EXPECT_EQ(Save()->GetDailyRewardIndex(), 1);
    EXPECT_EQ(log.Lines(engine::LogType::Error), std::vector<std::string>{});
}

// Planet 1 from a fresh install to take-off: every mission once and in order, planet 2 loaded
// after the planet map, and the files the game itself wrote on the way (nothing forced).
TEST_F(AutoplayPlayTest, ThePilotPlaysPlanetOneToTakeOffAndThePlanetMapLoadsPlanetTwo) {
    engine::LogCapture log;
    // Adverts load and play to their end, as the stand-in network does in `outpost`: the far
    // bubble's 20 minutes (of the wall clock) are cut by a video.
    Nuvio::Sdk::Testing::ScriptedAds ads;
    AdvertsThatPlay(ads);
    outpost::autoplay::Pilot::Options options;
    options.seed = 7;
    options.buyPercent = 0;  // it declines every offer, so a video is what cuts the far bubble's wait
    Play(options, 1500.0);
    ASSERT_FALSE(m_Pilot->Stuck()) << m_Pilot->StuckMessage();
    ASSERT_EQ(m_Pilot->PlanetsFinished(), 1);
    Level* level = SingletonMB<Level>::Instance();
    ASSERT_NE(level, nullptr);
    const int32_t missions = static_cast<int32_t>(level->m_GoalSteps.size());
    EXPECT_EQ(missions, 19);
    std::vector<std::string> expected;
    for (int32_t mission = 1; mission <= missions; ++mission) {
        expected.push_back("start " + std::to_string(mission));
        expected.push_back("end " + std::to_string(mission));
    }
    EXPECT_EQ(Progression(), expected);

    // The analytics tell the planet in order: its places opened, the tool bought before the
    // rocks gave stone, the video that cut the far bubble's wait before that bubble opened.
    std::vector<std::string> story;
    for (const auto& e : RavuvEvora::Orbix::Analytics::Core()->Events()) {
        if (e.Category == "design" && e.Name.rfind("Checkpoint:Level_1:", 0) == 0)
            story.push_back(e.Name.substr(19));
        else if (e.Category == "resource" && e.Data["item_type"] == "PlayerUpgrade" && e.Data["item_id"] == "Grinding")
            story.push_back("tool");
        else if (e.Category == "resource" && e.Data["flow_type"] == "Source" && e.Data["item_id"] == "Stone")
            story.push_back("stone");
        else if (e.Category == "ads" && e.Name == "rewarded_ad_suggested" && e.Data["placement_name"] == "BubbleTimeReduce")
            story.push_back("video");
    }
    const auto at = [&story](const std::string& _What) { return std::find(story.begin(), story.end(), _What) - story.begin(); };
    const std::vector<std::string> places = {"Bubble_North_0", "EastCloseBubble_0", "EastBarrage", "SouthCloseBubble_0",
                                             "FarNorthBubble_0", "Spaceship"};
    for (size_t i = 0; i < places.size(); ++i) {
        ASSERT_LT(at(places[i]), static_cast<std::ptrdiff_t>(story.size())) << places[i];
        if (i > 0) {
            EXPECT_LT(at(places[i - 1]), at(places[i])) << places[i];
        }
    }
    ASSERT_LT(at("tool"), static_cast<std::ptrdiff_t>(story.size()));
    EXPECT_NE(std::find(story.begin() + at("tool"), story.end(), "stone"), story.end()) << "no stone mined after the tool";
    EXPECT_LT(at("video"), at("FarNorthBubble_0"));
    EXPECT_NE(std::find(ads.Rewarded->m_Shows.begin(), ads.Rewarded->m_Shows.end(), "BubbleTimeReduce"), ads.Rewarded->m_Shows.end());

    // Through LAUNCH and the planet map to planet 2, on the game's own writes.
    ASSERT_TRUE(RunUntil(
        [] {
            Level* next = SingletonMB<Level>::Instance();
            FSMManager* fsm = SingletonMB<FSMManager>::Instance();
            return next && next->GetGameObject()->Name() == "Planet2" && fsm && fsm->CurrentPhase() == GamePhase::GAME;
        },
        60.0));
    auto planet = Disk(SaveManager::c_PlayerFile, "Level");
    ASSERT_TRUE(planet);
    EXPECT_EQ(planet->Get<int32_t>(), 2);
    EXPECT_EQ(log.Lines(engine::LogType::Error), std::vector<std::string>{});
}

// The pilot takes every offer: what it bought by its taps through the store is granted once,
// is on disk, and a restart from the files neither asks the store again nor grants it twice.
TEST_F(AutoplayPlayTest, APurchaseMadeByThePilotIsGrantedOnceAndOnDisk) {
    outpost::autoplay::Pilot::Options options;
    options.seed = 7;
    options.buyPercent = 100;
    options.untilMission = 9;  // the offer after the tutorial comes with mission 8
    Play(options, 900.0);
    ASSERT_FALSE(m_Pilot->Stuck()) << m_Pilot->StuckMessage();
    ASSERT_GE(m_Pilot->PurchasesMade(), 1);
    IAPManager* shop = SingletonMB<IAPManager>::Instance();
    IAPData_Single* starter = shop->LevelStarterPack();
    ASSERT_NE(starter, nullptr);
    EXPECT_TRUE(starter->IsIAPTaken());
    // Every purchase the store made is confirmed, each once.
    EXPECT_EQ(m_PurchaseStore->ConfirmedTransactions().size(), static_cast<size_t>(m_Pilot->PurchasesMade()));
    EXPECT_TRUE(m_PurchaseStore->UnconfirmedPurchases().empty());
    Save()->OnApplicationPause(true);
    const std::string bundle = starter->m_BundleID;
    auto taken = Disk(SaveManager::c_PlayerFile, "IAP_" + bundle + "_Bought");
    ASSERT_TRUE(taken && taken->Get<bool>());
    auto count = Disk(SaveManager::c_PlayerFile, "IAPTakenCount");
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(count->Get<int32_t>(), m_Pilot->PurchasesMade());

    // Restarted from the files: the store brings nothing back and nothing is granted again.
    m_PurchaseStore->Restart();
    const int32_t money = SingletonMB<Player>::Instance()->m_Stack->GetCurrencyCount(Data("Money"));
    Restart();
    RunFrames(120);
    EXPECT_EQ(m_PurchaseStore->ConfirmedTransactions().size(), static_cast<size_t>(m_Pilot->PurchasesMade()));
    EXPECT_EQ(Save()->GetIAPTakenCount(), m_Pilot->PurchasesMade());
    EXPECT_TRUE(Save()->PackHasBeenBought(bundle));
    EXPECT_LE(m_Stack->GetCurrencyCount(Data("Money")), money);
}

TEST_F(AutoplayPlayTest, APilotThatCannotMoveOnStopsAndNamesTheMission) {
    outpost::autoplay::Pilot::Options options;
    options.stuckSeconds = 3.0;  // far less than the first bubble takes
    Play(options, 60.0);
    ASSERT_TRUE(m_Pilot->Stuck());
    // The first tutorial step is walked through at once; the bubble after it is mission 2.
    EXPECT_NE(m_Pilot->StuckMessage().find("Mission 2: Unlock the oxygen bubble"), std::string::npos) << m_Pilot->StuckMessage();
    EXPECT_NE(m_Pilot->StuckMessage().find("(Mission1_InflateNorth)"), std::string::npos) << m_Pilot->StuckMessage();
    EXPECT_EQ(m_Pilot->PlanetsFinished(), 0);
}

// Three planets from a fresh install, as `outpost --autoplay --planets 3` plays them: after each
// take-off the files on disk, read as a fresh process reads them, already name the next planet
// and hold every mission done; the analytics tell the whole run in order.
TEST_F(AutoplayPlayTest, ThePilotPlaysThreePlanetsWithTheirSavesAndAnalyticsInOrder) {
    using Event = RavuvEvora::Orbix::Internal::Analytics::TrackedEvent;
    engine::LogCapture log;
    Nuvio::Sdk::Testing::ScriptedAds ads;
    AdvertsThatPlay(ads);
    outpost::autoplay::Pilot::Options options;
    options.planets = 3;
    // It declines every offer: with no tickets bought, the game's video offers are what it takes.
    options.buyPercent = 0;
    options.seed = std::getenv("PILOT_SEED") ? static_cast<uint32_t>(std::atoi(std::getenv("PILOT_SEED"))) : 7u;
    options.out = std::getenv("PILOT_TRACE") ? stdout : nullptr;
    options.trace = std::getenv("PILOT_TRACE") != nullptr;
    m_Pilot = std::make_unique<outpost::autoplay::Pilot>(m_Input, options);
    LoadGameScene();

    struct TakeOff {
        std::string planet;
        int32_t missions = 0;  // the planet's own
        std::set<std::string> resources;
        size_t events = 0;  // analytics events recorded by then
        std::optional<platform::SaveValue> level, started, ended, pending;
        bool levelFile = false;
    };
    std::vector<TakeOff> takeOffs;
    struct Show {
        std::string placement;
        size_t events = 0;  // analytics events recorded by the end of its frame
    };
    std::vector<Show> shows;
    // Copies every event: called only on the frames that need it.
    const auto recorded = [] { return RavuvEvora::Orbix::Analytics::Core()->Events().size(); };
    for (int32_t i = 0; i < 3600 * 60 && !m_Pilot->Done(); ++i) {
        const size_t showsBefore = ads.Rewarded->m_Shows.size();
        const int32_t finishedBefore = m_Pilot->PlanetsFinished();
        RunFrames(1);
        m_Pilot->Frame();
        for (size_t k = showsBefore; k < ads.Rewarded->m_Shows.size(); ++k) shows.push_back({ads.Rewarded->m_Shows[k], recorded()});
        if (m_Pilot->PlanetsFinished() == finishedBefore) continue;
        // The take-off has just begun: what reached the disk by now is what a kill would leave.
        Level* level = SingletonMB<Level>::Instance();
        ASSERT_NE(level, nullptr);
        TakeOff seen;
        seen.planet = level->GetGameObject()->Name();
        seen.missions = static_cast<int32_t>(level->m_GoalSteps.size());
        for (const auto& resource : level->m_LevelCurrencies) seen.resources.insert(resource->m_SaveKey);
        seen.events = recorded();
        seen.level = Disk(SaveManager::c_PlayerFile, "Level");
        seen.started = Disk(SaveManager::c_PlayerFile, "CurrentTotalGoalsIndex");
        seen.ended = Disk(SaveManager::c_PlayerFile, "CurrentTotalGoalsEndedIndex");
        seen.pending = Disk(SaveManager::c_PlayerFile, "LevelFileDeletionPending");
        seen.levelFile = platform::SaveFileStore(Store().RootDirectory()).FileExistsOnDisk(SaveManager::c_LevelFile);
        takeOffs.push_back(seen);
    }
    ASSERT_FALSE(m_Pilot->Stuck()) << m_Pilot->StuckMessage();
    ASSERT_EQ(m_Pilot->PlanetsFinished(), 3);
    ASSERT_EQ(takeOffs.size(), 3u);

    // On disk at each take-off: the next planet, every mission so far begun and ended, and the
    // finished planet's own file gone (nothing of it would come back on the next planet).
    int32_t total = 0;
    for (size_t i = 0; i < takeOffs.size(); ++i) {
        const TakeOff& t = takeOffs[i];
        const int32_t planet = static_cast<int32_t>(i) + 1;
        SCOPED_TRACE(t.planet);
        EXPECT_EQ(t.planet, "Planet" + std::to_string(planet));
        EXPECT_GT(t.missions, 0);
        total += t.missions;
        ASSERT_TRUE(t.level && t.started && t.ended);
        EXPECT_EQ(t.level->Get<int32_t>(), planet + 1);
        EXPECT_EQ(t.started->Get<int32_t>(), total);
        EXPECT_EQ(t.ended->Get<int32_t>(), total);
        EXPECT_FALSE(t.pending.has_value());
        EXPECT_FALSE(t.levelFile);
    }

    // Every mission of the three planets began and ended once, numbered on across them.
    std::vector<std::string> expected;
    for (int32_t mission = 1; mission <= total; ++mission) {
        expected.push_back("start " + std::to_string(mission));
        expected.push_back("end " + std::to_string(mission));
    }
    EXPECT_EQ(Progression(), expected);

    const std::vector<Event> events = RavuvEvora::Orbix::Analytics::Core()->Events();
    if (std::getenv("PILOT_EVENTS"))
        for (const Event& e : events) std::printf("%s %s %s\n", e.Category.c_str(), e.Name.c_str(), e.Data.dump().c_str());

    // Resources are reported on the first planet only: there, each of its resources came in
    // before it went out (no sink outruns its sources), and only its own and the wallet's
    // currencies are named; after the first take-off, no resource event at all.
    std::map<std::string, int64_t> balance;
    std::set<std::string> sourced, sunk;
    for (size_t k = 0; k < events.size(); ++k) {
        const Event& e = events[k];
        if (e.Category != "resource") continue;
        ASSERT_LT(k, takeOffs[0].events) << "a resource event after planet 1: " << e.Data.dump();
        const std::string item = e.Data.at("item_id").get<std::string>();
        // Money spent on an upgrade names the upgrade.
        if (item == "Money" || item == "RVTicket" || e.Data.at("item_type") == "PlayerUpgrade" ||
            e.Data.at("item_type") == "MachineUpgrade")
            continue;
        ASSERT_TRUE(takeOffs[0].resources.count(item)) << e.Data.dump();
        const bool source = e.Data.at("flow_type") == "Source";
        (source ? sourced : sunk).insert(item);
        balance[item] += static_cast<int64_t>(e.Data.at("amount").get<double>()) * (source ? 1 : -1);
        EXPECT_GE(balance[item], 0) << "event " << k << ": " << e.Data.dump();
    }
    for (const char* item : {"Wood", "Stone"}) {
        EXPECT_TRUE(sourced.count(item)) << item;
        EXPECT_TRUE(sunk.count(item)) << item;
    }

    // Adverts: videos were watched on every planet, and each placement's first video came after
    // the game had offered it there (a button shown once may be tapped for several). The
    // permanent-bonus choice is a screen the game opens itself: its rows report no offer.
    ASSERT_FALSE(shows.empty());
    std::set<std::string> suggested, shown;
    size_t next = 0;
    std::vector<int32_t> perPlanet(3, 0);
    for (const Show& show : shows) {
        for (; next < show.events; ++next)
            if (events[next].Category == "ads" && events[next].Name == "rewarded_ad_suggested")
                suggested.insert(events[next].Data.at("placement_name").get<std::string>());
        if (show.placement.rfind("PermaChoice_", 0) != 0 && shown.insert(show.placement).second) {
            EXPECT_TRUE(suggested.count(show.placement)) << show.placement << " shown before it was offered";
        }
        size_t planet = 0;
        while (planet < 2 && show.events > takeOffs[planet].events) ++planet;
        ++perPlanet[planet];
    }
    for (size_t planet = 0; planet < perPlanet.size(); ++planet) EXPECT_GT(perPlanet[planet], 0) << "planet " << planet + 1;
    EXPECT_EQ(log.Lines(engine::LogType::Error), std::vector<std::string>{});
}

}  // namespace
