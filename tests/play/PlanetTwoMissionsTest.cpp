#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "engine/UI/Button.h"
#include "engine/UI/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "flow/GameManager.h"
#include "flow/LevelData.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/GoalCurrencySpot.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/GenerateCurrency.h"
#include "gameplay/world/HUB.h"
#include "gameplay/world/HUB_Worker.h"
#include "gameplay/world/Revivable_HUBWorkerHouse.h"
#include "gameplay/world/Revivable_NewSpaceship.h"
#include "gameplay/world/Revivable_Teleporter.h"
#include "platform/save/SaveValue.h"
#include "support/game/GameSceneFixture.h"
#include "ui/AffectationButton.h"
#include "ui/AffectationUI.h"
#include "ui/CurrencyLine.h"
#include "ui/GoalView.h"

namespace {

// Planet 2's missions past its extractor, played on the game's own content. Each test
// starts the planet at one mission (the earlier ones saved as reached, as after playing
// them), follows it through its element and closes the game in the middle of it once.
class PlanetTwoMissionsTest : public outpost::gametest::GameSceneTest {
protected:
    void Play() {
        ASSERT_NO_FATAL_FAILURE(StartPlanet(2));
        Equipped();
    }
    void EquipAstronaut() { m_Stack = Equip(m_Player, 200); }
    void Equipped() {
        EquipAstronaut();
        m_Panel = SingletonMB<GoalView>::Instance();
        ASSERT_NE(m_Panel, nullptr);
        RunFrames(2);
    }
    // The game closes and starts again from what is on disk.
    void Reload() {
        ASSERT_NO_FATAL_FAILURE(Restart());
        ASSERT_EQ(Game()->GetLevel()->GetGameObject()->Name(), "Planet2");
        Equipped();
    }
    // The planet resumed at `_Mission`: every mission before it played in an earlier session.
    void StartAt(const std::string& _Mission) {
        Play();
        for (const engine::Ref<GoalStep>& step : Game()->GetLevel()->m_GoalSteps) {
            if (step->GetGameObject()->Name() == _Mission) break;
            Save()->ReachGoal(step->GetGameObject()->Name());
        }
        Reload();
        ASSERT_EQ(Current(), _Mission);
    }
    static std::string Current() {
        GoalStep* step = Game()->GetLevel()->GetCurrentGoal();
        return step ? step->GetGameObject()->Name() : std::string("<none>");
    }
    static GoalStep* Step(const std::string& _Mission) {
        for (const engine::Ref<GoalStep>& step : Game()->GetLevel()->m_GoalSteps)
            if (step && step->GetGameObject()->Name() == _Mission) return step.Get();
        return nullptr;
    }
    std::string Text() const { return m_Panel->m_GoalText->GetText(); }
    // What the panel's resource lines show, by resource.
    std::map<std::string, std::string> Lines() const {
        std::map<std::string, std::string> lines;
        for (const auto& [key, line] : m_Panel->CurrencyLines())
            if (line && line->GetGameObject()->ActiveSelf()) lines[key] = line->m_CountText->GetText();
        return lines;
    }
    void Home() { MoveTo({4.0f, 0.0f, -3.0f}); }
    // Comes to a stop at the position (the zones there hear the stop).
    void StopAt(engine::Vector3 _Position) {
        MoveTo(_Position);
        m_Player->ChangeState(Player::State::RUN);
        RunFrames(10);
    }
    // Brings what the need spot still asks and stands there until it is paid in full.
    bool Pay(NeedCurrency* _Need) {
        for (const NeedCurrency::Need& need : _Need->m_Needs) m_Stack->GiveCurrency(need.m_Data.Get(), need.GetRemCount());
        MoveTo(_Need->GetTransform()->Position());
        const bool paid = RunUntil([_Need] { return _Need->IsValidated(); }, 10.0);
        Home();
        return paid;
    }
    // Counts the ends and the real plays of the current step from now on.
    void Follow(GoalStep* _Step) {
        m_Ended = m_Played = 0;
        m_EndSub = _Step->onStepEnded.Subscribe([this](GoalStep*) { ++m_Ended; });
        m_PlaySub = _Step->onStepNotInstantSkipped.Subscribe([this](GoalStep*) { ++m_Played; });
    }
    bool WaitForMission(const std::string& _Mission) {
        return RunUntil([&_Mission] { return Current() == _Mission; }, 10.0);
    }
    void TearDown() override {
        m_EndSub.Unsubscribe();
        m_PlaySub.Unsubscribe();
        GameSceneTest::TearDown();
    }

