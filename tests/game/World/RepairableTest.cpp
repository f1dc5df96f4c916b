/*
 * Follows repairable barricades and bridges from payment to the repaired state. Paying the need
 * repairs an untimed element at once; a remote entry with a timer leaves it pending until the
 * clock, a rewarded video or a bought pack ends the wait. The fixture's elements write their
 * transformations and repair events to logs that the tests compare line by line. Remote settings
 * are put in place before an element is built, and its entry is applied before Init; the restart
 * tests then build the element again and expect it to pick up the saved state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/LayerMask.h"
#include "engine/UI/Button.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "framework/Utils/Utilities.h"
#include "game/World/WorldElementFixture.h"
#include "gameplay/missions/GoalUnlockCondition.h"
#include "gameplay/player/TriggerHandler.h"
#include "gameplay/world/Revivable_Barrage.h"
#include "gameplay/world/Revivable_Bridge.h"
#include "gameplay/world/Transformation.h"
#include "ui/World/DisplayNeedCompletion.h"
#include "ui/World/RepairableTimer.h"

using Need = NeedCurrency::Need;

namespace {

// Notes each Play as "<object>.Play(<immediate>)".
class NotingTransformation : public Transformation {
public:
    // Static, so one log serves every instance and outlives a single test; SetUp empties it, or
    // lines from an earlier test would show up in the next.
    static inline std::vector<std::string> s_Log;
    // Does not call the base method, so a play leaves nothing but its log line. The flag tells an
    // animated change (0) from an immediate one (1).
    void Play(bool _Immediate) override {
        s_Log.push_back(GetGameObject()->Name() + ".Play(" + (_Immediate ? "1" : "0") + ")");
    }
};

using Config = RepairableRemoteConfig::RepairableConfig;

class RepairableTest : public worldtest::WorldElementTest {
protected:
    void SetUp() override {
        WorldElementTest::SetUp();
        NotingTransformation::s_Log.clear();
    }

    // A barricade at (x, 0, 0) needing 10 wood, with a sphere collider of radius 2.5 and a
    // rock in its repair container.
    Revivable_Barrage* MakeBarrage(const std::string& _Name, float _X, bool _RepairedAtStart = false,
                                   bool _WithGate = false) {
        // Stays open until the function returns, so the need, container, prefabs and rock are all
        // assigned while the batch is open.
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create(_Name, m_Root->GetTransform());
        go->GetTransform()->SetPosition({_X, 0.0f, 0.0f});
        go->AddComponent<engine::SphereCollider>()->SetRadius(2.5f);
        if (_WithGate) go->AddComponent<GoalUnlockCondition>();
        // The object's name becomes part of the log: for "EastBarrage" a play is noted as
        // "RepairedEastBarrage.Play(0)".
        engine::GameObject* repaired = engine::GameObject::Create("Repaired" + _Name, go->GetTransform());
        repaired->AddComponent<NotingTransformation>();
        auto* barrage = go->AddComponent<Revivable_Barrage>();
        barrage->m_RepairedAtStart = _RepairedAtStart;
        barrage->m_NeedCurrency = MakeNeed(_Name + "Need", go, {Need(m_Wood.get(), 10)});
        barrage->m_RepairTransfosContainer = repaired;
        barrage->m_TimerUIPrefab = Template("World/TestRepairTimer");
        barrage->m_DisplayNeedCompletionZonePrefab = Template("World/TestGauge");
        barrage->m_LastRockToRemove.emplace_back(engine::GameObject::Create("Rock", go->GetTransform()));
        // The name is captured by value because the parameter is a reference that may be gone when
        // the event fires. The returned subscription is stored in the fixture rather than dropped
        // at the end of this statement.
        m_Subscriptions.push_back(barrage->onRepaired.Subscribe([this, _Name] { m_Repaired.push_back(_Name); }));
        return barrage;
    }
    // The timer is in minutes: 45 is later shown as "00:45:00". Without resources the entry
    // carries a timer alone.
    static Config Entry(const std::string& _Name, float _Timer, std::vector<std::pair<std::string, int>> _Resources = {}) {
        Config config;
        config.name = _Name;
        config.timer = _Timer;
        for (auto& [type, amount] : _Resources) {
            RepairableRemoteConfig::RepairableResourceConfig resource;
            resource.type = type;
            resource.amount = amount;
            config.resources.push_back(resource);
        }
        return config;
    }
    void Pay(Revivable_Repairable* _Element) {
        NeedCurrency* need = _Element->m_NeedCurrency.Get();
        // Walks a copy of the needs, since Give acts on the same object whose list is being read.
        // Each currency gets exactly its remaining count, so one call completes the payment even
        // if part was given before.
        for (const Need& n : std::vector<Need>(need->m_Needs)) Give(need, n.m_Data.Get(), n.GetRemCount());
    }
    // Finds the button by its object name under the timer UI and presses it whether or not it is
    // showing. The element must already have a timer UI, as the pointer is used without a check.
    static void PressTimeCut(Revivable_Repairable* _Element) {
        for (auto* button : _Element->GetTimerUI()->GetGameObject()->GetComponentsInChildren<engine::UI::Button>(true))
            if (button->GetGameObject()->Name() == "TimeCutButton") button->Press();
    }

    // Names in the order their onRepaired events fired. Tests that restart clear it, so later
    // checks see only events raised by the rebuilt element.
    std::vector<std::string> m_Repaired;
    std::vector<engine::Subscription> m_Subscriptions;
};

}  // namespace

TEST_F(RepairableTest, AnUntimedRepairCompletesWhenPaidAndIsSavedOnce) {
    Remote();
    Revivable_Barrage* barrage = MakeBarrage("EastBarrage", 0.0f);
    // The barricade is already in the shared list before Init has been called.
    ASSERT_EQ(Revivable_Repairable::All.size(), 1u);
    EXPECT_EQ(Revivable_Repairable::All[0].Get(), barrage);
    barrage->Init(true);
    Frames(1);
    NeedCurrency* need = barrage->m_NeedCurrency.Get();
    ASSERT_TRUE(need->IsEnabled());
    EXPECT_EQ(barrage->GetTimerUI(), nullptr);  // no remote entry: never timed

    // Payment repairs, saves, plays and disables the need within this call; no frame runs before
    // the checks below.
    Pay(barrage);
    EXPECT_TRUE(barrage->IsRepaired());
    EXPECT_EQ(m_Repaired, (std::vector<std::string>{"EastBarrage"}));
    EXPECT_EQ(SavedState("Repairable", "EastBarrage"), 1);
    EXPECT_EQ(Checkpoints(), (std::vector<std::string>{"Checkpoint:Level_0:EastBarrage"}));
    EXPECT_EQ(NotingTransformation::s_Log, (std::vector<std::string>{"RepairedEastBarrage.Play(0)"}));
    EXPECT_FALSE(need->IsEnabled());
    EXPECT_TRUE(barrage->GetDisplayNeedCompletion()->IsCompleted());
    Seconds(1.0);  // its last rock shrinks away
    EXPECT_EQ(barrage->m_LastRockToRemove[0]->GetTransform()->LocalScale(), engine::Vector3::Zero());

    // After a restart it looks repaired at once, even outside every circle, and stays unpayable.
    Restart();
    NotingTransformation::s_Log.clear();
    m_Repaired.clear();
    barrage = MakeBarrage("EastBarrage", 0.0f);
    // No circle reaches the element here, as Init gets false and Revive is not called. The saved
    // state alone has to bring back the repaired look.
    barrage->Init(false);
    Frames(1);
    EXPECT_TRUE(barrage->IsRepaired());
    EXPECT_FALSE(barrage->m_NeedCurrency->IsEnabled());
    EXPECT_EQ(NotingTransformation::s_Log, (std::vector<std::string>{"RepairedEastBarrage.Play(1)"}));
    // Restoring a saved repair is not a new repair, so the event stays silent.
    EXPECT_TRUE(m_Repaired.empty());
}

TEST_F(RepairableTest, ARemoteEntryTimesTheRepairWhichCountsDownAndRevives) {
    Remote();  // chunk 30, threshold 15
    Revivable_Barrage* barrage = MakeBarrage("EastBarrage", 0.0f);
    Config entry = Entry("EastBarrage", 45.0f, {{"wood", 15}, {"Crystal", 3}});
    barrage->ApplyRemoteConfig(&entry);
    // Of the two resources just one reaches the need list: wood, whose count goes from 10 to 15.
    // Crystal leaves no need behind, otherwise the barricade would wait for a second payment.
    ASSERT_EQ(barrage->m_NeedCurrency->m_Needs.size(), 1u);
    EXPECT_EQ(barrage->m_NeedCurrency->m_Needs[0].m_Count, 15);
    EXPECT_TRUE(m_Log.Contains("Apply remote config " + entry.ToString() + " for EastBarrage"));
    barrage->Init(true);
    Frames(1);
    ASSERT_NE(barrage->GetTimerUI(), nullptr);
    EXPECT_EQ(barrage->GetTimerUI()->reduceTimeSuggestedRv, "EastBarrageSuggested");
    // The timer UI exists from Init on but stays disabled until the repair is pending and the
    // astronaut stands in the zone; the steps below meet these two conditions one after the other.
    EXPECT_FALSE(barrage->GetTimerUI()->IsEnabled());

    Pay(barrage);
    EXPECT_TRUE(barrage->IsRepairedPending());
    EXPECT_FALSE(barrage->IsRepaired());
    // The pending state is saved as soon as the need is paid, which is what lets a restart resume
    // the countdown.
    EXPECT_TRUE(m_Save->GetRepairablePending(barrage->GetGameObject()));
    EXPECT_FALSE(barrage->GetTimerUI()->IsEnabled());  // the astronaut is not in the zone
    barrage->OnEnter(0);
    EXPECT_TRUE(barrage->GetTimerUI()->IsEnabled());
    Frames(1);
    EXPECT_EQ(barrage->GetTimerUI()->TimerText(), "00:45:00");
    EXPECT_EQ(barrage->GetTimerUI()->TimeCutCaption(), "UNLOCK_NOW");  // 45 < 60: the cut removes it all
    barrage->OnExit(0);
    EXPECT_FALSE(barrage->GetTimerUI()->IsEnabled());

    // 44 of the 45 minutes pass and the repair must still be pending; the one minute that follows
    // makes the elapsed time equal to the timer, which is enough. The frame after each jump gives
    // the element its chance to notice the new time.
    Later(44.0);
    Frames(1);
    EXPECT_FALSE(barrage->IsRepaired());
    Later(1.0);
    Frames(1);
    EXPECT_TRUE(barrage->IsRepaired());
    EXPECT_FALSE(barrage->IsRepairedPending());
    EXPECT_EQ(m_Repaired, (std::vector<std::string>{"EastBarrage"}));
}

TEST_F(RepairableTest, TimeCutsByVideoAndTheirSizesAndAShortTimerOffersNone) {
    struct Case {
        float timer;
        double leftAfterOneCut;
        bool button;
    };
    // With a chunk of 30 and a threshold of 15 minutes, 45 is below two chunks and is cleared by
    // one cut, 90 loses one chunk and keeps 60, and 10 is under the threshold, so no button is
    // offered and all 10 remain.
    const Case cases[] = {{45.0f, 0.0, true}, {90.0f, 60.0, true}, {10.0f, 10.0, false}};
    Remote();
    CreateAdManager();
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        const std::string name = "Barrage" + std::to_string(index++);
        // The index was already raised on the line above, so the barricades Barrage0, Barrage1 and
        // Barrage2 stand at x = 10, 20 and 30.
        Revivable_Barrage* barrage = MakeBarrage(name, 10.0f * index);
        Config entry = Entry(name, c.timer);
        barrage->ApplyRemoteConfig(&entry);
        barrage->Init(true);
        Frames(1);
        Pay(barrage);
        Frames(1);
        EXPECT_EQ(barrage->GetTimerUI()->IsTimeCutShown(), c.button);
        if (c.button) {
            // The list of shown videos grows across the cases, so each case compares against its
            // own starting size instead of a fixed number.
            size_t shows = m_Ads.Rewarded->m_Shows.size();
            PressTimeCut(barrage);  // hidden while the astronaut is away: nothing
            EXPECT_EQ(m_Ads.Rewarded->m_Shows.size(), shows);
            barrage->OnRVAvailable(true);  // as the advert manager reports it
            barrage->OnEnter(0);
            Frames(1);  // the shown video option is reported as suggested
            EXPECT_TRUE(m_Log.Contains("Suggest RV " + name + "Suggested"));
            PressTimeCut(barrage);
            ASSERT_EQ(m_Ads.Rewarded->m_Shows.size(), shows + 1);
            EXPECT_EQ(m_Ads.Rewarded->m_Shows.back(), "BarrageTimeReduce");
            // The cut is earned by finishing the video, not by pressing the button. The remaining
            // time is read straight after this, with no frame in between.
            m_Ads.Rewarded->Complete();
        }
        // Several frames have run by now, yet the value must match to a millionth of a minute: the
        // countdown follows the clock that Later moves, not the frame steps.
        EXPECT_NEAR(barrage->GetRemainingTime().TotalMinutes(), c.leftAfterOneCut, 1e-6);
        // A timer cut to zero does not repair by itself; the element completes in its next frame.
        Frames(1);
        EXPECT_EQ(barrage->IsRepaired(), c.leftAfterOneCut <= 0.0);
    }
}

TEST_F(RepairableTest, APendingRepairResumesAfterARestartAndTheNoTimersPackCompletesIt) {
    struct Case {
        double awayMinutes;
        bool packBought;
        bool repairedAtFirstFrame;
    };
    // The pack stays bought: its case comes last.
    const Case cases[] = {{10.0, false, false}, {120.0, false, true}, {10.0, true, true}};
    Remote();
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.awayMinutes) + (c.packBought ? " pack" : ""));
        const std::string name = "Barrage" + std::to_string(index++);
        Revivable_Barrage* barrage = MakeBarrage(name, 0.0f);
        Config entry = Entry(name, 60.0f);
        barrage->ApplyRemoteConfig(&entry);
        barrage->Init(true);
        Frames(1);
        Pay(barrage);
        ASSERT_TRUE(barrage->IsRepairedPending());
        // Bought after the payment and before the restart, with no frame in between, so it is the
        // rebuilt element that has to act on it.
        if (c.packBought) m_Save->BoughtAPack("NoMoreTimeBubble");
        Later(c.awayMinutes);

        Restart();
        m_Repaired.clear();
        barrage = MakeBarrage(name, 0.0f);
        // The rebuilt element gets its remote entry again before Init, as it did the first time.
        barrage->ApplyRemoteConfig(&entry);
        barrage->Init(false);
        // Holds for all three cases: even with the time used up or the pack bought, Init(false)
        // does not finish the repair. That takes the revival and the frame below.
        EXPECT_FALSE(barrage->IsRepaired());
        barrage->Revive(false);  // a circle reaches it
        Frames(1);
        EXPECT_EQ(barrage->IsRepaired(), c.repairedAtFirstFrame);
        // Unlike a repair that was already saved as done, one that finishes after the restart
        // still raises its event, exactly once.
        EXPECT_EQ(m_Repaired.size(), c.repairedAtFirstFrame ? 1u : 0u);
        if (!c.repairedAtFirstFrame) {
            EXPECT_TRUE(barrage->IsRepairedPending());
            // The price was paid before the restart, so the need must not open for a second
            // payment while the timer runs.
            EXPECT_FALSE(barrage->m_NeedCurrency->IsEnabled());
            barrage->OnEnter(0);
            EXPECT_EQ(barrage->GetTimerUI()->TimerText(), "00:50:00");
        }
    }
}

// The clock is not moved in this test, so the 600 minutes cannot run out and the pack alone can
// explain the repair.
TEST_F(RepairableTest, BuyingTheNoTimersPackWhileATimerRunsRepairsAtTheNextFrame) {
    Remote();
    Revivable_Barrage* barrage = MakeBarrage("EastBarrage", 0.0f);
    Config entry = Entry("EastBarrage", 600.0f);
    barrage->ApplyRemoteConfig(&entry);
    barrage->Init(true);
    Frames(1);
    Pay(barrage);
    Frames(1);
    ASSERT_TRUE(barrage->IsRepairedPending());
    m_Save->BoughtAPack("NoMoreTimeBubble");
    Frames(1);
    EXPECT_TRUE(barrage->IsRepaired());
}

TEST_F(RepairableTest, RepairedAtStartSavesOnFirstRevivalWithoutTheRepairEvents) {
    Remote();
    Revivable_Barrage* barrage = MakeBarrage("OldBarrage", 0.0f, true);
    barrage->Init(true);
    EXPECT_TRUE(barrage->IsRepaired());
    EXPECT_EQ(SavedState("Repairable", "OldBarrage"), 1);
    // Must come before the loop, which would pass without checking anything on an empty log. The
    // number of plays is left open; what matters is that every one is immediate.
    ASSERT_FALSE(NotingTransformation::s_Log.empty());
    for (const std::string& play : NotingTransformation::s_Log) EXPECT_EQ(play, "RepairedOldBarrage.Play(1)");
    // The repaired state reaches the save, yet neither the repair event nor a checkpoint is
    // raised, because nobody paid for this repair.
    EXPECT_TRUE(m_Repaired.empty());
    EXPECT_TRUE(Checkpoints().empty());
    EXPECT_FALSE(barrage->m_NeedCurrency->IsEnabled());
}

TEST_F(RepairableTest, UnderLinearProgressionTheNeedWaitsForItsMissionStep) {
    Remote({{"LINEAR_PROGRESSION_ON_OFF", true}});
    // The two flags mean not repaired at the start, and fitted with a GoalUnlockCondition.
    Revivable_Barrage* barrage = MakeBarrage("GatedBarrage", 0.0f, false, true);
    barrage->SetCurrentGoal(false);
    barrage->Init(true);
    EXPECT_FALSE(barrage->m_NeedCurrency->IsEnabled());
    EXPECT_FALSE(barrage->GetDisplayNeedCompletion()->m_IsCurrentGoal);
    // Starting the condition enables the need directly, without a frame. Being the current goal is
    // a separate matter: the need is already open while the display still has its goal flag off.
    barrage->GetComponent<GoalUnlockCondition>()->SetStarted();
    EXPECT_TRUE(barrage->m_NeedCurrency->IsEnabled());
    barrage->SetCurrentGoal(true);
    EXPECT_TRUE(barrage->GetDisplayNeedCompletion()->m_IsCurrentGoal);
}

TEST_F(RepairableTest, TheTriggerZoneIsMadeFromTheElementsColliderUnlessOneRelaysToIt) {
    Remote();
    Revivable_Barrage* sphere = MakeBarrage("SphereBarrage", 0.0f);
    // The zone is added behind the children that MakeBarrage created, so it is looked up as the
    // last child.
    engine::GameObject* zone = sphere->GetGameObject()->ChildObjectAt(sphere->GetTransform()->ChildCount() - 1);
    ASSERT_EQ(zone->Name(), "TriggerHandler_Repairable");
    EXPECT_EQ(zone->Layer(), engine::LayerMask::NameToLayer("Trigger"));
    EXPECT_EQ(zone->GetComponent<TriggerHandler>()->HandlerGo(), sphere->GetGameObject());
    auto* collider = zone->GetComponent<engine::SphereCollider>();
    ASSERT_NE(collider, nullptr);
    // The zone gets its own trigger collider with the size of the element's sphere, so entering is
    // detected at the same radius of 2.5.
    EXPECT_FLOAT_EQ(collider->Radius(), 2.5f);
    EXPECT_TRUE(collider->IsTrigger());

    // An element whose relay already points at it gets no second zone.
    engine::GameObject* go = engine::GameObject::Create("RelayedBarrage", m_Root->GetTransform());
    {
        // The inner scope closes the batch before the children are examined below. This element
        // has no collider of its own; the relay child carries the box and is linked by hand.
        engine::AwakeBatch batch;
        engine::GameObject* relay = engine::GameObject::Create("Zone", go->GetTransform());
        relay->AddComponent<engine::BoxCollider>();
        relay->AddComponent<TriggerHandler>()->m_HandlerGo = go;
        auto* barrage = go->AddComponent<Revivable_Barrage>();
        barrage->m_NeedCurrency = MakeNeed("RelayedNeed", go, {Need(m_Wood.get(), 5)});
    }
    for (int32_t i = 0; i < go->GetTransform()->ChildCount(); ++i) EXPECT_NE(go->ChildObjectAt(i)->Name(), "TriggerHandler_Repairable");
}

TEST_F(RepairableTest, TheLevelGivesEachBarricadeItsEntryByExactKey) {
    // Two entries differ only in letter case and the wrong one comes first. A lookup that ignored
    // case would give the barricade 5 minutes and 40 gold instead of 20 minutes and 30 gold.
    Remote({{"REPAIRABLES_CONFIG_WORLD1",
             R"({"barricades":[{"name":"eastbarrage","timer":5,"resources":[{"type":"Gold","amount":40}]},
                               {"name":"EastBarrage","timer":20,"resources":[{"type":"Gold","amount":30}]}]})"}});
    Revivable_Barrage* barrage = MakeBarrage("EastBarrage", 0.0f);
    Revivable_Barrage* other = MakeBarrage("WestBarrage", 20.0f);
    m_Level->Init(0);
    EXPECT_TRUE(barrage->HasRemoteConfig());
    EXPECT_DOUBLE_EQ(barrage->RepairTotalTimer().TotalMinutes(), 20.0);
    EXPECT_EQ(barrage->m_NeedCurrency->m_Needs[0].m_Data.Get(), m_Gold.get());
    EXPECT_EQ(barrage->m_NeedCurrency->m_Needs[0].m_Count, 30);
    // Without an entry under its name the second barricade keeps the 10 wood it was built with.
    EXPECT_FALSE(other->HasRemoteConfig());
    EXPECT_EQ(other->m_NeedCurrency->m_Needs[0].m_Count, 10);
}

TEST_F(RepairableTest, ABridgeTakesItsEntryFromTheBridgesList) {
    // Both lists hold an entry named "EastBridge", so the values reveal which list was read: 5
    // minutes and 40 gold for barricades, 0 minutes and 12 gold for bridges. A timer of 0 still
    // counts as having an entry.
    Remote({{"REPAIRABLES_CONFIG_WORLD1",
             R"({"barricades":[{"name":"EastBridge","timer":5,"resources":[{"type":"Gold","amount":40}]}],
                 "bridges":[{"name":"EastBridge","timer":0,"resources":[{"type":"Gold","amount":12}]}]})"}});
    Revivable_Bridge* bridge = nullptr;
    {
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("EastBridge", m_Root->GetTransform());
        go->AddComponent<engine::SphereCollider>()->SetRadius(2.0f);
        bridge = go->AddComponent<Revivable_Bridge>();
        bridge->m_NeedCurrency = MakeNeed("EastBridgeNeed", go, {Need(m_Wood.get(), 10)});
    }
    m_Level->Init(0);
    EXPECT_TRUE(bridge->HasRemoteConfig());
    EXPECT_DOUBLE_EQ(bridge->RepairTotalTimer().TotalMinutes(), 0.0);
    EXPECT_EQ(bridge->m_NeedCurrency->m_Needs[0].m_Data.Get(), m_Gold.get());
    EXPECT_EQ(bridge->m_NeedCurrency->m_Needs[0].m_Count, 12);
}

TEST_F(RepairableTest, TwoElementsOfOneKindWithOneNameAreAContentError) {
    Remote();
    MakeBarrage("Gate", 0.0f);
    MakeBarrage("Gate", 10.0f);
    MakeBarrage("OtherGate", 20.0f);
    // Clears errors counted earlier, so the total below belongs to InitWorldElements alone.
    engine::ContentLog::ResetErrorCount();
    m_Level->InitWorldElements();
    // Their need spots, named after them, would share their given counts as well.
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 2);
    EXPECT_TRUE(m_Log.Contains("two Repairable elements are named \"Gate\""));
    EXPECT_TRUE(m_Log.Contains("two NeedCurrency elements are named \"GateNeed\""));
    // The errors were provoked on purpose, so the count goes back to zero before the test ends.
    engine::ContentLog::ResetErrorCount();
}
