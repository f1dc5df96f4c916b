/*
 * Drives the tracker through a scene built in code and checks what reaches the analytics core, the
 * log and the save. The fixture makes the save, the phase machine, the astronaut's stack and then
 * the tracker. Tests send events or change phases, and read the recorded events back by category
 * or by name. Two pieces of state shape the results: counters kept in the save, which outlive a
 * tracker, and the current planet, which a test moves with GoToNextLevel followed by a change to
 * LOADING. Since phase changes can record events of their own, tests that count events exactly
 * clear the core after them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/GoalStep_Repair.h"
#include "gameplay/missions/Level.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/CurrencyWallet.h"
#include "sdk/foundation/Orbix/Analytics.h"
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsCore.h"
#include "support/game/GameTestFixture.h"

using RavuvEvora::Orbix::ResourceFlowType;
using RavuvEvora::Orbix::Internal::Analytics::TrackedEvent;

namespace {

class TrackerManagerTest : public outpost::gametest::GameTest {
protected:
    // The tracker is made last, when the save, the phase machine and the stack it is tested
    // against are in place.
    void SetUp() override {
        GameTest::SetUp();
        m_Save = CreateSaveManager();
        m_Fsm = engine::GameObject::Create("FSMManager")->AddComponent<FSMManager>();
        TrackerManager::s_Ports = {};
        // The lambda reads m_Duration at the moment of the call, so a test can set the duration
        // after SetUp and still see it in the next event.
        TrackerManager::s_Ports.GameplayDuration = [this] { return m_Duration; };
        // The astronaut carries wood, money, tickets and metal, in that order.
        m_Wood.m_SaveKey = "Wood";
        m_Money.m_SaveKey = "Money";
        m_Money.m_IsSoftCurrency = true;
        m_Ticket.m_SaveKey = "RVTicket";
        m_Ticket.m_IsHardCurrency = true;
        m_Metal.m_SaveKey = "Metal";
        {
            engine::AwakeBatch batch;
            auto* player = engine::GameObject::Create("Astronaut")->AddComponent<Player>();
            m_Stack = engine::GameObject::Create("Stack", player->GetTransform())->AddComponent<PlayerStack>();
            player->m_Stack = m_Stack;
        }
        // Amounts are matched to types by position: Carry({5, 100, 2, 10}) means 5 wood, 100
        // money, 2 tickets and 10 metal. Changing this order changes the meaning of the lists
        // passed to Carry.
        m_Stack->m_CurrencyTypes = {&m_Wood, &m_Money, &m_Ticket, &m_Metal};
        m_Tracker = NewTracker();
    }
    // The ports are static and hold a lambda that captures this fixture, so they are emptied
    // before the fixture goes away. Otherwise the next user of the ports could call into a
    // destroyed object.
    void TearDown() override {
        TrackerManager::s_Ports = {};
        GameTest::TearDown();
    }

    // The tracker of a (re)loaded game scene.
    TrackerManager* NewTracker() {
        // The previous tracker is destroyed first so that two do not report the same phase
        // changes. The pointer is null on the first call from SetUp, and again after a test has
        // unloaded the scene and reset it.
        if (m_Tracker) engine::Object::Destroy(m_Tracker->GetGameObject());
        m_Tracker = engine::GameObject::Create("TrackerManager")->AddComponent<TrackerManager>();
        return m_Tracker;
    }
    static std::vector<TrackedEvent> Events() { return RavuvEvora::Orbix::Analytics::Core()->Events(); }
    // Keeps the recording order, so a test can compare both which events came and their sequence.
    static std::vector<std::string> Names(const std::string& _Category) {
        std::vector<std::string> names;
        for (const TrackedEvent& e : Events())
            if (e.Category == _Category) names.push_back(e.Name);
        return names;
    }
    // Collects the level ids of the recorded starts in order. An unreported start shows as a list
    // that has not grown.
    static std::vector<int32_t> StartedLevels() {
        std::vector<int32_t> ids;
        for (const TrackedEvent& e : RavuvEvora::Orbix::Analytics::Core()->EventsNamed("level_started"))
            ids.push_back(e.Data["level_id"].get<int32_t>());
        return ids;
    }
    static void Clear() { RavuvEvora::Orbix::Analytics::Core()->ClearEvents(); }

    SaveManager* m_Save = nullptr;
    FSMManager* m_Fsm = nullptr;
    TrackerManager* m_Tracker = nullptr;
    // What the astronaut carries now, position for position with the stack's types.
    void Carry(std::vector<int32_t> _Amounts) { m_Stack->m_CurrencyAmount = std::move(_Amounts); }
    // The level's running mission step is the object of that name.
    void RunningStep(const std::string& _Name) {
        // The level is made on first use and kept, while each call makes a new step object,
        // because the step's object name is what ends up in the purchase event.
        if (!m_Level) m_Level = engine::GameObject::Create("Planet")->AddComponent<Level>();
        m_Level->m_GoalStep = engine::GameObject::Create(_Name)->AddComponent<GoalStep_Repair>();
    }
    void NoRunningStep() {
        if (m_Level) m_Level->m_GoalStep = nullptr;
    }

    CurrencyData m_Wood, m_Money, m_Ticket, m_Metal;
    PlayerStack* m_Stack = nullptr;
    Level* m_Level = nullptr;
    float m_Duration = 0.0f;
};

// The save holds one counter for started steps and one for ended steps, and a start is reported
// when no earlier start is still open. Here the counters go from 1 started and 0 ended, where a
// repeated start is ignored, to 1 and 1 after the end, where the next start gets number 2.
TEST_F(TrackerManagerTest, MissionStepsAreNumberedAcrossRelaunches) {
    m_Tracker->SendStartMissionEvent();
    EXPECT_EQ(StartedLevels(), std::vector<int32_t>{1});
    EXPECT_TRUE(m_Log.Contains("[Tracking] Send start progression event : Index = 1"));
    EXPECT_EQ(m_Save->CurrentTotalGoalsIndex(), 1);

    // The application restarts in the middle of the step: its start is not reported again.
    UnloadScene();
    // The numbering has to come back from what the first save manager stored, since this one
    // starts afresh.
    m_Save = CreateSaveManager();
    // The pointer still refers to the unloaded scene's tracker. It is cleared so that NewTracker
    // does not try to destroy that object again.
    m_Tracker = nullptr;
    NewTracker();
    m_Tracker->SendStartMissionEvent();
    EXPECT_EQ(StartedLevels(), std::vector<int32_t>{1});

    m_Tracker->SendEndMissionEvent();
    auto completed = RavuvEvora::Orbix::Analytics::Core()->EventsNamed("level_completed");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Data["level_id"], 1);
    EXPECT_EQ(m_Save->CurrentTotalGoalsEndedIndex(), 1);
    EXPECT_TRUE(m_Log.Contains("[Tracking] Send end progression event"));

    m_Tracker->SendStartMissionEvent();
    m_Tracker->SendStartMissionEvent();  // no end in between: one start
    EXPECT_EQ(StartedLevels(), (std::vector<int32_t>{1, 2}));
}

TEST_F(TrackerManagerTest, DesignEventsCarryTheirTexts) {
    m_Save->GoToNextLevel();  // planet 2
    // The design events take their planet number from the level that is loaded, so the phase
    // change follows GoToNextLevel; the checkpoint then reads Level_2.
    m_Fsm->ChangePhase(GamePhase::LOADING);
    m_Duration = 321.5f;
    // Drops what the phase change recorded, so that the events below line up one to one with the
    // expected table.
    Clear();
    m_Tracker->SendCheckpointEvent("Bubble_Mine_2");
    m_Tracker->SendUpgradeEvent("Speed", "Money", 3);
    m_Tracker->SendTouchGoalPanCam();
    m_Tracker->UseRVTicket("DeskUpgrade_Speed");
    m_Tracker->OnApplicationPause(true);
    m_Tracker->OnApplicationPause(false);
    struct Expected {
        const char* name;
        float value;
        const char* log;
    };
    // The rows are in the order of the calls above. Of the six, the ticket event alone carries the
    // gameplay duration as its value, and a null log means that no line is looked for.
    const Expected expected[] = {
        {"Checkpoint:Level_2:Bubble_Mine_2", 0.0f, "[Tracking] Send checkpoint event Checkpoint:Level_2:Bubble_Mine_2"},
        {"Upgrade:Speed:Money:3", 0.0f, "[Tracking] Send upgrade event Upgrade:Speed:Money:3"},
        {"Goal:UsedPanCam", 0.0f, "[Tracking] Send touch goal pan cam event"},
        {"RVTicket:DeskUpgrade_Speed", 321.5f, "[Tracking] Use RV Ticket from RVTicket:DeskUpgrade_Speed"},
        {"Paused:True", 0.0f, nullptr},
        {"Paused:False", 0.0f, nullptr},
    };
    const std::vector<TrackedEvent> events = Events();
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].Category, "design");
        EXPECT_EQ(events[i].Name, expected[i].name);
        EXPECT_FLOAT_EQ(events[i].Data["value"].get<float>(), expected[i].value) << expected[i].name;
        if (expected[i].log) {
            EXPECT_TRUE(m_Log.Contains(expected[i].log)) << expected[i].log;
        }
    }
    // Three lines start with Send (checkpoint, upgrade, pan cam) and one with Use, which makes 4.
    EXPECT_EQ(m_Log.Count("[Tracking] Send") + m_Log.Count("[Tracking] Use"), 4u);  // pauses log nothing
}

TEST_F(TrackerManagerTest, APurchaseCarriesItsPromptCountAndTheCurrentStep) {
    m_Duration = 90.0f;
    m_Tracker->SendIAPPopupPromptEvent("StarterPack", "BagFull");
    m_Tracker->SendIAPPopupPromptEvent("StarterPack", "BagFull");
    m_Tracker->SendIAPPopupPromptEvent("StarterPack", "Shop");
    // Prompts are counted per pair of offer and place: the third prompt, from the Shop, has its
    // own key and leaves this count at 2.
    EXPECT_EQ(m_Save->GetIAPPromptCount("StarterPack_BagFull"), 2);
    EXPECT_TRUE(m_Log.Contains("[Tracking] Send IAP popup prompt event IAP:PopupPrompt:StarterPack:BagFull"));
    RunningStep("GoalStep_CollectWood");
    Clear();
    m_Tracker->SendIAPBoughtEvent("StarterPack", "BagFull");
    NoRunningStep();
    m_Tracker->SendIAPBoughtEvent("NoAds", "Offer");
    const std::vector<TrackedEvent> events = Events();
    ASSERT_EQ(events.size(), 2u);
    // The name is built from the running step, the offer, the place and the prompt count, hence
    // BagFull_2 after two prompts there.
    EXPECT_EQ(events[0].Name, "IAP:Bought:GoalStep_CollectWood:StarterPack:BagFull_2");
    // Without a running step its part of the name is left out, not written as an empty part. This
    // offer was not prompted before, so its count is 0.
    EXPECT_EQ(events[1].Name, "IAP:Bought:NoAds:Offer_0");
    EXPECT_FLOAT_EQ(events[1].Data["value"].get<float>(), 90.0f);
    EXPECT_TRUE(m_Log.Contains("[Tracking] Send IAP bought event IAP:Bought:NoAds:Offer_0"));
}

TEST_F(TrackerManagerTest, PhasesReportGameplayAndMainMenu) {
    m_Fsm->ChangePhase(GamePhase::LOADING);
    m_Fsm->ChangePhase(GamePhase::MAIN_MENU);
    m_Fsm->ChangePhase(GamePhase::START_TRANSITION);
    m_Fsm->ChangePhase(GamePhase::GAME);
    // Four phase changes give two events of this category: LOADING and START_TRANSITION add none.
    EXPECT_EQ(Names("game"), (std::vector<std::string>{"main_menu_loaded", "gameplay_started"}));
    m_Tracker->SuggestRV("BubbleTimeReduce");
    EXPECT_EQ(RavuvEvora::Orbix::Analytics::Core()->RewardedAdSuggestedCount("BubbleTimeReduce"), 1);
    EXPECT_TRUE(m_Log.Contains("[Tracking] Suggest RV BubbleTimeReduce"));
}

TEST_F(TrackerManagerTest, ResourceEventsReachTheSdkOnTheFirstPlanetOnly) {
    m_Fsm->ChangePhase(GamePhase::LOADING);  // planet 1
    m_Tracker->SendResourceEvent(ResourceFlowType::Source, "Soft", 120, "Selling", "Money");
    EXPECT_TRUE(m_Log.Contains("[Tracking] Send resource event  Source,Soft, 120, Selling, Money"));
    auto resources = RavuvEvora::Orbix::Analytics::Core()->EventsNamed("resource");
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].Data["flow_type"], "Source");
    EXPECT_EQ(resources[0].Data["currency"], "Soft");
    EXPECT_FLOAT_EQ(resources[0].Data["amount"].get<float>(), 120.0f);
    EXPECT_EQ(resources[0].Data["item_type"], "Selling");
    EXPECT_EQ(resources[0].Data["item_id"], "Money");

    m_Save->GoToNextLevel();
    m_Fsm->ChangePhase(GamePhase::LOADING);  // planet 2
    // The first planet's log line is removed, so the check below can demand that no tracking line
    // appears at all.
    m_Log.Clear();
    m_Tracker->SendResourceEvent(ResourceFlowType::Sink, "Soft", 50, "PlayerUpgrade", "Speed");
    // The count is still the one event from planet 1, so the second call added nothing.
    EXPECT_EQ(RavuvEvora::Orbix::Analytics::Core()->EventsNamed("resource").size(), 1u);
    EXPECT_FALSE(m_Log.Contains("[Tracking]"));
}

TEST_F(TrackerManagerTest, SnapshotsReportNetChangesOfPlanetResourcesEveryFifteenSeconds) {
    m_Fsm->ChangePhase(GamePhase::LOADING);
    RunTo(1.0);
    // The stack loads its saved amounts on the same phase change, after the tracker heard it:
    // the baseline is what the stack holds once play starts.
    engine::Subscription load = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase _New) {
        if (_New == GamePhase::GAME) Carry({5, 100, 2, 10});
    });
    m_Fsm->ChangePhase(GamePhase::GAME);
    // The second entry into GAME further down must not put back the amounts {5, 100, 2, 10}, so
    // the handler is removed after this first entry.
    load.Unsubscribe();
    RunTo(1.05);  // the first frame of play
    Carry({8, 900, 7, 10});
    // Frames run while the stack holds 8 wood, so a tracker that reported passing changes would
    // show 3 wood collected here.
    RunTo(5.0);
    Carry({5, 900, 7, 4});  // the wood is back where it was; metal lost 6
    RunTo(16.0);                 // exactly 15 s: not yet
    EXPECT_TRUE(RavuvEvora::Orbix::Analytics::Core()->EventsNamed("resource").empty());
    RunTo(16.1);
    auto resources = RavuvEvora::Orbix::Analytics::Core()->EventsNamed("resource");
    // Between baseline and snapshot wood is 5 to 5, money 100 to 900, tickets 2 to 7 and metal 10
    // to 4. Money and tickets are flagged as soft and hard currency and are left out, so the loss
    // of 6 metal is the single event.
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].Data["flow_type"], "Sink");
    EXPECT_EQ(resources[0].Data["currency"], "Resource");
    EXPECT_FLOAT_EQ(resources[0].Data["amount"].get<float>(), 6.0f);
    EXPECT_EQ(resources[0].Data["item_type"], "Lost");
    EXPECT_EQ(resources[0].Data["item_id"], "Metal");

    Carry({9, 900, 7, 4});
    // The next interval counts from the report made just after 16 s, so it ends just after 31 s.
    // Wood is compared with the last snapshot: 9 less 5 gives 4.
    RunTo(31.2);
    resources = RavuvEvora::Orbix::Analytics::Core()->EventsNamed("resource");
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[1].Data["flow_type"], "Source");
    EXPECT_EQ(resources[1].Data["item_type"], "Collect");
    EXPECT_FLOAT_EQ(resources[1].Data["amount"].get<float>(), 4.0f);
    EXPECT_EQ(resources[1].Data["item_id"], "Wood");

    // Out of play nothing is reported; the next entry into play takes a new baseline.
    m_Fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    Carry({20, 900, 7, 4});
    RunTo(60.0);
    m_Fsm->ChangePhase(GamePhase::GAME);
    // Twenty seconds of play contain a full interval. The baseline taken at this entry already
    // holds 20 wood, so the rise from 9 to 20 made out of play is not reported.
    RunTo(80.0);
    EXPECT_EQ(RavuvEvora::Orbix::Analytics::Core()->EventsNamed("resource").size(), 2u);
}

}  // namespace

namespace {
// A carrier holding a fixed amount of one resource.
class FixedWallet : public engine::Behaviour, public ICurrencyWallet {
public:
    int32_t m_Held = 0;
    bool HasCurrency(const CurrencyData*, int32_t _Amount) override { return m_Held >= _Amount; }
    // Subtracts without a check, so the amount has to be tested with HasCurrency beforehand or the
    // holding would go below zero.
    void SpendCurrency(const CurrencyData*, int32_t _Amount) override { m_Held -= _Amount; }
};
}  // namespace

TEST_F(TrackerManagerTest, AnUpgradePaidWithCarriedResourcesIsReportedAsASink) {
    m_Fsm->ChangePhase(GamePhase::LOADING);  // planet 1
    Clear();
    CurrencyData money;
    money.m_SaveKey = "Money";
    FixedWallet* wallet = engine::GameObject::Create("Wallet")->AddComponent<FixedWallet>();
    wallet->m_Held = 100;
    CurrencyWallet::Set(wallet);
    EXPECT_TRUE(CurrencyWallet::Pay(&money, 40, "PlayerUpgrade", "Speed"));
    // The first payment left 60 of the 100, which does not cover 400.
    EXPECT_FALSE(CurrencyWallet::Pay(&money, 400, "PlayerUpgrade", "Speed"));  // not carried: nothing paid
    // The wallet is a global setting. It is reset before the assertions, because a failing ASSERT
    // leaves the test at once and would keep this wallet set for later tests.
    CurrencyWallet::Set(nullptr);
    auto resources = RavuvEvora::Orbix::Analytics::Core()->EventsNamed("resource");
    // One event for two attempts: the refused payment must not be reported.
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].Data["flow_type"], "Sink");
    EXPECT_EQ(resources[0].Data["currency"], "Soft");
    EXPECT_FLOAT_EQ(resources[0].Data["amount"].get<float>(), 40.0f);
    EXPECT_EQ(resources[0].Data["item_type"], "PlayerUpgrade");
    EXPECT_EQ(resources[0].Data["item_id"], "Speed");
}