    GoalView* m_Panel = nullptr;
    int m_Ended = 0;
    int m_Played = 0;
    engine::Subscription m_EndSub;
    engine::Subscription m_PlaySub;
};

TEST_F(PlanetTwoMissionsTest, ThePlanetsChainRunsFromTheFoodDepotToTheShipsThreeRepairs) {
    Play();
    std::vector<std::string> names;
    for (const engine::Ref<GoalStep>& step : Game()->GetLevel()->m_GoalSteps) {
        ASSERT_TRUE(step);
        names.push_back(step->GetGameObject()->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Mission1_DropFood", "Mission2_UnlockGoldExtractor",
                                               "Mission3_UpgradeGoldExtractor", "Mission4_CollectGold",
                                               "Mission5_AssignWorker", "Mission6_CollectFromHUB",
                                               "Mission7_AsteroidStone", "Mission8_UnlockNorthWestBubble",
                                               "Mission8b_AssignSecondWorker", "Mission9_UseTeleporter",
                                               "Mission10_RepairHull",
                                               "Mission11_RepairEngine", "Mission12_RepairCockpit"}));
    // The mission count the planets' numbering relies on.
    auto* data = engine::Resources::Load<LevelData>("Levels/Planet2Data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetGoalStepCount(), static_cast<int32_t>(names.size()));
}

// The first unit out of the extractor, then the first out of the HUB: both always played.
TEST_F(PlanetTwoMissionsTest, TheGoldAndHubStepsEndOnTheFirstUnitTakenAlsoAfterARestart) {
    StartAt("Mission4_CollectGold");
    EXPECT_EQ(Text(), "Collect <sprite name=\"Gold\"> from the extractor");
    auto* extractor = Find<GenerateCurrency>("GoldExtractor");
    ASSERT_NE(extractor, nullptr);
    ASSERT_TRUE(Pay(extractor->m_NeedCurrency.Get()));
    ASSERT_TRUE(RunUntil([extractor] { return extractor->m_Count >= 1; }, 10.0));
    Reload();
    ASSERT_EQ(Current(), "Mission4_CollectGold");
    extractor = Find<GenerateCurrency>("GoldExtractor");
    ASSERT_TRUE(extractor->IsGenerating());
    Follow(Step("Mission4_CollectGold"));
    ASSERT_TRUE(RunUntil([extractor] { return extractor->m_Count >= 1; }, 10.0));
    MoveTo(extractor->GetTransform()->Position());
    ASSERT_TRUE(WaitForMission("Mission5_AssignWorker"));
    EXPECT_EQ(m_Ended, 1);
    EXPECT_TRUE(Save()->IsGoalReached("Mission4_CollectGold"));
    Home();

    Save()->ReachGoal("Mission5_AssignWorker");
    Reload();
    ASSERT_EQ(Current(), "Mission6_CollectFromHUB");
    Seconds(1.0);
    Reload();  // closed once more while the HUB step runs
    ASSERT_EQ(Current(), "Mission6_CollectFromHUB");
    EXPECT_EQ(Text(), "Collect resources from the HUB");
    HUB* hub = SingletonMB<HUB>::Instance();
    ASSERT_NE(hub, nullptr);
    Follow(Step("Mission6_CollectFromHUB"));
    engine::Vector3 spot;
    ASSERT_EQ(hub->LockWorkerTarget(spot), 0);
    auto* item = engine::Instantiate(Data("Stone")->m_Prefab, spot, engine::Quaternion::Identity());
    item->SetPassive();
    hub->GiveCurrency(item, 2);
    Seconds(1.0);
    EXPECT_EQ(m_Ended, 0);
    MoveTo(hub->GetTransform()->Position());
    ASSERT_TRUE(WaitForMission("Mission7_AsteroidStone"));
    EXPECT_EQ(m_Ended, 1);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(PlanetTwoMissionsTest, TheWorkerStepEndsWhenTheRepairedHousesWorkerIsAssignedAndRewardsGold) {
    StartAt("Mission5_AssignWorker");
    EXPECT_EQ(Text(), "Give the worker a resource");
    auto* house = Find<Revivable_HUBWorkerHouse>("HUBWorkerHouse1");
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(Pay(house->m_NeedCurrency.Get()));
    ASSERT_TRUE(house->IsRepaired());
    // Closed before choosing: the step is played again, the house stays repaired.
    Reload();
    ASSERT_EQ(Current(), "Mission5_AssignWorker");
    house = Find<Revivable_HUBWorkerHouse>("HUBWorkerHouse1");
    EXPECT_TRUE(house->IsRepaired());
    EXPECT_FALSE(house->WorkerHasAffectation());
    Follow(Step("Mission5_AssignWorker"));
    const int32_t gold = m_Stack->GetCurrencyCount(Data("Gold"));
    MoveTo(house->GetTransform()->Position());
    ASSERT_TRUE(RunUntil([house] { return house->m_IsPanelShown; }, 2.0));
    Seconds(0.3);  // the panel fades in
    AffectationUI* panel = house->m_AffectationUI.Get();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->m_Buttons.empty());
    panel->m_Buttons.front()->m_Button->Press();
    EXPECT_TRUE(house->WorkerHasAffectation());
    ASSERT_TRUE(WaitForMission("Mission6_CollectFromHUB"));
    EXPECT_EQ(m_Ended, 1);
    EXPECT_TRUE(Save()->IsGoalReached("Mission5_AssignWorker"));
    EXPECT_TRUE(RunUntil([&] { return m_Stack->GetCurrencyCount(Data("Gold")) == gold + 10; }, 3.0));
}

// The north-west bubble frees the second worker; its mission follows it to its house and
// ends when it is given a resource.
TEST_F(PlanetTwoMissionsTest, TheSecondWorkerFreedByTheNorthWestBubbleIsAssignedInItsOwnMission) {
    StartAt("Mission8_UnlockNorthWestBubble");
    auto* worker = Find<HUB_Worker>("HUBWorker2");
    ASSERT_NE(worker, nullptr);
    EXPECT_FALSE(worker->m_IsSaved);
    ASSERT_TRUE(Pay(Find<BubbleSpot>("NorthWestBubble")->GetNeedCurrency()));
    ASSERT_TRUE(WaitForMission("Mission8b_AssignSecondWorker"));
    EXPECT_EQ(Text(), "Give the worker a resource");
    ASSERT_TRUE(RunUntil([worker] { return worker->m_IsSaved; }, 5.0));
    EXPECT_TRUE(Game()->GetLevel()->IsWorkerGoalValidated());
    auto* house = Find<Revivable_HUBWorkerHouse>("HUBWorkerHouse2");
    ASSERT_TRUE(RunUntil([house] { return house->m_NeedCurrency->IsEnabled(); }, 5.0));
    ASSERT_TRUE(Pay(house->m_NeedCurrency.Get()));
    ASSERT_TRUE(house->IsRepaired());
    // Closed before choosing: the worker is back at its repaired house and the step runs again.
    Reload();
    ASSERT_EQ(Current(), "Mission8b_AssignSecondWorker");
    house = Find<Revivable_HUBWorkerHouse>("HUBWorkerHouse2");
    worker = Find<HUB_Worker>("HUBWorker2");
    EXPECT_TRUE(house->IsRepaired());
    EXPECT_TRUE(worker->m_IsSaved);
    EXPECT_EQ(worker->GetState(), HUB_Worker::State::WAITING_ASSIGNATION);
    Follow(Step("Mission8b_AssignSecondWorker"));
    const int32_t stone = m_Stack->GetCurrencyCount(Data("Stone"));
    MoveTo(house->GetTransform()->Position());
    ASSERT_TRUE(RunUntil([house] { return house->m_IsPanelShown; }, 2.0));
    Seconds(0.3);  // the panel fades in
    ASSERT_FALSE(house->m_AffectationUI->m_Buttons.empty());
    house->m_AffectationUI->m_Buttons.front()->m_Button->Press();
    EXPECT_TRUE(house->WorkerHasAffectation());
    ASSERT_TRUE(WaitForMission("Mission9_UseTeleporter"));
    EXPECT_EQ(m_Ended, 1);
    EXPECT_TRUE(Save()->IsGoalReached("Mission8b_AssignSecondWorker"));
    EXPECT_TRUE(RunUntil([&] { return m_Stack->GetCurrencyCount(Data("Stone")) == stone + 10; }, 3.0));
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(PlanetTwoMissionsTest, AWorkerAssignedBeforeItsStepCompletesItAtOnce) {
    StartAt("Mission4_CollectGold");
    auto* house = Find<Revivable_HUBWorkerHouse>("HUBWorkerHouse1");
    ASSERT_TRUE(Pay(house->m_NeedCurrency.Get()));
    MoveTo(house->GetTransform()->Position());
    ASSERT_TRUE(RunUntil([house] { return house->m_IsPanelShown; }, 2.0));
    Seconds(0.3);
    house->m_AffectationUI->m_Buttons.front()->m_Button->Press();
    ASSERT_TRUE(house->WorkerHasAffectation());
    Home();
    Save()->ReachGoal("Mission4_CollectGold");
    Save()->StoreCachedFiles();
    NewStore();
    Play();
    EXPECT_TRUE(WaitForMission("Mission6_CollectFromHUB"));
    EXPECT_TRUE(Save()->IsGoalReached("Mission5_AssignWorker"));
}

TEST_F(PlanetTwoMissionsTest, TheAsteroidFallsAndTheStepEndsOnTheTenthStonePickedAlsoAfterARestart) {
    StartAt("Mission7_AsteroidStone");
    auto* spot = Find<GoalCurrencySpot>("MissionAsteroidSpot");
    ASSERT_NE(spot, nullptr);
    // The camera shows the fall and comes back before the astronaut moves again.
    auto landed = [&spot] {
        return spot->m_Currencies.size() == 12u && !spot->IsRunning() && !Game()->GetLevel()->HasPendingTransition();
    };
    EXPECT_EQ(Text(), "Collect 0/10 <sprite name=\"Stone\"> from the asteroid");
    ASSERT_TRUE(RunUntil(landed, 10.0));
    auto lying = [&spot] {
        std::vector<Currency*> items;
        for (const engine::Ref<Currency>& ref : spot->m_Currencies)
            if (Currency* item = ref.Get(); item && !item->IsCollected()) items.push_back(item);
        return items;
    };
    // The astronaut walks over the items one after the other.
    auto walkOver = [&](int32_t _Picked) {
        for (int i = 0; i < 40 && spot->m_CollectedCount < _Picked && !lying().empty(); ++i)
            MoveTo(lying().front()->GetTransform()->Position());
    };
    walkOver(4);
    const int32_t picked = spot->m_CollectedCount;
    ASSERT_GE(picked, 4);
    EXPECT_EQ(Text(), "Collect " + std::to_string(picked) + "/10 <sprite name=\"Stone\"> from the asteroid");
    Home();

    // Closed mid-way: the loose items are gone, a new asteroid falls and the count restarts.
    Reload();
    ASSERT_EQ(Current(), "Mission7_AsteroidStone");
    spot = Find<GoalCurrencySpot>("MissionAsteroidSpot");
    Follow(Step("Mission7_AsteroidStone"));
    EXPECT_EQ(Text(), "Collect 0/10 <sprite name=\"Stone\"> from the asteroid");
    ASSERT_TRUE(RunUntil(landed, 10.0));
    const int32_t stone = m_Stack->GetCurrencyCount(Data("Stone"));
    walkOver(10);
    EXPECT_GE(spot->m_CollectedCount, 10);
    EXPECT_FALSE(lying().empty());  // more than the mission asked for still lies there
    ASSERT_TRUE(WaitForMission("Mission8_UnlockNorthWestBubble"));
    EXPECT_EQ(m_Ended, 1);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Data("Stone")), stone + spot->m_CollectedCount);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(PlanetTwoMissionsTest, WithTheBubbleAlreadyInflatedTheAsteroidStepCompletesAtOnceAndNothingFalls) {
    StartAt("Mission7_AsteroidStone");
    auto* bubble = Find<BubbleSpot>("NorthWestBubble");
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(Pay(bubble->GetNeedCurrency()));
    ASSERT_TRUE(RunUntil([bubble] { return bubble->IsInflated(); }, 5.0));
    Reload();
    auto* spot = Find<GoalCurrencySpot>("MissionAsteroidSpot");
    EXPECT_FALSE(spot->IsRunning());
    EXPECT_EQ(spot->GetAsteroid(), nullptr);
    // Validated at once, then the unlock step too: the bubble is already there.
    EXPECT_TRUE(WaitForMission("Mission8b_AssignSecondWorker"));
    EXPECT_TRUE(Save()->IsGoalReached("Mission7_AsteroidStone"));
    EXPECT_TRUE(Save()->IsGoalReached("Mission8_UnlockNorthWestBubble"));
    EXPECT_EQ(spot->GetAsteroid(), nullptr);
    EXPECT_TRUE(spot->m_Currencies.empty());
}

TEST_F(PlanetTwoMissionsTest, TheTeleporterStepEndsOnTheTripFromItsPadAndRewardsGold) {
    StartAt("Mission9_UseTeleporter");
    EXPECT_EQ(Text(), "Use the teleporter");
    auto* south = Find<Revivable_Teleporter>("TeleporterSouth");
    auto* north = Find<Revivable_Teleporter>("TeleporterNorth");
    ASSERT_TRUE(south && north);
    ASSERT_TRUE(Pay(south->m_NeedCurrency.Get()));
    ASSERT_TRUE(Pay(north->m_NeedCurrency.Get()));
    Reload();
    ASSERT_EQ(Current(), "Mission9_UseTeleporter");
    south = Find<Revivable_Teleporter>("TeleporterSouth");
    north = Find<Revivable_Teleporter>("TeleporterNorth");
    ASSERT_TRUE(south->IsUsable());
    Follow(Step("Mission9_UseTeleporter"));
    EXPECT_EQ(m_Played, 0);  // always played: never reported as skipped or not
    const int32_t gold = m_Stack->GetCurrencyCount(Data("Gold"));
    StopAt(south->GetTransform()->Position());
    EXPECT_LT((m_Player->GetTransform()->Position() - north->GetTransform()->Position()).Magnitude(), 0.5f);
    ASSERT_TRUE(WaitForMission("Mission10_RepairHull"));
    EXPECT_EQ(m_Ended, 1);
    EXPECT_TRUE(RunUntil([&] { return m_Stack->GetCurrencyCount(Data("Gold")) == gold + 15; }, 3.0));
}

TEST_F(PlanetTwoMissionsTest, EachShipStepListsItsNeedsAndEndsWhenTheShipReachesTheNextRepair) {
    StartAt("Mission10_RepairHull");
    auto* ship = Find<Revivable_NewSpaceship>("Spaceship");
    auto* bubble = Find<BubbleSpot>("NorthWestBubble");
    ASSERT_TRUE(ship && bubble);
    EXPECT_EQ(Text(), "Repair the spaceship's hull <sprite name=\"Spaceship\">");
    // The ship stands behind the north-west bubble.
    ASSERT_TRUE(Pay(bubble->GetNeedCurrency()));
    ASSERT_TRUE(RunUntil([ship] { return ship->IsRevived(); }, 5.0));
    RunFrames(2);
    EXPECT_EQ(Lines(), (std::map<std::string, std::string>{{"Stone", "20"}}));
    // Part of the hull paid, then the game closes.
    NeedCurrency* hull = ship->GetStepNeeds(0);
    m_Stack->GiveCurrency(Data("Stone"), 5);
    MoveTo(hull->GetTransform()->Position());
    ASSERT_TRUE(RunUntil([&] { return m_Stack->GetCurrencyCount(Data("Stone")) == 0; }, 5.0));
    const std::map<std::string, std::string> rest{{"Stone", "15"}};
    EXPECT_TRUE(RunUntil([&] { return Lines() == rest; }, 2.0));  // once the stones have landed
    Home();
    Reload();
    ASSERT_EQ(Current(), "Mission10_RepairHull");
    ship = Find<Revivable_NewSpaceship>("Spaceship");
    EXPECT_EQ(Lines(), (std::map<std::string, std::string>{{"Stone", "15"}}));
    Follow(Step("Mission10_RepairHull"));
    ASSERT_TRUE(Pay(ship->GetStepNeeds(0)));
    EXPECT_EQ(m_Ended, 0);  // the ship reports the step after its bonus choice
    ASSERT_TRUE(WaitForMission("Mission11_RepairEngine"));
    EXPECT_EQ(m_Ended, 1);
    EXPECT_EQ(Text(), "Repair the spaceship's engine <sprite name=\"Spaceship\">");
    EXPECT_EQ(Lines(), (std::map<std::string, std::string>{{"Stone", "20"}, {"Gold", "10"}}));
    Follow(Step("Mission11_RepairEngine"));
    ASSERT_TRUE(Pay(ship->GetStepNeeds(1)));
    ASSERT_TRUE(WaitForMission("Mission12_RepairCockpit"));
    EXPECT_EQ(m_Ended, 1);
    EXPECT_EQ(Lines(), (std::map<std::string, std::string>{{"Gold", "20"}}));
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

// The hull is paid and the game closes before the ship has reported the repair: the
// mission finds its repair done and completes at once.
TEST_F(PlanetTwoMissionsTest, AShipStepAlreadyRepairedCompletesAtOnce) {
    StartAt("Mission10_RepairHull");
    auto* ship = Find<Revivable_NewSpaceship>("Spaceship");
    ASSERT_TRUE(Pay(Find<BubbleSpot>("NorthWestBubble")->GetNeedCurrency()));
    ASSERT_TRUE(RunUntil([ship] { return ship->IsRevived(); }, 5.0));
    ASSERT_TRUE(Pay(ship->GetStepNeeds(0)));
    ASSERT_TRUE(ship->IsStepReached(0));
    Reload();
    ASSERT_EQ(Current(), "Mission10_RepairHull");
    EXPECT_TRUE(WaitForMission("Mission11_RepairEngine"));
    EXPECT_TRUE(Save()->IsGoalReached("Mission10_RepairHull"));
    ship = Find<Revivable_NewSpaceship>("Spaceship");
    EXPECT_EQ(ship->GetStep(), 1);
    EXPECT_TRUE(ship->GetStepNeeds(1)->IsEnabled());
}

// Each repair of the ship opens with its own mission: brought early, the resources stay in
// the bag, and a restart in the middle of the chain keeps the same order.
TEST_F(PlanetTwoMissionsTest, EachShipRepairIsPayableOnlyOnceItsMissionHasStartedAlsoAfterARestart) {
    StartAt("Mission9_UseTeleporter");
    auto* ship = Find<Revivable_NewSpaceship>("Spaceship");
    ASSERT_TRUE(Pay(Find<BubbleSpot>("NorthWestBubble")->GetNeedCurrency()));
    ASSERT_TRUE(RunUntil([ship] { return ship->IsRevived(); }, 5.0));
    const auto enabled = [&ship] {
        std::string out;
        for (int32_t i = 0; i < 3; ++i) out += ship->GetStepNeeds(i)->IsEnabled() ? "1" : "0";
        return out;
    };
    // Stands at a repair with what it needs; true when anything left the bag.
    const auto tryToPay = [this](NeedCurrency* _Need) {
        for (const NeedCurrency::Need& need : _Need->m_Needs) m_Stack->GiveCurrency(need.m_Data.Get(), need.GetRemCount());
        const std::vector<int32_t> carried = m_Stack->GetCurrencyCounts();
        MoveTo(_Need->GetTransform()->Position());
        Seconds(3.0);
        Home();
        return m_Stack->GetCurrencyCounts() != carried;
    };
    EXPECT_EQ(enabled(), "000");
    EXPECT_FALSE(tryToPay(ship->GetStepNeeds(0)));
    EXPECT_FALSE(ship->GetStepNeeds(0)->IsValidated());
    EXPECT_FALSE(ship->IsStepReached(0));
    EXPECT_EQ(Current(), "Mission9_UseTeleporter");

    // The teleporter mission played: the hull mission starts and its repair opens.
    auto* south = Find<Revivable_Teleporter>("TeleporterSouth");
    ASSERT_TRUE(Pay(south->m_NeedCurrency.Get()));
    ASSERT_TRUE(Pay(Find<Revivable_Teleporter>("TeleporterNorth")->m_NeedCurrency.Get()));
    StopAt(south->GetTransform()->Position());
    ASSERT_TRUE(WaitForMission("Mission10_RepairHull"));
    Home();
    EXPECT_EQ(enabled(), "100");
    EXPECT_FALSE(tryToPay(ship->GetStepNeeds(1)));
    ASSERT_TRUE(Pay(ship->GetStepNeeds(0)));
    ASSERT_TRUE(WaitForMission("Mission11_RepairEngine"));
    EXPECT_EQ(enabled(), "010");
    EXPECT_FALSE(tryToPay(ship->GetStepNeeds(2)));

    // Closed during the engine mission: the hull stays done, the engine payable.
    Reload();
    ASSERT_EQ(Current(), "Mission11_RepairEngine");
    ship = Find<Revivable_NewSpaceship>("Spaceship");
    ASSERT_TRUE(RunUntil([ship] { return ship->IsRevived(); }, 5.0));
    EXPECT_EQ(ship->GetStep(), 1);
    EXPECT_TRUE(ship->IsStepReached(0));
    EXPECT_EQ(enabled(), "010");
    ASSERT_TRUE(Pay(ship->GetStepNeeds(1)));
    ASSERT_TRUE(WaitForMission("Mission12_RepairCockpit"));
    EXPECT_EQ(enabled(), "001");
    ASSERT_TRUE(Pay(ship->GetStepNeeds(2)));
    EXPECT_TRUE(ship->IsRepaired());
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

}  // namespace
