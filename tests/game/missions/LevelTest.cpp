/*
 * Tests a Level next to a save manager, with no goal panel and no running missions. It covers the
 * resource lookup by name, the two save migrations, the choice of remote configuration for each
 * world and the progression value. The fixture makes a fresh save and a bare level for each test.
 * Remote payloads have to be delivered before Init, which picks those of the given world, and the
 * migrations read and write the save directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/GoalStep_ZoomOut.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/game/GameTestFixture.h"

namespace {

class LevelTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Save = CreateSaveManager();
        m_Level = engine::GameObject::Create("Planet")->AddComponent<Level>();
    }
    void TearDown() override {
        // Resources loaded by a test are released before the base fixture shuts down, so they do
        // not carry over into the next test.
        engine::Resources::UnloadAll();
        GameTest::TearDown();
    }
    SaveManager* m_Save = nullptr;
    Level* m_Level = nullptr;
};

TEST_F(LevelTest, ResourcesAreFoundByTheirSaveKeyIgnoringCaseFirstInListOrder) {
    auto* wood = engine::Resources::Load<CurrencyData>("Currencies/Wood");
    auto* stone = engine::Resources::Load<CurrencyData>("Currencies/Stone");
    ASSERT_TRUE(wood && stone);
    // A null entry stands first, so each search through this list has to step over it before it
    // can match anything.
    std::vector<engine::Ref<CurrencyData>> list{nullptr, wood, stone, wood};
    EXPECT_EQ(Level::GetCurrencyDataFromName(list, "Wood"), wood);
    EXPECT_EQ(Level::GetCurrencyDataFromName(list, "wOOD"), wood);
    EXPECT_EQ(Level::GetCurrencyDataFromName(list, "STONE"), stone);
    EXPECT_EQ(Level::GetCurrencyDataFromName(list, "Gold"), nullptr);
    EXPECT_EQ(Level::GetCurrencyDataFromName(list, ""), nullptr);
    // The list itself may be empty; the result is null, as for an unknown name.
    EXPECT_EQ(Level::GetCurrencyDataFromName({}, "Wood"), nullptr);
}

// This level has no steps, so nothing counts as reached and the counter is the legacy start plus
// one: 6 gives 7 and 14 gives 15. Only level index 0 stays at 0.
TEST_F(LevelTest, TheMissionCounterMigrationRunsOnceAndLeavesAFirstPlanetAtZero) {
    struct Case {
        int32_t legacyStart, levelIndex, expected;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{6, 1, 7}, Case{14, 2, 15}}) {
        SCOPED_TRACE("level index " + std::to_string(c.levelIndex));
        // The loop shares one save, so the flag has to be taken back or only the first case would
        // migrate.
        m_Save->SetGoalStepTrackingSwitched(false);
        m_Save->SetCurrentTotalGoalsIndex(0);
        m_Level->SwitchGoalStepTracking(c.legacyStart, c.levelIndex);
        EXPECT_TRUE(m_Save->GoalStepTrackingSwitched());
        EXPECT_EQ(m_Save->CurrentTotalGoalsIndex(), c.expected);
        // Once done it never writes again.
        m_Save->SetCurrentTotalGoalsIndex(99);
        // The arguments differ from the first call on purpose: a second migration in the last case
        // would write 24 + 1 = 25 over the 99.
        m_Level->SwitchGoalStepTracking(c.legacyStart + 10, c.levelIndex + 1);
        EXPECT_EQ(m_Save->CurrentTotalGoalsIndex(), 99);
    }
}

// Nothing changes while the tutorial is not done. If it is done and no tutorial step was ever
// reached, all of them are marked. If some were reached, an open one is marked only when a later
// step of the chain is reached: Tuto3 is filled in once Mission2 is reached, but stays open when
// the player stopped right on it.
TEST_F(LevelTest, TutorialStepsCountAsReachedForSavesThatNeverPlayedThemOrArePastThem) {
    // The chain: Tuto1, Mission1, Tuto2, Tuto3 (the step that ends the tutorial), Mission2.
    struct Case {
        const char* name;
        bool tutoDone;
        std::vector<std::string> reached;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"FromBeforeTheTutorial", true, {"Mission1", "Mission2"}, {"Tuto1", "Mission1", "Tuto2", "Tuto3", "Mission2"}},
        {"FromBeforeTheTutorialNothingReached", true, {}, {"Tuto1", "Tuto2", "Tuto3"}},
        {"StoppedOnTheStepThatEndsTheTutorial", true, {"Tuto1", "Mission1", "Tuto2"}, {"Tuto1", "Mission1", "Tuto2"}},
        {"PastAStepAddedLater", true, {"Tuto1", "Mission1", "Tuto2", "Mission2"},
         {"Tuto1", "Mission1", "Tuto2", "Tuto3", "Mission2"}},
        {"TutorialNotDone", false, {"Tuto1"}, {"Tuto1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases write to the same save, so each has its own step names and cannot see goals
        // reached by another.
        const std::string prefix = std::string(c.name) + "_";
        Level* level;
        {
            // The batch lives only in this block, so it is closed before the save is filled and
            // the migration runs. The level pointer is declared outside because it is needed
            // afterwards.
            engine::AwakeBatch batch;
            level = engine::GameObject::Create(prefix + "Planet")->AddComponent<Level>();
            for (const char* name : {"Tuto1", "Mission1", "Tuto2", "Tuto3", "Mission2"}) {
                auto* step = engine::GameObject::Create(prefix + name, level->GetTransform())->AddComponent<GoalStep_ZoomOut>();
                level->m_GoalSteps.emplace_back(step);
                // Tutorial steps go into both lists: the full chain gives their place among the
                // missions, the second list tells which they are.
                if (name[0] == 'T') level->m_TutorialSteps.emplace_back(step);
            }
        }
        m_Save->SetTutoDone(c.tutoDone);
        for (const std::string& name : c.reached) m_Save->ReachGoal(prefix + name);
        level->MigrateTutorialSteps();
        std::vector<std::string> reached;
        // The names are checked in chain order, so the result can be compared directly with the
        // expected list.
        for (const char* name : {"Tuto1", "Mission1", "Tuto2", "Tuto3", "Mission2"})
            if (m_Save->IsGoalReached(prefix + name)) reached.push_back(name);
        EXPECT_EQ(reached, c.expected);
    }
}

TEST_F(LevelTest, EachWorldTakesItsOwnBubblePayloadAndOnlyTheFirstTheRepairOne) {
    RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate({
        {"BUBBLE_SPOTS_CONFIG_WORLD1", R"({"bubbles": [{"name": "W1"}]})"},
        {"BUBBLE_SPOTS_CONFIG_WORLD2", R"({"bubbles": [{"name": "W2"}]})"},
        {"BUBBLE_SPOTS_CONFIG_WORLD3", R"({"bubbles": [{"name": "W3"}]})"},
        {"BUBBLE_SPOTS_CONFIG_WORLD4", R"({"bubbles": [{"name": "W4"}]})"},
        {"REPAIRABLES_CONFIG_WORLD1", R"({"bridges": [{"name": "Bridge_A", "timer": 2}]})"},
    });
    // World indices count from 0 while the payload keys count from 1: index 0 reads WORLD1 and
    // index 3 reads WORLD4.
    for (int32_t world = 0; world < 4; ++world) {
        SCOPED_TRACE("world " + std::to_string(world));
        m_Level->Init(world);
        EXPECT_EQ(m_Level->m_worldIndex, world);
        const auto& bubbles = m_Level->BubblesConfig();
        ASSERT_TRUE(bubbles && bubbles->bubbles && bubbles->bubbles->size() == 1u);
        EXPECT_EQ(bubbles->bubbles->front().name, "W" + std::to_string(world + 1));
        // Repair data exists for index 0 alone. Going on to world 1 must also drop what world 0
        // had loaded.
        EXPECT_EQ(m_Level->RepairablesConfig().has_value(), world == 0);
    }
    // Going back to the first world loads its repair data again after the other worlds had none.
    ASSERT_NO_FATAL_FAILURE(m_Level->Init(0));
    ASSERT_EQ(m_Level->RepairablesConfig()->bridges.size(), 1u);
    EXPECT_EQ(m_Level->RepairablesConfig()->bridges.front().name, "Bridge_A");
    // Index 4 lies past the four worlds. The level holds both configurations at this moment, so
    // Init has to clear them and not merely skip loading.
    m_Level->Init(4);
    EXPECT_FALSE(m_Level->BubblesConfig().has_value());
    EXPECT_FALSE(m_Level->RepairablesConfig().has_value());
}

TEST_F(LevelTest, AnEmptyBubblePayloadGivesNoConfiguration) {
    RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate({{"BUBBLE_SPOTS_CONFIG_WORLD2", ""}});
    // Index 1 is the world whose key was delivered above.
    m_Level->Init(1);
    EXPECT_FALSE(m_Level->BubblesConfig().has_value());
}

TEST_F(LevelTest, ProgressionIsBubbleLevelsDoneOverTotalAndZeroWithoutBubbles) {
    EXPECT_EQ(m_Level->GetProgression(), 0.0f);
    // Registrations add up: 1 of 4 and 0 of 4 make 1 of 8. UnlockStep then raises only the number
    // done, to 2 of 8.
    m_Level->RegisterSteps(1, 4);
    m_Level->RegisterSteps(0, 4);
    EXPECT_FLOAT_EQ(m_Level->GetProgression(), 1.0f / 8.0f);
    m_Level->UnlockStep();
    EXPECT_FLOAT_EQ(m_Level->GetProgression(), 2.0f / 8.0f);
}

}  // namespace
