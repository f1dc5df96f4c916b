/*
 * Drives the rescue, spaceship and worker-house steps and checks what they raise, when they end
 * and what the panel shows meanwhile. AddStep puts the step under test in front of a plain one,
 * CheckGoals starts the chain, and the test then revives elements or announces game phases by hand
 * in place of gameplay. Listeners write one word per notification into m_Events, so comparing the
 * exact list also proves that none of the followed notifications came twice or out of order. Table
 * tests that run a chain give each case a level of its own and clear the shared list first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "framework/Flow/FSMManager.h"
#include "game/missions/MissionFixture.h"
#include "gameplay/missions/GoalArrow.h"
#include "gameplay/missions/GoalStep_Collect.h"
#include "gameplay/missions/GoalStep_RepairSpaceShip.h"
#include "gameplay/missions/GoalStep_SaveAstronaut.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/CurrencyZone_Pickable.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Revivable_SpaceShip.h"
#include "gameplay/world/Revivable_Worker.h"

namespace {

using outpost::missiontest::MissionTest;
using Events = std::vector<std::string>;

// The rescue and spaceship steps on bare elements (a bubble, a worker, a ship with its need
// spot), with the mission panel and a plain last step; no camera, so pans end at once.
class RescueShipStepTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        Tunables({{"PULSING_VFX_MISSIONS_UI", false}});
        m_Wood = engine::Resources::Load<CurrencyData>("Currencies/Wood");
        ASSERT_NE(m_Wood, nullptr);
        // The astronaut the pans start from and come back to.
        engine::GameObject::Create("Astronaut")->AddComponent<Player>();
        // Cleared here so that errors logged while the scene was being built do not enter a test's
        // count.
        engine::ContentLog::ResetErrorCount();
        NewLevel();
    }
    // A level of its own per case: the last step of the previous one is still running.
    void NewLevel() {
        // The first call, from SetUp, finds no level and destroys nothing. Later calls run a frame
        // between the destruction and the new level. Steps, workers and bubbles are children of
        // the level and go with it, so pointers kept from the previous case must not be used
        // again.
        if (m_Level) {
            engine::Object::Destroy(m_Level->GetGameObject());
            Frames(1);
        }
        m_Level = engine::GameObject::Create("Planet")->AddComponent<Level>();
    }
    // The level's chain: the step under test, then a plain last one.
    template <class T>
    T* AddStep(const std::string& _Name, const std::function<void(T*)>& _Set) {
        // This template hides the inherited AddStep, so a call in this fixture builds the step
        // type it names and does not fill m_Steps.
        auto* step = engine::GameObject::Create(_Name, m_Level->GetTransform())->AddComponent<T>();
        // The "%i" marks where the icon goes: "Played %i" with the icon "Worker" is shown as
        // "Played <sprite name="Worker">".
        step->m_LocaKey = _Name + " %i";
        step->m_GoalArrowPrefab = engine::Resources::Load<engine::Template>("Templates/Missions/GoalArrow");
        // The settings are applied after AddComponent has returned, so a check made at creation
        // does not see them. The test of pan durations opens an AwakeBatch for that reason.
        _Set(step);
        m_Listeners.push_back(step->onStepStarted.Subscribe([this](GoalStep*) { m_Events.push_back("started"); }));
        m_Listeners.push_back(step->onStepNotInstantSkipped.Subscribe([this](GoalStep*) { m_Events.push_back("played"); }));
        m_Listeners.push_back(step->onStepEnded.Subscribe([this](GoalStep*) { m_Events.push_back("ended"); }));
        // The flag tells the directions apart: true is a move to a target and false the return, so
        // a tour of three targets reads pan, pan, pan, back.
        m_Listeners.push_back(step->onStepTransition.Subscribe(
            [this](GoalStep*, bool _On) { m_Events.push_back(_On ? "pan" : "back"); }));
        // Gives the chain somewhere to go, so that Current can show "Last" once the tested step
        // has ended.
        auto* last = engine::GameObject::Create("Last", m_Level->GetTransform())->AddComponent<outpost::missiontest::TestStep>();
        // Assigned, not appended: a second AddStep in the same level would drop the first step
        // from the chain.
        m_Level->m_GoalSteps = {engine::Ref<GoalStep>(step), engine::Ref<GoalStep>(last)};
        return step;
    }
    NeedCurrency* MakeNeed(engine::GameObject* _Owner, int32_t _Wood) {
        auto* need = engine::GameObject::Create(_Owner->Name() + "Need", _Owner->GetTransform())->AddComponent<NeedCurrency>();
        need->m_Needs = {NeedCurrency::Need(m_Wood, _Wood)};
        return need;
    }
    BubbleSpot* MakeBubble() {
        // The batch lets the position be set before the bubble wakes. The bubble gets no levels
        // here, so a test about its needs adds them afterwards.
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("SouthBubble", m_Level->GetTransform());
        go->GetTransform()->SetPosition({0.0f, 0.0f, -7.0f});
        return go->AddComponent<BubbleSpot>();
    }
    Revivable_Worker* MakeWorker() {
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("Stranded", m_Level->GetTransform());
        go->GetTransform()->SetPosition({-2.0f, 0.0f, -14.0f});
        return go->AddComponent<Revivable_Worker>();
    }
    static int32_t Arrows() { return static_cast<int32_t>(engine::Object::FindObjectsOfType<GoalArrow>(false).size()); }
    // Index 0 is the one container that MakePanel registers.
    bool LinesShown() const { return m_Panel->m_RessourcesNeededContainer[0]->ActiveSelf(); }

    CurrencyData* m_Wood = nullptr;
    Events m_Events;
    // Gains four subscriptions with each AddStep and keeps them for the whole test, across its
    // cases.
    std::vector<engine::Subscription> m_Listeners;
};

TEST_F(RescueShipStepTest, TheRescueEndsOnlyOnTheWorkersRevivalForGoodAndIsInstantOnAWorkerAlreadyFree) {
    struct Case {
        const char* name;
        bool freed;  // the worker is revived before the step begins
        bool skipPan;
        Events begin;
    };
    // As pans end at once, the complete list is there when CheckGoals returns. A worker freed
    // beforehand makes the step end as it begins, with neither "played" nor a pan.
    const Case cases[] = {
        {"Played", false, false, {"started", "played", "pan", "pan", "pan", "back"}},
        {"NoPan", false, true, {"started", "played"}},
        {"AlreadyFree", true, false, {"started", "ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Events.clear();
        NewLevel();
        Revivable_Worker* worker = MakeWorker();
        // Freed before the step exists, so the step has to read the worker's state when it begins
        // and cannot wait for a notification that has already passed.
        if (c.freed) worker->Revive(true);
        BubbleSpot* bubble = MakeBubble();
        // Both the worker and the bubble have to be set, or the step would be logged as an error
        // and skipped.
        auto* step = AddStep<GoalStep_SaveAstronaut>(c.name, [&](GoalStep_SaveAstronaut* _S) {
            _S->m_Astronauts = worker;
            _S->m_BubbleSpot = bubble;
            _S->m_Icon = "Worker";
            _S->m_SkipPanCam = c.skipPan;
        });
        m_Level->CheckGoals();
        EXPECT_EQ(m_Events, c.begin);
        if (c.freed) {
            EXPECT_EQ(Arrows(), 0);  // nothing to point at
            EXPECT_EQ(Current(), "Last");
            continue;
        }
        EXPECT_EQ(m_Panel->m_GoalText->GetText(), std::string(c.name) + " <sprite name=\"Worker\">");
        EXPECT_EQ(Arrows(), 1);
        // A replay plays the three pans again, or nothing when the step skips them.
        m_Events.clear();
        // A replay raises neither "started" nor "played" again: the step stays begun and just its
        // pans run once more.
        m_Panel->onReplayPanCamera.Invoke(true);
        EXPECT_EQ(m_Events, c.skipPan ? Events{} : (Events{"pan", "pan", "pan", "back"}));

        // The astronaut's own circle passing over the worker is no rescue.
        m_Events.clear();
        // Tried in both directions, on and then off: a step that took any change of the worker's
        // state for a rescue would end here.
        worker->ReviveTemporary(true, true);
        worker->ReviveTemporary(false, true);
        EXPECT_TRUE(m_Events.empty());
        EXPECT_TRUE(step->IsStarted());
        worker->Revive(false);
        worker->Revive(true);  // a second notification ends nothing more
        EXPECT_EQ(m_Events, (Events{"ended"}));
        EXPECT_EQ(Arrows(), 0);
        EXPECT_EQ(Current(), "Last");
    }
}

TEST_F(RescueShipStepTest, TheRescueShowsTheBubblesNeedsOnceTheBubbleRevivesAndHidesThemWhenPaid) {
    Revivable_Worker* worker = MakeWorker();
    BubbleSpot* bubble = MakeBubble();
    NeedCurrency* need = MakeNeed(bubble->GetGameObject(), 15);
    // The need belongs to the bubble's first level. It is in place before CheckGoals, and the step
    // finds it through the bubble.
    BubbleSpot::SpotLevel level;
    level.m_NeedCurrency = need;
    bubble->m_Levels.push_back(level);
    auto* step = AddStep<GoalStep_SaveAstronaut>("Rescue", [&](GoalStep_SaveAstronaut* _S) {
        _S->m_Astronauts = worker;
        _S->m_BubbleSpot = bubble;
        // Without pans, the list at the end holds just the start, the play and the end of the
        // step.
        _S->m_SkipPanCam = true;
    });
    m_Level->CheckGoals();
    // The step already knows the need although the panel does not list it: knowing the cost and
    // showing it are separate, and showing waits for the bubble's revival.
    EXPECT_EQ(step->GetNeedCurrency(), need);
    EXPECT_FALSE(LinesShown());  // the bubble lies outside the living area
    bubble->Revive(false);
    EXPECT_TRUE(LinesShown());
    // Paid in full: the lines go, and the step still waits for the worker.
    need->onValidated.Invoke();
    EXPECT_FALSE(LinesShown());
    EXPECT_TRUE(step->IsStarted());
    worker->Revive(false);
    EXPECT_EQ(m_Events, (Events{"started", "played", "ended"}));
}

TEST_F(RescueShipStepTest, TheShipStepListsTheShipsNeedsFromItsRevivalAndEndsAtTakeOffOnly) {
    Revivable_SpaceShip* ship = nullptr;
    NeedCurrency* need = nullptr;
    {
        // The ship and its need are wired inside one batch, so the ship wakes with m_NeedCurrency
        // set when this block closes.
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("Ship", m_Level->GetTransform());
        go->GetTransform()->SetPosition({0.0f, 0.0f, 18.0f});
        ship = go->AddComponent<Revivable_SpaceShip>();
        need = MakeNeed(go, 30);
        ship->m_NeedCurrency = need;
    }
    Frames(1);
    auto* step = AddStep<GoalStep_RepairSpaceShip>("Ship", [&](GoalStep_RepairSpaceShip* _S) {
        _S->m_SpaceShip = ship;
        _S->m_SpaceShipIcon = "Spaceship";
    });
    // The ship step pans twice, against three times for the rescue, and its list has no "played"
    // because onStepNotInstantSkipped is not raised, although the step keeps running.
    m_Level->CheckGoals();
    // Never instant: played even with nothing paid yet and the ship still outside.
    EXPECT_EQ(m_Events, (Events{"started", "pan", "pan", "back"}));
    EXPECT_EQ(m_Panel->m_GoalText->GetText(), "Ship <sprite name=\"Spaceship\">");
    ASSERT_TRUE(step->m_GoalArrow);
    // The arrow stands 3 units above the ship, so (0, 0, 18) becomes (0, 3, 18).
    EXPECT_EQ(step->m_GoalArrow->GetTransform()->Position(), engine::Vector3(0.0f, 3.0f, 18.0f));
    EXPECT_FALSE(LinesShown());
    ship->Revive(false);
    EXPECT_TRUE(LinesShown());

    // Phases before take-off leave it running; LAUNCH ends it, once.
    m_Events.clear();
    // The event carries the old phase and then the new one. The first round goes from GAME to GAME
    // and the second from GAME to WAITING_TO_LAUNCH, and neither may end the step.
    for (GamePhase phase : {GamePhase::GAME, GamePhase::WAITING_TO_LAUNCH}) {
        FSMManager::onGamePhaseChanged.Invoke(GamePhase::GAME, phase);
        EXPECT_TRUE(step->IsStarted());
    }
    EXPECT_TRUE(m_Events.empty());
    FSMManager::onGamePhaseChanged.Invoke(GamePhase::WAITING_TO_LAUNCH, GamePhase::LAUNCH);
    // LAUNCH is announced a second time to prove that the end is reported once: the list must hold
    // one "ended", not two.
    FSMManager::onGamePhaseChanged.Invoke(GamePhase::LAUNCH, GamePhase::LAUNCH);
    EXPECT_EQ(m_Events, (Events{"ended"}));
    EXPECT_EQ(step->m_GoalArrow.Get(), nullptr);
    // The goal is saved under the step's name, which here happens to be the ship's name as well.
    EXPECT_TRUE(m_Save->IsGoalReached("Ship"));
}

// A step without the element it follows is a content error, logged and skipped, so that the
// chain of missions goes on instead of waiting for ever.
TEST_F(RescueShipStepTest, StepsWithoutTheirElementAreContentErrorsAndAreSkipped) {
    struct Case {
        const char* name;
        std::function<void()> add;
    };
    // Declared before the table and captured by reference, because each case makes new ones. The
    // lambdas read these pointers when add runs, not when the table is built, so they must be
    // assigned before c.add().
    Revivable_Worker* worker = nullptr;
    CurrencyZone_Pickable* grid = nullptr;
    // Each case leaves out one thing its step needs. "NoAmount" gives the grid but leaves m_Amount
    // at its default, which counts as missing.
    const Case cases[] = {
        {"NoGrid", [&] { AddStep<GoalStep_CollectFromWorkerHouse>("NoGrid", [](GoalStep_CollectFromWorkerHouse* _S) { _S->m_Amount = 3; }); }},
        {"NoAmount", [&] { AddStep<GoalStep_CollectFromWorkerHouse>("NoAmount", [&](GoalStep_CollectFromWorkerHouse* _S) { _S->m_WorkerHouse = grid; }); }},
        {"NoWorker", [&] { AddStep<GoalStep_SaveAstronaut>("NoWorker", [](GoalStep_SaveAstronaut*) {}); }},
        {"NoBubble", [&] { AddStep<GoalStep_SaveAstronaut>("NoBubble", [&](GoalStep_SaveAstronaut* _S) { _S->m_Astronauts = worker; }); }},
        {"NoShip", [&] { AddStep<GoalStep_RepairSpaceShip>("NoShip", [](GoalStep_RepairSpaceShip*) {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewLevel();
        worker = MakeWorker();
        grid = engine::GameObject::Create("Grid", m_Level->GetTransform())->AddComponent<CurrencyZone_Pickable>();
        // Reset after the worker and the grid are made, so the single error expected below belongs
        // to the step, whether it comes at its creation or at its beginning.
        engine::ContentLog::ResetErrorCount();
        m_Events.clear();
        c.add();
        m_Level->CheckGoals();
        EXPECT_EQ(engine::ContentLog::ErrorCount(), 1);
        EXPECT_EQ(m_Events, (Events{"started", "ended"}));
        // A skipped step still counts as done: it is saved as reached under its own name.
        EXPECT_TRUE(m_Save->IsGoalReached(c.name));
        EXPECT_EQ(Arrows(), 0);
    }
}

TEST_F(RescueShipStepTest, APanOfNoDurationIsAContentErrorUnlessTheStepSkipsItsPans) {
    struct Case {
        const char* name;
        bool skip;
        int errors;
        std::function<GoalStep*(engine::GameObject*)> make;
    };
    // A duration of zero is an error where the step would use it. Setting the skip flag therefore
    // brings the rescue and ship steps from one error to none, while the worker-house step logs
    // one in both rows.
    const Case cases[] = {
        {"HouseNoPan", false, 1, [](engine::GameObject* _Go) -> GoalStep* { return _Go->AddComponent<GoalStep_CollectFromWorkerHouse>(); }},
        // The worker-house step pans whatever its flag says.
        {"HouseSkip", true, 1, [](engine::GameObject* _Go) -> GoalStep* { return _Go->AddComponent<GoalStep_CollectFromWorkerHouse>(); }},
        {"RescueNoPan", false, 1, [](engine::GameObject* _Go) -> GoalStep* { return _Go->AddComponent<GoalStep_SaveAstronaut>(); }},
        {"RescueSkip", true, 0, [](engine::GameObject* _Go) -> GoalStep* { return _Go->AddComponent<GoalStep_SaveAstronaut>(); }},
        {"ShipNoPan", false, 1, [](engine::GameObject* _Go) -> GoalStep* { return _Go->AddComponent<GoalStep_RepairSpaceShip>(); }},
        {"ShipSkip", true, 0, [](engine::GameObject* _Go) -> GoalStep* { return _Go->AddComponent<GoalStep_RepairSpaceShip>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps of earlier cases stay in the same level, so each case starts its count from
        // zero.
        engine::ContentLog::ResetErrorCount();
        {
            // As loaded from content: the fields are set before the step is created.
            engine::AwakeBatch batch;
            GoalStep* step = c.make(engine::GameObject::Create(c.name, m_Level->GetTransform()));
            step->m_PanDuration = 0.0f;
            step->m_SkipPanCam = c.skip;
        }
        // Read after the inner block, because the check runs when the batch closes. Creating the
        // step is enough to trigger it: the chain is never started in this test.
        EXPECT_EQ(engine::ContentLog::ErrorCount(), c.errors);
    }
}

// A chain entry whose step is missing (a name the level does not have) is passed over, at
// the start, between steps and at take-off.
TEST_F(RescueShipStepTest, AMissingEntryOfTheChainIsPassedOver) {
    Revivable_Worker* worker = MakeWorker();
    BubbleSpot* bubble = MakeBubble();
    auto* step = AddStep<GoalStep_SaveAstronaut>("Rescue", [&](GoalStep_SaveAstronaut* _S) {
        _S->m_Astronauts = worker;
        _S->m_BubbleSpot = bubble;
    });
    // Made by hand, because a second AddStep would overwrite the chain and create another "Last".
    auto* ship = engine::GameObject::Create("Ship", m_Level->GetTransform())->AddComponent<GoalStep_RepairSpaceShip>();
    ship->m_SpaceShip = engine::GameObject::Create("Spaceship", m_Level->GetTransform())->AddComponent<Revivable_SpaceShip>();
    // Replaces the chain that AddStep set, so its "Last" step stays in the scene but out of the
    // sequence. The empty references stand at 0 and 2, the real steps at 1 and 3.
    m_Level->m_GoalSteps = {engine::Ref<GoalStep>(), engine::Ref<GoalStep>(step), engine::Ref<GoalStep>(),
                            engine::Ref<GoalStep>(ship)};
    m_Level->CheckGoals();
    EXPECT_EQ(Current(), "Rescue");
    worker->Revive(false);
    EXPECT_EQ(Current(), "Ship");
    // Passing over an entry does not renumber the chain: the ship is the second real step but
    // keeps index 3.
    EXPECT_EQ(m_Level->GetCurrentGoalIndex(), 3);
    // Take-off is reported through the level here, not through the phase event, and the empty
    // entries must not keep the ship's goal from being marked as reached.
    m_Level->LaunchPhase();
    EXPECT_TRUE(m_Save->IsGoalReached("Ship"));
}

}  // namespace
