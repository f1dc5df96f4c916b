/*
 * Tests what a level does for a whole planet: closing its mission chain at launch, carrying over
 * the mission counter, inserting remote steps, counting and lining up workers, and computing
 * progression. Mission tests build their level through the fixture, whereas the worker tests put
 * the workers under a planet object first and add the Level to it last. Steps are recognised in
 * the save by their object names, so a test that loops over cases has to mind which names it uses
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "gameplay/world/HUB_Worker.h"
#include "gameplay/world/Revivable_Worker.h"
#include "gameplay/world/WorkerEnding.h"
#include "game/missions/MissionFixture.h"

namespace {

using outpost::missiontest::MissionTest;
using outpost::missiontest::TestStep;

class LevelMissionsTest : public MissionTest {};

// At launch the running step gets its missing "end", and each step that never began gets a "start"
// and an "end". The recorded events stay paired although Step3 and Step4 are never really begun.
TEST_F(LevelMissionsTest, LaunchClosesEveryOpenStepOnceAndALateEndOfTheRunningStepChangesNothing) {
    Tunables({{"PULSING_VFX_MISSIONS_UI", false}});
    MakeLevel(4);
    m_Level->CheckGoals();
    m_Steps[0]->Complete();
    // Step2 runs (the ship step of a planet); Step3 and Step4 never began.
    EXPECT_EQ(Progression(), (Texts{"start 1", "end", "start 2"}));
    // The listener is added after Step1 has ended, so it hears only what the launch and the late
    // Complete would raise. Neither may report a completed mission.
    int completed = 0;
    engine::Subscription listen = m_Level->OnMissionCompleted.Subscribe([&completed](GoalStep*) { ++completed; });

    m_Level->LaunchPhase();
    EXPECT_EQ(Progression(), (Texts{"start 1", "end", "start 2", "end", "start 3", "end", "start 4", "end"}));
    for (const char* name : {"Step2", "Step3", "Step4"}) EXPECT_TRUE(m_Save->IsGoalReached(name)) << name;

    // The planet's save goes; then the ship step hears LAUNCH itself and ends.
    m_Save->GoToNextLevel();
    m_Steps[1]->Complete();
    EXPECT_EQ(Progression().size(), 8u);  // no second end
    // Step2 was reached before the save moved on and is open again now, so the late Complete wrote
    // nothing.
    EXPECT_FALSE(m_Save->IsGoalReached("Step2"));  // nothing written into the next planet's save
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(m_Steps[2]->m_Begun, 0);
}

// The counter becomes the legacy start plus the steps already reached plus one: 0 + 2 + 1 = 3 in
// the middle of the first planet, and 4 + 4 + 1 = 9 when all of the second is done. A first planet
// with nothing reached is the exception and stays at 0.
TEST_F(LevelMissionsTest, TheMigrationNumbersTheFirstUnreachedStepAndNeverReusesANumber) {
    struct Case {
        const char* name;
        int reached;  // steps of this planet already reached (of 4)
        int32_t legacyStart, levelIndex, expected;
    };
    for (const Case& c : {Case{"FreshFirst", 0, 0, 0, 0}, Case{"MidFirst", 2, 0, 0, 3}, Case{"FreshSecond", 0, 4, 1, 5},
                          Case{"AllReachedSecond", 4, 4, 1, 9}}) {
        SCOPED_TRACE(c.name);
        // The migration runs once per save, so its flag and the counter are reset for each case.
        m_Save->SetGoalStepTrackingSwitched(false);
        m_Save->SetCurrentTotalGoalsIndex(0);
        if (m_Level) engine::Object::Destroy(m_Level->GetGameObject());
        m_Level = nullptr;
        // The case name becomes the step prefix, which keeps goals reached in one case from
        // counting in the next.
        MakeLevel(4, c.name);
        for (int i = 1; i <= c.reached; ++i) m_Save->ReachGoal(c.name + std::to_string(i));
        m_Level->SwitchGoalStepTracking(c.legacyStart, c.levelIndex);
        EXPECT_EQ(m_Save->CurrentTotalGoalsIndex(), c.expected);
    }
}

// Both insertion points refer to the original four steps. With both additions on, A1 and A2 go in
// at 1 and push S4 from index 3 to 5, so B1 has to go in at 3 + 2 = 5 to land just before S4.
TEST_F(LevelMissionsTest, RemoteAdditionsInsertTheirStepsAndTheSecondIsShiftedByTheFirst) {
    struct Case {
        bool twelve, fifteen;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases{
        {false, false, {"S1", "S2", "S3", "S4"}},
        {true, false, {"S1", "A1", "A2", "S2", "S3", "S4"}},
        {false, true, {"S1", "S2", "S3", "B1", "S4"}},
        {true, true, {"S1", "A1", "A2", "S2", "S3", "B1", "S4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.twelve) + std::to_string(c.fifteen));
        Tunables({{"MISSION_TWELVE_ADDSTEP", c.twelve}, {"MISSION_FIFTEEN_ADDSTEP", c.fifteen}});
        if (m_Level) engine::Object::Destroy(m_Level->GetGameObject());
        m_Level = nullptr;
        MakeLevel(4, "S");
        Level::MissionAdditionData first;
        // Index 1 means in front of the step now at 1, so the new steps follow S1.
        first.goalStepIndex = 1;
        first.missions = {AddStep("A1"), AddStep("A2")};
        Level::MissionAdditionData second;
        second.goalStepIndex = 3;  // written against the list without insertions
        second.missions = {AddStep("B1")};
        m_Level->_missionAdditionData = {first, second};
        // Init applies the additions, so the data has to be assigned before it and the switches
        // set as well.
        m_Level->Init(0);
        std::vector<std::string> order;
        for (const auto& step : m_Level->m_GoalSteps) order.push_back(step->GetGameObject()->Name());
        EXPECT_EQ(order, c.order);
        // Other worlds never take them.
        m_Level->m_GoalSteps.resize(4);
        // The list is first cut back to four entries. If world 1 took the additions too, the count
        // would grow again in the cases where a switch is on.
        m_Level->Init(1);
        EXPECT_EQ(m_Level->GetGoalStepCount(), 4);
    }
}

TEST_F(LevelMissionsTest, WorkersCountOncePerWorkerRevivedForGood) {
    engine::GameObject* root = engine::GameObject::Create("Planet");
    std::vector<Revivable*> workers;
    for (const char* name : {"WorkerA", "WorkerB"}) {
        auto* worker = engine::GameObject::Create(name, root->GetTransform())->AddComponent<Revivable_Worker>();
        worker->m_IsTemporaryRevivable = true;
        workers.push_back(worker);
    }
    // A hub worker is a different component type but counts towards the same total.
    workers.push_back(engine::GameObject::Create("HubWorker", root->GetTransform())->AddComponent<HUB_Worker>());
    m_Level = root->AddComponent<Level>();
    EXPECT_EQ(m_Level->GetWorkerCount(), 3);
    EXPECT_FALSE(m_Level->IsWorkerGoalValidated());

    // The astronaut's circle passes over worker A three times: nothing is saved.
    for (int i = 0; i < 3; ++i) {
        workers[0]->ReviveTemporary(true, false);
        workers[0]->ReviveTemporary(false, false);
    }
    EXPECT_EQ(m_Level->m_WorkerSavedCount, 0);
    // The argument differs between the two calls, yet both are a revival for good. The worker is
    // counted at the first and ignored at the second.
    workers[0]->Revive(false);
    workers[0]->Revive(true);  // a second notification of the same worker
    EXPECT_EQ(m_Level->m_WorkerSavedCount, 1);
    workers[1]->Revive(true);
    // The goal needs all three workers; two are not enough.
    EXPECT_FALSE(m_Level->IsWorkerGoalValidated());
    workers[2]->Revive(true);
    EXPECT_EQ(m_Level->m_WorkerSavedCount, 3);
    EXPECT_TRUE(m_Level->IsWorkerGoalValidated());
}

TEST_F(LevelMissionsTest, TheTakeOffLineUpFansTheWorkersBehindTheShipFacingIt) {
    engine::GameObject* root = engine::GameObject::Create("Planet");
    for (const char* name : {"WorkerA", "WorkerB"})
        engine::GameObject::Create(name, root->GetTransform())->AddComponent<Revivable_Worker>();
    engine::GameObject::Create("HubWorker", root->GetTransform())->AddComponent<HUB_Worker>();
    engine::GameObject* ship = engine::GameObject::Create("Ship", root->GetTransform());
    // The ship is moved but not turned, so its back points along negative z and the expected
    // places can be worked out by hand.
    ship->GetTransform()->SetPosition({0.0f, 0.0f, 10.0f});
    m_Level = root->AddComponent<Level>();
    m_Level->m_SpaceshipTr = ship->GetTransform();
    m_Level->m_WorkerEndingAngle = 15.0f;
    m_Level->m_WorkerEndingDistance = 20.0f;
    m_Level->m_WorkerEndingPrefab = engine::Resources::Load<engine::Template>("Templates/World/WorkerEnding");
    m_Level->CreateWorkersEnding();

    std::vector<WorkerEnding*> line = root->GetComponentsInChildren<WorkerEnding>(true);
    ASSERT_EQ(line.size(), 3u);
    // Three workers at 15 degrees each start at -15 * 3 / 2 = -22.5, and each following one adds
    // 15, which puts the last at 7.5.
    const float angles[] = {-22.5f, -7.5f, 7.5f};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float a = angles[i] * 3.14159265f / 180.0f;
        // The back axis (0, 0, -1) turned by the angle about up.
        const engine::Vector3 expected(-20.0f * std::sin(a), 0.0f, 10.0f - 20.0f * std::cos(a));
        // For the middle worker, at -7.5 degrees, x is 20 * 0.1305 = 2.61 and z is 10 - 20 *
        // 0.9914 = -9.83.
        const engine::Vector3 at = line[i]->GetTransform()->Position();
        EXPECT_NEAR(at.x, expected.x, 1e-3f);
        EXPECT_NEAR(at.z, expected.z, 1e-3f);
        const engine::Vector3 facing = line[i]->GetTransform()->Forward();
        const engine::Vector3 toShip = (engine::Vector3(0.0f, 0.0f, 10.0f) - at).Normalized();
        // Both vectors have length 1, so a dot product of 1 means that the worker looks straight
        // at the ship.
        EXPECT_NEAR(engine::Vector3::Dot(facing, toShip), 1.0f, 1e-4f);
        EXPECT_EQ(line[i]->GetState(), WorkerEnding::State::GO_TO_SPACESHIP);
    }
}

TEST_F(LevelMissionsTest, ProgressionWithoutBubblesIsZero) {
    MakeLevel(0);
    // With nothing registered the total is 0, and the result is a plain 0 rather than a division
    // by it.
    EXPECT_EQ(m_Level->GetProgression(), 0.0f);
    // One level of four is done at registration and UnlockStep adds one more, giving 2 / 4. Goal
    // steps play no part, as this level has none.
    m_Level->RegisterSteps(1, 4);
    m_Level->UnlockStep();
    EXPECT_FLOAT_EQ(m_Level->GetProgression(), 0.5f);
}

}  // namespace
