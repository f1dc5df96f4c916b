/*
 * Covers the spaceship that is repaired step by step, the walkers of the ending and the check for
 * need spots that share a save name. Ship cases put values in the level save first, because the
 * ship takes up its step and its looks when it wakes, and MakeShip returns a ship that is already
 * awake. Revive then opens the need of the current step, and payment moves the ship on. A static
 * log of plays shows which alive and dead looks were chosen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/LayerMask.h"
#include "game/World/WorldElementFixture.h"
#include "gameplay/world/Revivable_NewSpaceship.h"
#include "gameplay/world/Transformation.h"
#include "gameplay/world/WorkerEnding.h"
#include "ui/World/DisplayNeedCompletion.h"

using Need = NeedCurrency::Need;

namespace {

// Notes each Play as "<object>.Play".
class NotingTransfo : public Transformation {
public:
    // Shared by all instances, so the entries keep the order of plays across the six containers of
    // a ship. SetUp has to empty it between tests.
    static inline std::vector<std::string> s_Log;
    void Play(bool _Immediate) override {
        (void)_Immediate;
        s_Log.push_back(GetGameObject()->Name());
    }
};

class SpaceshipTest : public worldtest::WorldElementTest {
protected:
    void SetUp() override {
        WorldElementTest::SetUp();
        NotingTransfo::s_Log.clear();
    }
    // A three-step ship with a wood need per step and a noted alive/dead look per step.
    Revivable_NewSpaceship* MakeShip() {
        // The steps are added after the component, so waking must wait for the end of the batch or
        // the ship would wake without steps to clamp to or to show.
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("Ship", m_Root->GetTransform());
        auto* ship = go->AddComponent<Revivable_NewSpaceship>();
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            Revivable_NewSpaceship::Step step;
            // The needs carry the step's number in their name, which keeps their saved states
            // apart.
            step.m_NeedCurrency = MakeNeed("Need" + n, go, {Need(m_Wood.get(), 5)});
            engine::GameObject* alive = engine::GameObject::Create("Alive" + n, go->GetTransform());
            alive->AddComponent<NotingTransfo>();
            engine::GameObject* dead = engine::GameObject::Create("Dead" + n, go->GetTransform());
            dead->AddComponent<NotingTransfo>();
            step.m_AliveTransfosContainer = alive;
            step.m_DeadTransfosContainer = dead;
            ship->m_Steps.push_back(step);
        }
        return ship;
    }
    // The key is the family, an underscore and the object's name, so "_Ship" has to match the name
    // given in MakeShip. Call this before MakeShip, since a value saved later would miss the
    // ship's waking.
    void SaveShip(const std::string& _Family, int32_t _Value) {
        m_Save->SaveToLevelCache(_Family + "_Ship", _Value);
    }
};

TEST_F(SpaceshipTest, ASavedStepOutsideTheStepsIsClampedIntoThem) {
    struct Case {
        int32_t saved;
        int32_t step;
    };
    // With three steps the valid indices run from 0 to 2: -4 is raised to 0, 1 is kept and 9 is
    // lowered to 2.
    for (const Case& c : {Case{-4, 0}, Case{1, 1}, Case{9, 2}}) {
        SaveShip("Spaceship", c.saved);
        Revivable_NewSpaceship* ship = MakeShip();
        EXPECT_EQ(ship->GetStep(), c.step) << "saved " << c.saved;
        EXPECT_FALSE(ship->IsRepaired());
        // The ship goes before the next round makes another of the same name, and the frame gives
        // the destruction time to take effect.
        engine::Object::Destroy(ship->GetGameObject());
        Frames(1);
    }
}

TEST_F(SpaceshipTest, AShipSavedAsRepairedShowsEveryStepAliveAndIsATriggerFromTheStart) {
    SaveShip("SpaceshipRepaired", 1);
    Revivable_NewSpaceship* ship = MakeShip();
    EXPECT_TRUE(ship->IsRepaired());
    // No step was saved here. The repaired flag alone puts the ship on its last step.
    EXPECT_EQ(ship->GetStep(), 2);
    EXPECT_EQ(NotingTransfo::s_Log, (std::vector<std::string>{"Alive0", "Alive1", "Alive2"}));
    EXPECT_EQ(ship->GetGameObject()->Layer(), engine::LayerMask::NameToLayer("Trigger"));
    EXPECT_TRUE(ship->IsLastStepValidated());
    EXPECT_TRUE(ship->IsStepReached(2));
    // Reviving a repaired ship opens no need, not even that of the step it stands on.
    ship->Revive(true);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ship->GetStepNeeds(i)->IsEnabled()) << i;
}

TEST_F(SpaceshipTest, ARevivedShipOpensOnlyItsCurrentStepAndTheFirstStepIsNotReachedBeforePayment) {
    SaveShip("Spaceship", 1);
    Revivable_NewSpaceship* ship = MakeShip();
    // Steps before the saved one wake alive, the saved step and those after it wake dead.
    EXPECT_EQ(NotingTransfo::s_Log, (std::vector<std::string>{"Alive0", "Dead1", "Dead2"}));
    ship->Revive(true);
    EXPECT_FALSE(ship->GetStepNeeds(0)->IsEnabled());
    EXPECT_TRUE(ship->GetStepNeeds(1)->IsEnabled());
    EXPECT_FALSE(ship->GetStepNeeds(2)->IsEnabled());
    // Each step's spot took its counts at revival.
    EXPECT_EQ(ship->GetStepNeeds(2)->m_Needs[0].GetTotalCount(), 5);
    // On step 1 the step before it counts as reached and step 1 itself does not. A repaired ship
    // differs: it stands on step 2 and counts that step as reached too.
    EXPECT_TRUE(ship->IsStepReached(0));
    EXPECT_FALSE(ship->IsStepReached(1));
    EXPECT_FALSE(ship->IsLastStepValidated());
}

// The gauge follows the step being paid: complete once a step is reached, pointed at the next
// step's need when the next mission makes the ship its goal.
TEST_F(SpaceshipTest, APaidStepShowsItsGaugeCompleteUntilTheShipIsTheGoalAgain) {
    Remote();
    Revivable_NewSpaceship* ship = MakeShip();
    // Set after the ship has woken but before its revival. The gauge is then looked for one frame
    // later.
    ship->m_DisplayNeedCompletionZonePrefab = Template("World/TestGauge");
    ship->Revive(true);
    Frames(1);
    DisplayNeedCompletion* gauge = ship->GetDisplayNeedCompletion();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetNeed(), ship->GetStepNeeds(0));

    Give(ship->GetStepNeeds(0), m_Wood.get(), 5);
    Frames(10);
    // The step number moves on within a few frames, while the gauge turns complete only after the
    // longer wait below.
    ASSERT_EQ(ship->GetStep(), 1);
    Seconds(1.1);  // the bonus choice closes: the step is reached
    EXPECT_TRUE(gauge->IsCompleted());

    // Until this call the gauge still shows the finished step. Becoming the goal clears the
    // completed look and points the gauge at the need of step 1.
    ship->SetIsCurrentGoal(true);
    EXPECT_FALSE(gauge->IsCompleted());
    EXPECT_EQ(gauge->GetNeed(), ship->GetStepNeeds(1));
    EXPECT_TRUE(gauge->m_IsCurrentGoal);
}

// Walkers of the ending.
class WorkerEndingTest : public worldtest::WorldElementTest {
protected:
    // Speed and distance are set after the component has been added, and the caller still has to
    // call Init with the ship's position.
    WorkerEnding* MakeWalker(engine::Vector3 _At) {
        engine::GameObject* go = engine::GameObject::Create("Walker", m_Root->GetTransform());
        go->GetTransform()->SetPosition(_At);
        auto* walker = go->AddComponent<WorkerEnding>();
        walker->m_Speed = 6.0f;
        walker->m_SpaceshipDistance = 4.0f;
        return walker;
    }
};

TEST_F(WorkerEndingTest, AWalkerStepsTowardsTheShipAndStopsAtItsDistanceHappy) {
    WorkerEnding* walker = MakeWalker({0.0f, 0.0f, -20.0f});
    walker->Init({0.0f, 0.0f, 0.0f}, nullptr);
    // One frame of half a second at 6 units a second is a move of 3, from -20 to -17.
    Frames(1, 0.5);
    EXPECT_NEAR(walker->GetTransform()->Position().z, -17.0f, 1e-4f);
    EXPECT_EQ(walker->GetState(), WorkerEnding::State::GO_TO_SPACESHIP);
    // The remaining 13 units take five frames: -14, -11, -8, -5 and then a shortened move to -4,
    // where a full one would have ended at -2. The other frames show that the walker stays there.
    Frames(20, 0.5);
    EXPECT_NEAR(walker->GetTransform()->Position().z, -4.0f, 1e-4f);
    EXPECT_EQ(walker->GetState(), WorkerEnding::State::HAPPY_STANCE);
    EXPECT_EQ(walker->TargetDir(), engine::Vector3::Back());
}

TEST_F(WorkerEndingTest, AWalkerPlacedTooCloseStepsBackOutToTheDistanceOnItsFirstFrame) {
    WorkerEnding* walker = MakeWalker({1.0f, 0.0f, 0.0f});
    // The walker stands 1 unit from the ship where 4 are asked for. It keeps its direction from
    // the ship, along x, and is out at 4 after a single frame.
    walker->Init({0.0f, 0.0f, 0.0f}, nullptr);
    Frames(1);
    EXPECT_NEAR(walker->GetTransform()->Position().x, 4.0f, 1e-4f);
    EXPECT_EQ(walker->GetState(), WorkerEnding::State::HAPPY_STANCE);
}

// Two elements of one save family named alike would share their saved state.
TEST_F(SpaceshipTest, NeedSpotsSavingUnderOneNameAreAContentError) {
    // The count is shared beyond this test, so it starts from zero here and again before the
    // second half.
    engine::ContentLog::ResetErrorCount();
    engine::GameObject* a = engine::GameObject::Create("A", m_Root->GetTransform());
    engine::GameObject* b = engine::GameObject::Create("B", m_Root->GetTransform());
    MakeNeed("Spot", a, {Need(m_Wood.get(), 5)});
    MakeNeed("Spot", b, {Need(m_Wood.get(), 5)});
    m_Level->InitWorldElements();
    // The clash is counted once for the pair, not once per spot.
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 1);
    EXPECT_TRUE(m_Log.Contains("\"Spot\""));

    // Saved with their parents' names they are apart.
    engine::ContentLog::ResetErrorCount();
    // The parents are called A and B, so the two spots named "Spot" no longer meet under one name
    // when the same level is initialised again.
    for (NeedCurrency* need : m_Root->GetComponentsInChildren<NeedCurrency>(true)) need->m_SaveWithParent = true;
    m_Level->InitWorldElements();
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

}  // namespace
