/*
 * Checks when SaveManager moves its cached values to the player file and the level file on disk. A
 * write flushes only when enough time has passed since the last flush that a write caused;
 * pausing, losing focus, quitting, starting the gameplay and an explicit store flush at once. The
 * tests drive the runtime clock and the wall clock, then look at the recorded commits and at the
 * values on disk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "framework/Save/SaveManager.h"
#include "support/game/GameTestFixture.h"

using platform::SaveValue;

namespace {

class SaveManagerFlushTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Save = CreateSaveManager();
    }
    // Writes one value into each file.
    void WriteBoth(int32_t _Value) {
        m_Save->SetFSDisplayedCount(_Value);
        m_Save->SetFoodDepotQuantity(_Value);
    }
    std::vector<double> CommitTimes(const std::string& _Path) const {
        std::vector<double> times;
        for (const Commit& c : m_Commits)
            if (c.path == _Path) times.push_back(c.time);
        return times;
    }

    // Not deleted here. A test that unloads the scene has to take a new pointer from
    // CreateSaveManager.
    SaveManager* m_Save = nullptr;
};

}  // namespace

TEST_F(SaveManagerFlushTest, WritesFlushOnlyMoreThan120SecondsAfterTheLastWriteTriggeredFlush) {
    struct Step {
        double at;
        bool pause;  // else a write into each file
    };
    // Counted from 0, the write at 119 s is too early and the one at 121 s flushes. 200 - 121 = 79
    // is below the limit. Had the pause at 130 s restarted the clock, 242 - 130 = 112 would not
    // flush either.
    const Step steps[] = {{119, false}, {121, false}, {130, true}, {200, false}, {242, false}};
    int32_t value = 0;
    for (const Step& step : steps) {
        RunTo(step.at);
        if (step.pause) {
            Rt().SetApplicationPause(true);
            Rt().SetApplicationPause(false);
        } else {
            // The value counts the writes: 1 at 119 s, 2 at 121 s, 3 at 200 s and 4 at 242 s. The
            // values on disk at the end therefore tell which write got there.
            WriteBoth(++value);
        }
    }
    // The pause flushed without restarting the clock: 242 - 121 > 120 flushes, 200 does not.
    const std::vector<double> expected{121, 130, 242};
    EXPECT_EQ(CommitTimes(SaveManager::c_PlayerFile), expected);
    EXPECT_EQ(CommitTimes(SaveManager::c_LevelFile), expected);
    EXPECT_EQ(m_Save->LastStoreTime(), 242.0f);
    EXPECT_EQ(OnDisk(SaveManager::c_PlayerFile, "FSDisplayedCount"), std::optional<SaveValue>(4));
    // The flush ran inside the first write of 242 s, before the Level file's write.
    EXPECT_EQ(OnDisk(SaveManager::c_LevelFile, "FoodDepot"), std::optional<SaveValue>(3));
}

TEST_F(SaveManagerFlushTest, PauseFocusLossAndQuitRecordTheTimeAndFlushButResumingDoesNothing) {
    struct Case {
        const char* what;
        std::function<void(engine::Runtime&)> act;
        bool flushes;
    };
    // The cases share one runtime and depend on their order: each return follows its loss, and
    // quitting comes last.
    const Case cases[] = {
        {"pause", [](engine::Runtime& rt) { rt.SetApplicationPause(true); }, true},
        {"resume", [](engine::Runtime& rt) { rt.SetApplicationPause(false); }, false},
        {"focus lost", [](engine::Runtime& rt) { rt.SetApplicationFocus(false); }, true},
        {"focus back", [](engine::Runtime& rt) { rt.SetApplicationFocus(true); }, false},
        {"quit", [](engine::Runtime& rt) { rt.Quit(); }, true},
    };
    m_Save->SetTutoDone(true);
    platform::DateTime clock(2024, 3, 15, 14, 5, 9, 0, platform::DateTimeKind::Utc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new minute for each case, so a matching LastDateTime must have been written by this
        // case and not by an earlier one.
        clock = clock.AddMinutes(1);
        SetWallClock(clock);
        m_Commits.clear();
        c.act(Rt());
        EXPECT_EQ(m_Commits.size(), c.flushes ? 1u : 0u);  // the Level file was never written
        if (c.flushes) {
            EXPECT_EQ(OnDisk(SaveManager::c_PlayerFile, "LastDateTime"), std::optional<SaveValue>(clock.ToString()));
            EXPECT_EQ(OnDisk(SaveManager::c_PlayerFile, "TutoDone"), std::optional<SaveValue>(true));
        }
    }
    EXPECT_TRUE(SingletonMB<SaveManager>::IsQuitting());
    // None of these flushes was caused by a write, so the time that the 120 second rule counts
    // from has not moved.
    EXPECT_EQ(m_Save->LastStoreTime(), 0.0f);
}

TEST_F(SaveManagerFlushTest, StartingTheGameplayAndExplicitStoresFlushAtOnce) {
    m_Save->SetGameplayStarted();
    EXPECT_EQ(OnDisk(SaveManager::c_PlayerFile, "GameplayStarted"), std::optional<SaveValue>(true));

    m_Save->SetCurrency("Stone", 3, false, false);
    m_Save->StoreCachedFiles();
    EXPECT_EQ(OnDisk(SaveManager::c_LevelFile, "Stone"), std::optional<SaveValue>(3));
    EXPECT_EQ(m_Save->LastStoreTime(), 0.0f);
}

TEST_F(SaveManagerFlushTest, APlayerFileThatCannotBeWrittenDoesNotKeepTheLevelFileFromDisk) {
    WriteBoth(7);
    FailWritesOf(SaveManager::c_PlayerFile);
    m_Save->StoreCachedFiles();

    auto errors = m_Log.Lines(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("[SaveManager] Error when storing save : ", 0), 0u) << errors[0];
    EXPECT_FALSE(ExistsOnDisk(SaveManager::c_PlayerFile));
    EXPECT_EQ(OnDisk(SaveManager::c_LevelFile, "FoodDepot"), std::optional<SaveValue>(7));

    FailWritesOf("");
    // Nothing is written again before this store, so the 7 can only come from the cache, which has
    // to keep its values when a store fails.
    m_Save->StoreCachedFiles();
    EXPECT_EQ(OnDisk(SaveManager::c_PlayerFile, "FSDisplayedCount"), std::optional<SaveValue>(7));
}

TEST_F(SaveManagerFlushTest, WritesNotYetFlushedSurviveTheSceneReload) {
    m_Save->SetTutoDone(true);
    m_Save->SetFoodDepotQuantity(6);
    // No store is asked for before the scene goes, and the next manager must still answer the
    // values of both files.
    UnloadScene();
    SaveManager* next = CreateSaveManager();
    EXPECT_TRUE(next->IsTutoDone());
    EXPECT_EQ(next->GetFoodQuantity(), 6);
}
