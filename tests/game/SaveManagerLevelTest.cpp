/*
 * Checks how planet progress is stored, dropped and recovered: the keys built from scene objects,
 * the errors for missing objects, and the fate of both files when the planet changes or a file is
 * damaged. Several tests start from the state PlayPlanetTwo leaves on disk, act through the
 * manager, and then compare its getters, the store's cache and the files themselves. A restart is
 * imitated by unloading the scene and creating a new manager, with a new store where the cache
 * must not carry over. The Player file outlasts a planet while the Level file belongs to one, so
 * the order of writing and deleting them matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "framework/Save/SaveManager.h"
#include "support/game/GameTestFixture.h"

using platform::DateTime;
using platform::SaveValue;

namespace {

// The anonymous namespace gives these constants internal linkage, so another test source can
// define its own c_Player without a clash.
constexpr const char* c_Player = SaveManager::c_PlayerFile;
constexpr const char* c_Level = SaveManager::c_LevelFile;

// The manager is created with the default starting amounts. The tests below set each currency
// amount they check, so they do not depend on those defaults.
class SaveManagerLevelTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Save = CreateSaveManager();
    }
    // Planet 2 under way, both files on disk.
    void PlayPlanetTwo() {
        // Level and Money go to the Player file, the food depot and the goal to the Level file.
        // Each file thus holds something that later checks can find kept or gone.
        m_Save->SaveToPlayerCache("Level", 2);
        m_Save->SetCurrency("Money", 900, true, false);
        m_Save->SetFoodDepotQuantity(4);
        m_Save->ReachGoal("Tuto1");
        // Without this flush the values would exist in the cache alone, and the checks for files
        // on disk would have nothing to look at.
        m_Save->StoreCachedFiles();
    }
    // The parent matters because its name becomes part of the key when a call asks for it, and
    // because a missing parent is an error in exactly those calls.
    engine::GameObject* Object(const std::string& _Name, engine::GameObject* _Parent = nullptr) {
        return _Parent ? engine::GameObject::Create(_Name, _Parent->GetTransform()) : engine::GameObject::Create(_Name);
    }

    SaveManager* m_Save = nullptr;
};

}  // namespace

// A key is built as family, optional suffix, optional parent name, then object name. Family Enemy
// with the parent flag set gives Enemy_CampA_Grunt2, while Spaceship with the flag off gives
// Spaceship_Grunt2 for the same object. The suffixes _CurrencyQuantity and _Time come right after
// the family, and the two pending keys never include the parent.
TEST_F(SaveManagerLevelTest, PerObjectKeysAreComposedFromFamilySuffixParentAndName) {
    engine::GameObject* camp = Object("CampA");
    engine::GameObject* grunt = Object("Grunt2", camp);
    // Has a parent in both currency rows, yet the HUBWorker row passes false and its key leaves
    // Hub out. The flag decides, not whether a parent exists.
    engine::GameObject* house = Object("House1", Object("Hub"));
    // Has no parent, so it appears in rows that do not ask for one.
    engine::GameObject* bridge = Object("Bridge");
    // Object times are stored as a DateTime and not as text, so the stored entry is compared with
    // this value itself.
    const DateTime when(2024, 3, 15, 9, 30, 0);

    struct Case {
        const char* expectedKey;
        SaveValue value;
        std::function<void(SaveManager&)> set;
        std::function<SaveValue(SaveManager&)> get;
    };
    const Case cases[] = {
        {"Enemy_CampA_Grunt2", 1, [&](SaveManager& s) { s.SetObjectState("Enemy", grunt, 1, true); },
         [&](SaveManager& s) { return SaveValue(s.GetObjectState("Enemy", grunt, true)); }},
        {"Spaceship_Grunt2", 3, [&](SaveManager& s) { s.SetObjectState("Spaceship", grunt, 3, false); },
         [&](SaveManager& s) { return SaveValue(s.GetObjectState("Spaceship", grunt, false)); }},
        {"HUBWorker_CurrencyQuantity_House1", 14,
         [&](SaveManager& s) { s.SaveObjectCurrencyQuantity("HUBWorker", house, 14, false); },
         [&](SaveManager& s) { return SaveValue(s.GetObjectCurrencyQuantity("HUBWorker", house, false)); }},
        {"Stone_CurrencyQuantity_Hub_House1", 6,
         [&](SaveManager& s) { s.SaveObjectCurrencyQuantity("Stone", house, 6, true); },
         [&](SaveManager& s) { return SaveValue(s.GetObjectCurrencyQuantity("Stone", house, true)); }},
        {"Repairable_Time_Bridge", when, [&](SaveManager& s) { s.SetObjectTime("Repairable", bridge, when, false); },
         [&](SaveManager& s) { return SaveValue(s.GetObjectTime("Repairable", bridge, false)); }},
        {"BubbleSpot_Time_CampA_Grunt2", when, [&](SaveManager& s) { s.SetObjectTime("BubbleSpot", grunt, when, true); },
         [&](SaveManager& s) { return SaveValue(s.GetObjectTime("BubbleSpot", grunt, true)); }},
        {"BubbleSpotInflatePending_Grunt2", true, [&](SaveManager& s) { s.SetBubbleSpotInflatePending(grunt, true); },
         [&](SaveManager& s) { return SaveValue(s.GetBubbleSpotInflatePending(grunt)); }},
        {"RepairablePending_Bridge", true, [&](SaveManager& s) { s.SetRepairablePending(bridge, true); },
         [&](SaveManager& s) { return SaveValue(s.GetRepairablePending(bridge)); }},
    };
    // Must run before the loop writes the state. The key count further down also shows that asking
    // creates no entry.
    EXPECT_FALSE(m_Save->HasObjectState("Enemy", grunt, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedKey);
        c.set(*m_Save);
        EXPECT_EQ(Store().TryLoad(c.expectedKey, c_Level), std::optional<SaveValue>(c.value));
        EXPECT_EQ(c.get(*m_Save), c.value);
    }
    EXPECT_TRUE(m_Save->HasObjectState("Enemy", grunt, true));
    // With the flag off the question is about Enemy_Grunt2, while the stored key is
    // Enemy_CampA_Grunt2.
    EXPECT_FALSE(m_Save->HasObjectState("Enemy", grunt, false));  // another key
    // Eight rows must leave exactly eight keys: no setter writes a second entry and no two rows
    // share one.
    EXPECT_EQ(Store().Keys(c_Level).size(), std::size(cases));
    EXPECT_TRUE(m_Log.Entries().empty());
}

// Covers three ways an object can be unusable: a null pointer, a destroyed object, and a live
// object without the parent the call asks for. Each must log exactly one error and return the
// getter's default or, for a setter, write nothing.
TEST_F(SaveManagerLevelTest, AMissingObjectOrParentIsLoggedAndTheCallEndsWithTheDefault) {
    // Alive but without a parent, so it triggers the error in calls that pass true for the parent
    // flag.
    engine::GameObject* orphan = Object("Rock");
    engine::GameObject* gone = Object("Gone");
    // A destroyed object counts as missing: the Exploitable row expects the same "null object"
    // wording for it as for a null pointer.
    engine::Object::Destroy(gone);
    struct Case {
        std::function<SaveValue(SaveManager&)> call;  // a getter's answer, or the setter's "nothing"
        SaveValue answer;
        const char* line;
    };
    // Setters have no answer, so their lambdas return this placeholder to fit the shared
    // signature. For those rows the log line and the untouched Level file are the real checks.
    const SaveValue none = "";
    // The log line names the method, then says whether the object or its parent is missing, then
    // gives the key prefix known at that point. For times the suffix is already attached
    // (BubbleSpot_Time), for currency quantities it is not (HUBWorker).
    const Case cases[] = {
        {[](SaveManager& s) { return SaveValue(s.GetObjectState("Enemy", nullptr, true)); }, 0,
         "[SaveManager] GetObjectState try to set object state with null object Enemy"},
        {[&](SaveManager& s) { return SaveValue(s.GetObjectState("Enemy", orphan, true)); }, 0,
         "[SaveManager] GetObjectState try to set object state with null object parent Enemy"},
        {[&](SaveManager& s) { s.SetObjectState("Enemy", orphan, 1, true); return none; }, none,
         "[SaveManager] SetObjectState try to set object state with null object parent Enemy"},
        {[&](SaveManager& s) { return SaveValue(s.HasObjectState("Exploitable", gone, false)); }, false,
         "[SaveManager] HasObjectState try to set object state with null object Exploitable"},
        {[&](SaveManager& s) { s.SaveObjectCurrencyQuantity("HUBWorker", orphan, 3, true); return none; }, none,
         "[SaveManager] SaveObjectCurrencyQuantity try to set object state with null object parent HUBWorker"},
        {[](SaveManager& s) { return SaveValue(s.GetObjectCurrencyQuantity("Stone", nullptr, false)); }, 0,
         "[SaveManager] GetObjectCurrencyQuantity try to set object state with null object Stone"},
        {[](SaveManager& s) { return SaveValue(s.GetObjectTime("BubbleSpot", nullptr, false)); }, DateTime::MinValue(),
         "[SaveManager] GetObjectTime try to set object state with null object BubbleSpot_Time"},
        {[&](SaveManager& s) { s.SetObjectTime("Repairable", orphan, DateTime(2024, 1, 1), true); return none; }, none,
         "[SaveManager] SetObjectTime try to set object state with null object parent Repairable_Time"},
        {[](SaveManager& s) { s.SetBubbleSpotInflatePending(nullptr, true); return SaveValue(""); }, none,
         "[SaveManager] SetBubbleSpotInflatePending try to set object state with null object BubbleSpotInflatePending_"},
        {[](SaveManager& s) { return SaveValue(s.GetRepairablePending(nullptr)); }, false,
         "[SaveManager] GetRepairablePending try to set object state with null object RepairablePending_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared for each row so that the comparison below also proves that a single line was
        // logged.
        m_Log.Clear();
        EXPECT_EQ(c.call(*m_Save), c.answer);
        EXPECT_EQ(m_Log.Lines(engine::LogType::Error), std::vector<std::string>{c.line});
    }
    EXPECT_FALSE(Store().FileInCache(c_Level));  // no setter wrote anything
}

// Moving on raises the saved level from 2 to 3 and writes the Player file at once, with no
// separate flush. The Level file disappears from both cache and disk, while money, being kept in
// the Player file, survives.
TEST_F(SaveManagerLevelTest, GoToNextLevelRecordsThePlanetAndLeavesNoLevelFile) {
    PlayPlanetTwo();
    // Without this check the later test for a missing file could pass because the file had never
    // existed.
    ASSERT_TRUE(ExistsOnDisk(c_Level));

    m_Save->GoToNextLevel();
    EXPECT_FALSE(ExistsOnDisk(c_Level));
    EXPECT_FALSE(Store().FileInCache(c_Level));
    EXPECT_EQ(OnDisk(c_Player, "Level"), std::optional<SaveValue>(3));
    EXPECT_EQ(OnDisk(c_Player, "Money"), std::optional<SaveValue>(900));
    // The flag marks a deletion that is still to be done, so it must be gone from the disk once
    // the Level file is.
    EXPECT_EQ(OnDisk(c_Player, "LevelFileDeletionPending"), std::nullopt);
    EXPECT_EQ(m_Save->GetLevel(), 3);
    // Was 4 before the change; with the Level file gone the getter falls back to its default.
    EXPECT_EQ(m_Save->GetFoodQuantity(), 0);
    EXPECT_TRUE(m_Log.Lines(engine::LogType::Error).empty());

    // The next scene starts on planet 3 with an empty Level file.
    UnloadScene();
    // The store is the same one as before, so this also shows that its cache holds no leftovers of
    // planet 2.
    SaveManager* next = CreateSaveManager();
    EXPECT_EQ(next->GetLevel(), 3);
    EXPECT_FALSE(next->IsGoalReached("Tuto1"));
    EXPECT_FALSE(next->IsLevelEnding());
    // The new manager accepts level writes again, whereas the one that ended the planet drops
    // them.
    next->SetFoodDepotQuantity(1);
    EXPECT_EQ(next->GetFoodQuantity(), 1);
}

// Objects of the finished planet can still try to save until their scene is unloaded. Such writes
// would otherwise show up as progress on the next planet, so the manager ignores them, yet account
// data must still be stored.
TEST_F(SaveManagerLevelTest, AfterGoToNextLevelTheFinishedPlanetsWritesAreDroppedButPlayerWritesLand) {
    PlayPlanetTwo();
    // Has a parent so that the row passing true is dropped because the planet has ended, not
    // because of the missing parent error.
    engine::GameObject* spot = Object("Spot1", Object("Island"));
    m_Save->GoToNextLevel();

    struct Case {
        const char* what;
        std::function<void(SaveManager&)> write;
    };
    const Case dropped[] = {
        {"SetObjectState", [&](SaveManager& s) { s.SetObjectState("BubbleSpot", spot, 2, false); }},
        {"SaveObjectCurrencyQuantity", [&](SaveManager& s) { s.SaveObjectCurrencyQuantity("Stone", spot, 5, true); }},
        {"SetObjectTime", [&](SaveManager& s) { s.SetObjectTime("BubbleSpot", spot, DateTime(2024, 1, 1), false); }},
        {"SetBubbleSpotInflatePending", [&](SaveManager& s) { s.SetBubbleSpotInflatePending(spot, true); }},
        {"SetRepairablePending", [&](SaveManager& s) { s.SetRepairablePending(spot, true); }},
        // The Level file now belongs to the next planet, which starts empty.
        {"level resource", [](SaveManager& s) { s.SetCurrency("Stone", 40, false, false); }},
        {"food depot", [](SaveManager& s) { s.SetFoodDepotQuantity(8); }},
        {"goal", [](SaveManager& s) { s.ReachGoal("Spaceship"); }},
        {"direct", [](SaveManager& s) { s.SaveToLevelCache("Anything", 1); }},
    };
    for (const Case& c : dropped) {
        SCOPED_TRACE(c.what);
        c.write(*m_Save);
        // Checked after every single write, so the trace names the call that brought the Level
        // file back.
        EXPECT_FALSE(Store().FileInCache(c_Level));
    }
    m_Save->SetCurrency("Money", 950, true, false);  // soft currency: dropped too
    // Still the 900 set by PlayPlanetTwo, not the 950 just passed.
    EXPECT_EQ(m_Save->GetCurrency("Money", true, false), 900);

    m_Save->SetCurrency("Gem", 12, false, true);  // hard currency still lands
    m_Save->SetTutoDone(true);
    EXPECT_EQ(m_Save->GetCurrency("Gem", false, true), 12);
    // This flush has to write the Player file without creating a Level file again.
    m_Save->StoreCachedFiles();
    EXPECT_FALSE(ExistsOnDisk(c_Level));
    EXPECT_EQ(OnDisk(c_Player, "Gem"), std::optional<SaveValue>(12));
    EXPECT_EQ(OnDisk(c_Player, "TutoDone"), std::optional<SaveValue>(true));
}

// The Player file is written before the Level file is deleted. If that first step fails, the
// manager has to undo its change in memory and leave the Level file alone, so the player stays on
// planet 2 with all progress.
TEST_F(SaveManagerLevelTest, APlanetChangeThatCannotBeRecordedKeepsThePlanetAndItsLevelFile) {
    PlayPlanetTwo();
    FailWritesOf(c_Player);
    m_Save->GoToNextLevel();

    auto errors = m_Log.Lines(engine::LogType::Error);
    // An assertion, not an expectation, because the next line reads the first element.
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 makes this a test of the beginning of the line; the text
    // after the colon depends on the failure and is left open.
    EXPECT_EQ(errors[0].rfind("[SaveManager] Error when gotonextlevel : ", 0), 0u) << errors[0];
    EXPECT_EQ(m_Save->GetLevel(), 2);
    // If the flag stayed in the cache, the next flush would store it and the following start would
    // delete planet 2's Level file.
    EXPECT_FALSE(Store().KeyExists("LevelFileDeletionPending", c_Player));
    EXPECT_EQ(OnDisk(c_Player, "Level"), std::optional<SaveValue>(2));
    EXPECT_EQ(OnDisk(c_Level, "FoodDepot"), std::optional<SaveValue>(4));
    EXPECT_TRUE(m_Save->IsGoalReached("Tuto1"));

    // A later flush (the application pauses) writes nothing inconsistent.
    FailWritesOf("");
    // Pausing flushes the cache. A level of 3 left in memory by the failed attempt would reach the
    // disk here.
    Rt().SetApplicationPause(true);
    EXPECT_EQ(OnDisk(c_Player, "Level"), std::optional<SaveValue>(2));
    EXPECT_EQ(OnDisk(c_Level, "Goal_Tuto1"), std::optional<SaveValue>(true));
}

TEST_F(SaveManagerLevelTest, APlanetChangeCutShortIsFinishedAtTheNextStart) {
    // What the disk holds when the process died after the Player file was written and
    // before the finished planet's Level file was deleted.
    {
        // A separate store writes both files straight to the folder, since going through the
        // manager would complete the change.
        platform::SaveFileStore writer(m_Dir.Path());
        writer.Save("Level", 3, c_Player);
        // This flag is what lets the next start recognise the Level file as a leftover. Level 3
        // with a Level file would otherwise look like ordinary progress on planet 3.
        writer.Save("LevelFileDeletionPending", true, c_Player);
        writer.Save("Goal_Tuto1", true, c_Level);
        writer.StoreCachedFile(c_Player);
        writer.StoreCachedFile(c_Level);
    }
    UnloadScene();
    // Drops the old cache, so the manager has to work from the files just as a restarted process
    // would.
    NewStore();
    SaveManager* save = CreateSaveManager();

    EXPECT_EQ(save->GetLevel(), 3);
    EXPECT_FALSE(save->IsGoalReached("Tuto1"));
    EXPECT_FALSE(ExistsOnDisk(c_Level));
    // Has to be cleared on disk as well, or the start after this one would delete the progress
    // made on planet 3.
    EXPECT_EQ(OnDisk(c_Player, "LevelFileDeletionPending"), std::nullopt);
    EXPECT_EQ(OnDisk(c_Player, "Level"), std::optional<SaveValue>(3));
}

// A damaged file must not stop the game or be lost. It is renamed, its values fall back to
// defaults, and the other file is read as usual.
TEST_F(SaveManagerLevelTest, ACorruptSaveFileIsKeptAsideAndSavingGoesOn) {
    PlayPlanetTwo();
    std::filesystem::resize_file(FullPath(c_Player), 20);  // cut off mid-write
    UnloadScene();
    NewStore();
    // From here on just the lines of the new start count.
    m_Log.Clear();
    SaveManager* save = CreateSaveManager();

    auto errors = m_Log.Lines(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("[SaveManager] Error when cache at start : ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("Save/Player.es3"), std::string::npos) << errors[0];
    EXPECT_EQ(save->GetLevel(), 1);                    // the Player file starts empty...
    EXPECT_EQ(save->GetFoodQuantity(), 4);             // ...the Level file is unharmed
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(m_Dir / "Save")) {
        // The name continues after "corrupt-" with something the test does not fix, so the folder
        // is searched for the beginning of the name.
        keptAside |= entry.path().filename().string().rfind("Player.es3.corrupt-", 0) == 0;
    }
    EXPECT_TRUE(keptAside);

    save->SetTutoDone(true);  // and saving goes on
    save->StoreCachedFiles();
    EXPECT_EQ(OnDisk(c_Player, "TutoDone"), std::optional<SaveValue>(true));
    // The one error from the start is still the only one, so the later write and flush raised
    // none.
    EXPECT_EQ(m_Log.Lines(engine::LogType::Error).size(), 1u);
}

// Differs from the corrupt case: the content cannot be read at all, so nothing is known about it.
// The manager must answer with defaults, refuse writes to that file with an error, and leave what
// is on disk as it is.
TEST_F(SaveManagerLevelTest, AFileThatCannotBeReadIsNeverOverwritten) {
    UnloadScene();
    NewStore();
    // A directory under the file's name exists but cannot be opened as a file, which sets this
    // case apart from a missing file on a fresh install.
    std::filesystem::create_directories(FullPath(c_Player));  // unreadable as a file
    m_Log.Clear();
    SaveManager* save = CreateSaveManager();
    EXPECT_EQ(m_Log.Count(engine::LogType::Error, "[SaveManager] Error when cache at start : "), 1u);
    // The absence of settings shows that the manager has given up on the Player file for this run.
    EXPECT_FALSE(save->PlayerFileSettings().has_value());

    // This read gives the default and causes the one LoadFromCache error counted below.
    EXPECT_EQ(save->GetLevel(), 1);
    save->SetTutoDone(true);
    EXPECT_EQ(m_Log.Count(engine::LogType::Error, "[SaveManager] Error when LoadFromCache : "), 1u);
    EXPECT_EQ(m_Log.Count(engine::LogType::Error, "[SaveManager] Error when SaveToPlayerCache [ TutoDone, True] | "), 1u);
    save->StoreCachedFiles();
    // The flush must neither replace nor remove what stands at that path.
    EXPECT_TRUE(std::filesystem::is_directory(FullPath(c_Player)));
    save->SetFoodDepotQuantity(2);  // the other file works
    EXPECT_EQ(save->GetFoodQuantity(), 2);
}
