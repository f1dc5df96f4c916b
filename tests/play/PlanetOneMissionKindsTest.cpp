/*
 * Plays planet 1's mission chain in the loaded game scene and checks the goal panel, the saved
 * goals and the analytics events as missions 4, 7, 8, 9 and 11 run. SetUp gives the remote values
 * and starts the planet; PlayUpTo then completes the earlier missions one after another, so each
 * test begins with its own step running. Reload saves, swaps the store and starts the planet
 * again. It replaces the cached player, stack, level and panel, but scene pointers held by a test
 * must be looked up again. Completed step names are kept in the fixture and add up across reloads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/UI/Button.h"
#include "engine/UI/Text.h"
#include "engine/rendering/Screen.h"
#include "flow/GameManager.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/GoalArrow.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/CurrencyZone.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/BagManager.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Revivable_SpaceShip.h"
#include "gameplay/world/Revivable_Worker.h"
#include "gameplay/world/Revivable_WorkerHouse.h"
#include "sdk/foundation/Orbix/Analytics.h"
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsCore.h"
#include "support/game/GameSceneFixture.h"
#include "ui/CurrencyLine.h"
#include "ui/GoalView.h"
#include "ui/World/BubbleSpotTimer.h"

using engine::Vector3;

namespace {

using Texts = std::vector<std::string>;

// Planet 1's rescue, worker-house, crate, sale and spaceship missions in the real scene:
// the astronaut is put where it pays or picks up, the elements answer as in play, and each
// step is reloaded from the files on disk in its middle.
class PlanetOneMissionKindsTest : public outpost::gametest::GameSceneTest {
protected:
    // The remote values are handed over before the scene loads, so the planet starts with them. A
    // fatal assertion in StartPlanet, called from here, keeps the test body from running; in the
    // other helpers it leaves just that helper.
    void SetUp() override {
        GameSceneTest::SetUp();
        m_Finger = PhoneTouches();
        RemoteReady(R"({"ADAPTATIVE_MONET_ENABLED":false,"RESSOURCE_NEED_MULTIPLIER_ROUNDED":1.0})");
        StartPlanet();
    }
    void TearDown() override {
        // The handler captures this fixture, so it is removed before the base class tears down.
        m_Completed.Unsubscribe();
        GameSceneTest::TearDown();
    }
    // Shared by SetUp and Reload, so all it fetches is fetched again on each start. In this class
    // the name hides the inherited StartPlanet that takes a planet and remote values.
    void StartPlanet() {
        LoadGameScene();
        Save()->SetTutoDone(true);  // a save from before the tutorial: it keeps its missions
        ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 600));
        RunFrames(2);
        m_Player = SingletonMB<Player>::Instance();
        m_Level = SingletonMB<Level>::Instance();
        m_Panel = SingletonMB<GoalView>::Instance();
        ASSERT_TRUE(m_Player && m_Level && m_Panel);
        m_Stack = m_Player->m_Stack.Get();
        ASSERT_NE(m_Stack, nullptr);
        // Makes room for what Pay and PlayUpTo hand out. It is set on each start because the stack
        // has just been fetched from the player again.
        m_Stack->m_MaxCapacity = 300;
        // Stores the name rather than the step pointer, so entries stay readable once the step's
        // scene is gone.
        m_Completed = m_Level->OnMissionCompleted.Subscribe(
            [this](GoalStep* _Step) { m_Completions.push_back(_Step->GetGameObject()->Name()); });
    }
    // The game closes with its files written and starts again from them.
    void Reload() {
        // The save must be written while the current store is still in place, so this comes before
        // NewStore.
        Save()->OnApplicationPause(true);
        m_Completed.Unsubscribe();
        // Clearing comes before the new start, so Progression() then shows what the relaunch
        // itself reports: nothing for a resumed step, or a start if the step were wrongly begun
        // anew.
        RavuvEvora::Orbix::Analytics::Core()->ClearEvents();
        NewStore();
        StartPlanet();
        RunFrames(60);  // the screens have faded in
    }
    int32_t Carried(const std::string& _Name) const { return m_Stack->GetCurrencyCount(Data(_Name)); }
    void StandAway() { MoveTo({2.0f, 0.0f, 0.0f}); }
    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame. The limit counts 60 frames a second: the default 20 seconds
    // allow 1200 frames. A timeout returns false, and the caller decides whether that is a
    // failure.
    bool RunUntil(const std::function<bool()>& _Condition, double _MaxSeconds = 20.0) {
        for (int i = 0; i < static_cast<int>(_MaxSeconds * 60.0); ++i) {
            if (_Condition()) return true;
            RunFrames(1);
        }
        return _Condition();
    }
    // Stands at the need spot with `_Share` of what it still asks (all of it by default).
    void Pay(NeedCurrency* _Need, int32_t _Count = -1) {
        ASSERT_NE(_Need, nullptr);
        int32_t given = 0;
        // Walks a copy of the needs, so a change to the spot's own list during the loop does not
        // disturb it.
        for (const NeedCurrency::Need& need : std::vector<NeedCurrency::Need>(_Need->m_Needs)) {
            // The count applies to each resource, not to the sum. With 10 on a spot asking 25 wood
            // and 15 stone, 10 of each are given, leaving 15 and 5. A negative count gives all
            // that remains.
            const int32_t count = _Count < 0 ? need.GetRemCount() : std::min(_Count, need.GetRemCount());
            m_Stack->GiveCurrency(need.m_Data.Get(), count);
            given += count;
        }
        // Taken before the move, while nothing has been paid yet: 40 remaining and 20 given make a
        // target of 20. The wait accepts less than the target, since resources already in the bag
        // can be paid too; a test that needs an exact part payment empties the bag first.
        const int32_t target = RemainingTotal(_Need) - given;
        MoveTo(_Need->GetTransform()->Position());
        ASSERT_TRUE(RunUntil([&] { return RemainingTotal(_Need) <= target; }, 10.0));
        // Leaving the spot keeps the astronaut from paying on with whatever the bag still holds.
        StandAway();
    }
    static int32_t RemainingTotal(NeedCurrency* _Need) {
        int32_t total = 0;
        for (const NeedCurrency::Need& need : _Need->m_Needs) total += need.GetRemCount();
        return total;
    }
    std::string CurrentStep() const {
        GoalStep* step = m_Level->GetCurrentGoal();
        return step ? step->GetGameObject()->Name() : "<none>";
    }
    GoalStep* Step(const std::string& _Name) const { return Find<GoalStep>(_Name); }
    bool RunUntilStep(const std::string& _Name) {
        // The name is compared first, so the step is looked up and dereferenced only when it is
        // the current one. Being current is not enough: callers act on the step, so it must have
        // started as well.
        return RunUntil([&] { return CurrentStep() == _Name && Step(_Name)->IsStarted(); });
    }
    std::string PanelText() const { return m_Panel->m_GoalText ? m_Panel->m_GoalText->GetText() : "<no text>"; }
    // The panel's resource line of that resource, "<none>" without one or when hidden.
    std::string NeedLine(const std::string& _SaveKey) const {
        // The container list is checked for being empty before its first entry is read. A hidden
        // container hides its lines, whatever the map still holds.
        if (m_Panel->m_RessourcesNeededContainer.empty() || !m_Panel->m_RessourcesNeededContainer[0] ||
            !m_Panel->m_RessourcesNeededContainer[0]->ActiveInHierarchy())
            return "<none>";
        auto it = m_Panel->CurrencyLines().find(_SaveKey);
        if (it == m_Panel->CurrencyLines().end() || !it->second || !it->second->GetGameObject()->ActiveInHierarchy())
            return "<none>";
        return it->second->m_CountText->GetText();
    }
    // Reduces the analytics events to short texts in the order they were sent, skipping other
    // names. A start carries its level_id and an end does not, so finishing mission 4 and entering
    // mission 5 reads "end", "start 5".
    static Texts Progression() {
        Texts events;
        for (const auto& e : RavuvEvora::Orbix::Analytics::Core()->Events()) {
            if (e.Name == "level_started")
                events.push_back("start " + std::to_string(e.Data["level_id"].get<int32_t>()));
            else if (e.Name == "level_completed")
                events.push_back("end");
        }
        return events;
    }
    // These lookups search by name on each call, so they give the current object after a Reload,
    // where a pointer saved earlier would not.
    BubbleSpot* Spot(const std::string& _Name) const { return Find<BubbleSpot>(_Name); }
    Revivable_Worker* Worker() const { return Find<Revivable_Worker>("RescuedWorker"); }
    Revivable_WorkerHouse* House() const { return Find<Revivable_WorkerHouse>("WorkerHouse"); }
    CurrencyZone* Grid() const { return House()->m_CurrencyZone.Get(); }
    // One settled item of the house's grid is picked up (items lie closer together than the
    // astronaut's reach, so it is taken by hand rather than by walking over the grid).
    void PickFromGrid() {
        CurrencyZone* grid = Grid();
        for (const CurrencyZone::DropSpot& spot : grid->m_DropSpots) {
            // An item still moving to its place is passed over, as is a slot without one. If no
            // slot qualifies, the loop runs out and the helper fails.
            if (spot.m_IsFree || spot.m_IsMoving || !spot.m_Currency) continue;
            const int32_t before = grid->GetNbSpotTaken();
            spot.m_Currency->Collect();
            RunFrames(2);
            // Compares with the count read before Collect, so one pick must free exactly one slot.
            // The two frames in between give the grid time to notice.
            ASSERT_EQ(grid->GetNbSpotTaken(), before - 1);
            return;
        }
        FAIL() << "no item on the grid";
    }
    // The astronaut carries none of that resource.
    void Drop(const std::string& _Resource) { m_Stack->SpendCurrency(Data(_Resource), Carried(_Resource)); }
    // Plays the planet's chain, mission by mission, up to the start of mission `_Mission`.
    void PlayUpTo(int _Mission) {
        // Mission m is at index m - 1, so `_Mission` must lie between 1 and 11; the index is not
        // checked. The same names are used to find the running step and to ask the save whether it
        // was reached.
        const Texts names{"Mission1_InflateNorth",      "Mission2_InflateEast",          "Mission3_RepairBarrage",
                          "Mission4_RescueWorker",      "Mission5_CollectWood",          "Mission6_RepairWorkerHouse",
                          "Mission7_CollectFromWorkerHouse", "Mission8_PickUpCrate",     "Mission9_SellResources",
                          "Mission10_InflateFarNorth",  "Mission11_RepairSpaceship"};
        // Completes missions 1 to `_Mission` - 1: PlayUpTo(4) plays 1, 2 and 3, then waits for 4
        // to start. Each round waits for the step to start, does what it asks, then waits for the
        // save to record it.
        for (int m = 1; m < _Mission; ++m) {
            ASSERT_TRUE(RunUntilStep(names[static_cast<size_t>(m - 1)])) << "mission " << m << " is " << CurrentStep();
            switch (m) {
                case 1: Pay(Spot("Bubble_North")->GetNeedCurrency()); break;
                case 2: Pay(Spot("EastCloseBubble")->GetNeedCurrency()); break;
                case 3: {
                    auto* barrage = Find<Revivable_Repairable>("EastBarrage");
                    // The barricade is not revived at first; the grown bubble paid for in mission
                    // 2 has to reach it, so payment waits for that.
                    ASSERT_TRUE(RunUntil([&] { return barrage->IsRevived(); }));
                    Pay(barrage->m_NeedCurrency.Get());
                    break;
                }
                case 4: Pay(Spot("SouthCloseBubble")->GetNeedCurrency()); break;
                // Tops the wood up to 12: with 5 carried it gives 7, and with 15 carried the max
                // keeps the amount at 0 instead of negative.
                case 5: m_Stack->GiveCurrency(Data("Wood"), std::max(0, 12 - Carried("Wood"))); break;
                case 6: Pay(House()->m_NeedCurrency.Get()); break;
                case 7:
                    // The grid is filled by hand rather than waiting for the house to produce;
                    // three items match the three picks the step counts.
                    Grid()->FillSlot(3);
                    for (int i = 0; i < 3; ++i) PickFromGrid();
                    break;
                case 8: MoveTo(Find<Currency>("SupplyCrate")->GetTransform()->Position()); break;
                case 9:
                    m_Stack->GiveCurrency(Data("Stone"), 20);
                    SellAll("Stone");
                    break;
                case 10: {
                    BubbleSpot* far = Spot("FarNorthBubble");
                    Pay(far->GetNeedCurrency());
                    // Its 20 minutes cut, the timer's button inflates it.
                    ASSERT_TRUE(far->IsInflatePending());
                    far->SkipTimer();
                    // The button offers to cut the timer while it runs and inflates once it is
                    // over, so the timer's UI needs these frames before the press.
                    RunFrames(2);
                    for (auto* button : far->GetTimerUI()->GetGameObject()->GetComponentsInChildren<engine::UI::Button>(true))
                        if (button->GetGameObject()->Name() == "InflateButton") button->Press();
                    ASSERT_TRUE(RunUntil([&] { return far->IsInflated(); }, 5.0));
                    break;
                }
                default: break;
            }
            ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached(names[static_cast<size_t>(m - 1)]); }))
                << "mission " << m;
        }
        ASSERT_TRUE(RunUntilStep(names[static_cast<size_t>(_Mission - 1)]));
        // A camera pan at the start of the mission may hold the astronaut, so the test is handed a
        // player that can move. The result is not asserted.
        RunUntil([&] { return !m_Player->IsBlocked(); });
    }
    // The HUD's bag button opens the sale in place; the whole row of that resource is sold.
    void SellAll(const std::string& _Resource) {
        // The HUD takes no tap while a camera pan holds the astronaut.
        ASSERT_TRUE(RunUntil([&] { return !m_Player->IsBlocked(); }));
        ASSERT_TRUE(m_Finger->Tap("Screens/ProgressionView/NewBag"));
        RunFrames(2);
        ASSERT_TRUE(m_Player->m_IsOnDesk);
        BagManager* bag = BagManager::Instance();
        ASSERT_NE(bag, nullptr);
        // From here the bag's handlers are called directly, in the order a player would trigger
        // them: open, slider, sell.
        bag->OnDeskViewOpened();
        int32_t row = -1;
        // The row is looked up by its resource, so the order of the bag's list does not matter. It
        // stays -1 when the resource is not on sale, which the assertion below reports.
        for (size_t i = 0; i < bag->m_Currencies.size(); ++i)
            if (bag->m_Currencies[i].Get() == Data(_Resource)) row = static_cast<int32_t>(i);
        ASSERT_GE(row, 0) << _Resource << " cannot be sold on planet 1";
        // The slider is set to its full end before selling, so the sale takes the whole row and
        // not a part of it.
        bag->OnSliderChanged(row, 1.0f);
        bag->OnSellButton(row, {});
        RunFrames(30);
        // Undoes the desk state opened by the tap, so the astronaut is not left in it for the
        // following steps.
        m_Player->EnableDesk(false, true);
        RunFrames(2);
    }
    int CompletionsOf(const std::string& _Name) const {
        int count = 0;
        for (const std::string& name : m_Completions) count += name == _Name ? 1 : 0;
        return count;
    }

    std::shared_ptr<engine::ScriptedInput> m_Finger;
    // Not owned: StartPlanet fills this and the panel pointer, and fills them again after a
    // reload.
    Level* m_Level = nullptr;
    GoalView* m_Panel = nullptr;
    // Not cleared by Reload, so a count of 1 at the end of a test also rules out a second
    // completion on the other side of a relaunch.
    Texts m_Completions;
    engine::Subscription m_Completed;
};

TEST_F(PlanetOneMissionKindsTest, TheRescueListsTheBubblesNeedsShowsTheWorkerAndEndsOnceTheWorkerIsFree) {
    PlayUpTo(4);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    GoalStep* step = Step("Mission4_RescueWorker");
    BubbleSpot* south = Spot("SouthCloseBubble");
    EXPECT_EQ(PanelText(), "Rescue the astronaut <sprite name=\"Worker\">");
    EXPECT_EQ(NeedLine("Stone"), "10");
    ASSERT_TRUE(step->m_GoalArrow);
    EXPECT_EQ(step->m_GoalArrow->GetTransform()->Position(), south->GetTransform()->Position());

    // The replay shows the worker first, then the bubble, then comes back.
    std::vector<bool> transitions;
    // The handler writes to a local vector by reference, so it is unsubscribed below once the
    // replay has been checked.
    engine::Subscription heard =
        step->onStepTransition.Subscribe([&transitions](GoalStep*, bool _On) { transitions.push_back(_On); });
    MainCamera* camera = SingletonMB<MainCamera>::Instance();
    const Vector3 worker = Worker()->GetTransform()->Position();
    bool sawWorker = false;
    // Set only after the worker has been seen, so a camera that starts at the bubble does not pass
    // for the right order.
    bool sawBubbleAfterWorker = false;
    m_Panel->onReplayPanCamera.Invoke(true);
    ASSERT_TRUE(RunUntil([&] {
        const Vector3 at = camera->Target();
        if ((at - worker).Magnitude() < 0.5f) sawWorker = true;
        if (sawWorker && (at - south->GetTransform()->Position()).Magnitude() < 0.5f) sawBubbleAfterWorker = true;
        // The replay counts as over when the latest transition is an off; the empty check keeps
        // back() from being called before the first one arrives.
        return !transitions.empty() && !transitions.back();
    }));
    EXPECT_EQ(transitions, (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(sawWorker);
    EXPECT_TRUE(sawBubbleAfterWorker);
    heard.Unsubscribe();

    // Part paid, then the game closes: the step comes back with what is still needed.
    Drop("Stone");
    // The bag holds no stone beforehand, so just the 5 given can be paid: 10 asked less 5 leaves
    // 5.
    Pay(south->GetNeedCurrency(), 5);
    EXPECT_EQ(NeedLine("Stone"), "5");
    Reload();
    EXPECT_EQ(CurrentStep(), "Mission4_RescueWorker");
    RunUntil([&] { return !m_Player->IsBlocked(); });
    EXPECT_EQ(NeedLine("Stone"), "5");
    EXPECT_EQ(Worker()->GetState(), Revivable_Worker::State::NEED_HELP);
    EXPECT_TRUE(Progression().empty());  // resumed, not started again

    // Paid: the lines go at once, and the step waits for the bubble to reach the worker.
    const int32_t food = Carried("Food");
    // The bubble is looked up again, because `south` was found before the reload.
    Pay(Spot("SouthCloseBubble")->GetNeedCurrency());
    EXPECT_EQ(NeedLine("Stone"), "<none>");
    EXPECT_FALSE(Save()->IsGoalReached("Mission4_RescueWorker"));
    EXPECT_FALSE(Worker()->IsRevived());
    ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached("Mission4_RescueWorker"); }));
    EXPECT_TRUE(Worker()->IsRevived());
    EXPECT_FALSE(Step("Mission4_RescueWorker")->m_GoalArrow);
    // Two seconds at 60 frames each, leaving time for the reward to arrive and for a repeated
    // completion to show up.
    RunFrames(120);
    EXPECT_EQ(Carried("Food"), food + 5);
    EXPECT_EQ(CompletionsOf("Mission4_RescueWorker"), 1);
    EXPECT_EQ(Progression(), (Texts{"end", "start 5"}));
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(PlanetOneMissionKindsTest, TheHouseStepCountsPicksFromZeroToExactlyItsAmountAndStartsAgainAfterAReload) {
    PlayUpTo(7);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    ASSERT_TRUE(House()->IsRepaired());
    EXPECT_EQ(PanelText(), "Collect 0/3 <sprite name=\"Wood\"> from the worker house");
    Grid()->FillSlot(1);
    PickFromGrid();
    EXPECT_EQ(PanelText(), "Collect 1/3 <sprite name=\"Wood\"> from the worker house");

    // A bag with too little room for what is still missing asks to sell first.
    const int32_t room = m_Stack->GetSpaceLeft();
    // Leaves one free place while two picks are still missing (3 - 1), which is enough to switch
    // the text. Spending the same amount brings the count back unchanged.
    m_Stack->GiveCurrency(Data("Stone"), room - 1);
    EXPECT_EQ(PanelText(), "Your bag is full:\nsell at the desk");
    m_Stack->SpendCurrency(Data("Stone"), room - 1);
    EXPECT_EQ(PanelText(), "Collect 1/3 <sprite name=\"Wood\"> from the worker house");

    // The picks live in memory: after a relaunch they count from 0 again; the grid is saved.
    Grid()->FillSlot(2);
    Reload();
    EXPECT_EQ(CurrentStep(), "Mission7_CollectFromWorkerHouse");
    EXPECT_EQ(Grid()->GetNbSpotTaken(), 2);
    Drop("Stone");  // room again in the bag of 20 places the astronaut came back with
    EXPECT_EQ(PanelText(), "Collect 0/3 <sprite name=\"Wood\"> from the worker house");
    const int32_t stone = Carried("Stone");
    PickFromGrid();
    PickFromGrid();
    // The two picks emptied the saved grid, so it needs new items for the last one.
    Grid()->FillSlot(2);
    EXPECT_EQ(PanelText(), "Collect 2/3 <sprite name=\"Wood\"> from the worker house");
    // Half a second at 2 of 3 shows that the step does not end one pick early.
    RunFrames(30);
    EXPECT_FALSE(Save()->IsGoalReached("Mission7_CollectFromWorkerHouse"));
    PickFromGrid();  // exactly the amount
    ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached("Mission7_CollectFromWorkerHouse"); }));
    RunFrames(120);
    EXPECT_EQ(Carried("Stone"), stone + 5);
    EXPECT_EQ(CompletionsOf("Mission7_CollectFromWorkerHouse"), 1);
    EXPECT_EQ(CurrentStep(), "Mission8_PickUpCrate");
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(PlanetOneMissionKindsTest, TheCrateAndTheSaleFollowTheirItemAndTheMoneyAcrossAReload) {
    PlayUpTo(8);
    EXPECT_EQ(PanelText(), "Pick up the <sprite name=\"Food\">");
    ASSERT_NE(Find<Currency>("SupplyCrate"), nullptr);
    Reload();
    EXPECT_EQ(CurrentStep(), "Mission8_PickUpCrate");
    // Another item picked up: still waiting for the crate.
    for (Currency* item : engine::Object::FindObjectsOfType<Currency>(false)) {
        // rfind at position 0 tests for the "Wood_" prefix. Items already collected are skipped,
        // and the first match is enough.
        if (item->GetGameObject()->Name().rfind("Wood_", 0) != 0 || item->IsCollected()) continue;
        MoveTo(item->GetTransform()->Position());
        break;
    }
    RunFrames(10);
    EXPECT_FALSE(Save()->IsGoalReached("Mission8_PickUpCrate"));
    // Read after the other item was picked up, so the 10 wood checked below are the reward alone.
    const int32_t wood = Carried("Wood");
    MoveTo(Find<Currency>("SupplyCrate")->GetTransform()->Position());
    ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached("Mission8_PickUpCrate"); }));
    RunFrames(120);
    EXPECT_EQ(Carried("Wood"), wood + 10);
    EXPECT_EQ(CompletionsOf("Mission8_PickUpCrate"), 1);

    // The sale: the money held, sold from the bag on a planet without a desk.
    ASSERT_TRUE(RunUntilStep("Mission9_SellResources"));
    const int32_t money = Carried("Money");
    // With 100 or more the goal would already be met and there would be no sale to follow.
    ASSERT_LT(money, 100);
    EXPECT_EQ(PanelText(), "Earn " + std::to_string(money) + "/100 <sprite name=\"Money\">:\nsell from your bag");
    // SellAll sells the whole row, so stone left from earlier missions goes first. The 5 given
    // then bring 15, three each.
    m_Stack->SpendCurrency(Data("Stone"), Carried("Stone"));
    m_Stack->GiveCurrency(Data("Stone"), 5);
    SellAll("Stone");
    EXPECT_EQ(Carried("Money"), money + 15);
    EXPECT_EQ(PanelText(), "Earn " + std::to_string(money + 15) + "/100 <sprite name=\"Money\">:\nsell from your bag");
    // Money is part of the save, so the progress shown must be the same after the relaunch, unlike
    // the picks of the house step.
    Reload();
    EXPECT_EQ(CurrentStep(), "Mission9_SellResources");
    EXPECT_EQ(PanelText(), "Earn " + std::to_string(money + 15) + "/100 <sprite name=\"Money\">:\nsell from your bag");
    // At the same three each, 20 stone add 60, for 75 over the two sales; reaching 100 relies on
    // the money held when the step began.
    m_Stack->GiveCurrency(Data("Stone"), 20);
    SellAll("Stone");
    ASSERT_TRUE(RunUntil([&] { return Save()->IsGoalReached("Mission9_SellResources"); }));
    RunFrames(120);
    // The sale emptied the stone row, so these 5 can be checked without a count taken beforehand.
    EXPECT_EQ(Carried("Stone"), 5);  // the reward
    EXPECT_EQ(CompletionsOf("Mission9_SellResources"), 1);
    EXPECT_EQ(CurrentStep(), "Mission10_InflateFarNorth");
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(PlanetOneMissionKindsTest, TheShipStepListsTheShipsNeedsWaitsForTakeOffAndEndsAtLaunch) {
    PlayUpTo(11);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    auto* ship = Find<Revivable_SpaceShip>("Spaceship");
    GoalStep* step = Step("Mission11_RepairSpaceship");
    ASSERT_TRUE(ship->IsRevived());
    EXPECT_EQ(PanelText(), "Repair the spaceship <sprite name=\"Spaceship\">");
    EXPECT_EQ(NeedLine("Wood"), "25");
    EXPECT_EQ(NeedLine("Stone"), "15");
    ASSERT_TRUE(step->m_GoalArrow);
    EXPECT_EQ(step->m_GoalArrow->GetTransform()->Position(), ship->GetTransform()->Position() + Vector3(0.0f, 3.0f, 0.0f));

    // Both resources are emptied so that the part payment takes exactly 10 of each and the lines
    // after it are predictable.
    Drop("Wood");
    Drop("Stone");
    Pay(ship->m_NeedCurrency.Get(), 10);
    EXPECT_EQ(NeedLine("Wood"), "15");
    Reload();
    EXPECT_EQ(CurrentStep(), "Mission11_RepairSpaceship");
    EXPECT_EQ(NeedLine("Wood"), "15");
    EXPECT_EQ(NeedLine("Stone"), "5");
    // Both pointers belong to the scene before the reload and are fetched again before use.
    ship = Find<Revivable_SpaceShip>("Spaceship");
    step = Step("Mission11_RepairSpaceship");

    // Paid: the lines go, and the step keeps running while the game waits to launch.
    std::vector<std::string> ends;
    // Listens on the step of the reloaded scene. The list must stay empty through payment and the
    // wait to launch, and hold one name after take-off.
    engine::Subscription ended = step->onStepEnded.Subscribe([&ends](GoalStep* _S) { ends.push_back(_S->GetGameObject()->Name()); });
    Pay(ship->m_NeedCurrency.Get());
    ASSERT_TRUE(ship->IsRepaired());
    EXPECT_EQ(NeedLine("Wood"), "<none>");
    EXPECT_TRUE(step->IsStarted());
    ASSERT_TRUE(RunUntilPhase(GamePhase::WAITING_TO_LAUNCH, 600));
    EXPECT_TRUE(step->IsStarted());
    EXPECT_TRUE(ends.empty());
    ASSERT_TRUE(RunUntilPhase(GamePhase::LAUNCH, 1200));
    EXPECT_FALSE(step->IsStarted());
    RunFrames(120);
    EXPECT_EQ(ends, (Texts{"Mission11_RepairSpaceship"}));
    // Its start was reported before the reload; the take-off reports its end once.
    EXPECT_EQ(Progression(), (Texts{"end"}));
    // The launch moves the save on from planet 1, where this test began, to the next one.
    EXPECT_EQ(Save()->GetLevel(), 2);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

}  // namespace
