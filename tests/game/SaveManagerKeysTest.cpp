/*
 * Checks which key, value type and file each save setting uses, and what its getter answers when
 * nothing usable is stored. A table of cases pairs a literal key with a getter and a setter, and
 * the loop checks each result twice: through the manager and directly in the store behind it. That
 * way a getter and setter that share the same wrong key still fail. The remaining tests cover a
 * fresh install, values of the wrong type, counters, the order of saving and announcing, and the
 * order in which a scene creates its components.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "framework/Save/SaveManager.h"
#include "support/game/GameTestFixture.h"

using platform::SaveValue;

namespace {

// The fixture starts the manager with non-zero amounts for both currencies, so a getter that falls
// back to the starting amount can be told from one that falls back to plain zero.
class SaveManagerKeysTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The two arguments come back as the fresh values of Money (250) and Gem (5). The Money
        // and Gem rows of the table, the fresh install test and the wrong type test repeat these
        // numbers and have to change with them.
        m_Save = CreateSaveManager(250, 5);
    }
    // Whatever is not Player maps to the Level file, so a third file would need a branch of its
    // own here or its rows would be looked up in the wrong place.
    static std::string PathOf(SaveFile _File) {
        return _File == SaveFile::Player ? SaveManager::c_PlayerFile : SaveManager::c_LevelFile;
    }

    // GoogleTest builds a new fixture object for each test, so this pointer is set again in SetUp.
    // Nothing in this class deletes the manager.
    SaveManager* m_Save = nullptr;
};

// One key: what its getter reads on a fresh install, and what its setter stores (with its
// type) under that exact key in that file. Keys without a setter are written directly.
struct KeyCase {
    // Spelled out as text instead of being taken from the manager: a renamed key would leave the
    // values in existing saves unread, and this literal makes the rename fail the test.
    const char* key;
    SaveFile file;
    // The literal decides which kind of SaveValue is built, so it has to follow the getter's type:
    // 0 for a whole number, 0.0f for a float, false for a flag.
    SaveValue fresh;
    // Has to differ from the fresh value, otherwise the last read in the loop could not tell a
    // stored value from the default.
    SaveValue written;
    std::function<SaveValue(SaveManager&)> get;
    // May be nullptr, which gives an empty std::function that tests as false. The loop uses that
    // to choose the direct write.
    std::function<void(SaveManager&)> set;
};

// The rows run in order against one store, and each getter must still give its default just before
// its own setter runs. A new row therefore must not follow another row that already wrote the same
// key.
std::vector<KeyCase> KeyCases() {
    using S = SaveManager;
    const auto P = SaveFile::Player;
    const auto L = SaveFile::Level;
    // Names passed by a caller are placed differently per family: "starter" lands in the middle of
    // IAP_starter_Bought, "vip" at the end of IAP_Sub_vip, and "pack" follows LastDateTime with no
    // separator. The two flags of the currency calls choose file and default: true, false gives
    // Money in the Player file starting at 250; false, true gives Gem in the Player file starting
    // at 5; false, false gives Stone in the Level file starting at 0.
    return {
        {"Level", P, 1, 3, [](S& s) { return SaveValue(s.GetLevel()); }, nullptr},
        {"LevelName", P, "", "Planet_2", [](S& s) { return SaveValue(s.GetLevelName()); },
         [](S& s) { s.SetLevelName("Planet_2"); }},
        {"GameplayStarted", P, false, true, [](S& s) { return SaveValue(s.IsGameplayStarted()); },
         [](S& s) { s.SetGameplayStarted(); }},
        {"GameplayDuration", P, 0.0f, 42.5f, [](S& s) { return SaveValue(s.GetGameplayDuration()); },
         [](S& s) { s.SetGameplayDuration(42.5f); }},
        {"RatingPopUp", P, false, true, [](S& s) { return SaveValue(s.HasRatingPopupAlreadyBeenSeen()); },
         [](S& s) { s.SetRatingPopupAlreadySeen(true); }},
        {"TutoDone", P, false, true, [](S& s) { return SaveValue(s.IsTutoDone()); }, [](S& s) { s.SetTutoDone(true); }},
        {"Sound", P, true, false, [](S& s) { return SaveValue(s.IsSoundEnabled()); },
         [](S& s) { s.SetSoundEnabled(false); }},
        {"Vibration", P, true, false, [](S& s) { return SaveValue(s.IsVibrationEnabled()); },
         [](S& s) { s.SetVibrationEnabled(false); }},
        {"FirstLaunchDateTimeStoredKey", P, false, true, [](S& s) { return SaveValue(s.FirstLaunchTimeStored()); },
         nullptr},
        {"LastDayFirstInterCooldownUsed", P, -1, 4, [](S& s) { return SaveValue(s.LastDayFirstInterCooldownUsed()); },
         [](S& s) { s.SetLastDayFirstInterCooldownUsed(4); }},
        {"c_GdprProtectedRegionValueStored", P, false, true,
         [](S& s) { return SaveValue(s.IsGDPRRegionValueStored()); }, nullptr},
        {"FSDisplayedCount", P, 0, 7, [](S& s) { return SaveValue(s.GetFSDisplayedCount()); },
         [](S& s) { s.SetFSDisplayedCount(7); }},
        {"RVTakenCount", P, 0, 8, [](S& s) { return SaveValue(s.GetRVTakenCount()); }, [](S& s) { s.SetRVTakenCount(8); }},
        {"RVWatcher", P, false, true, [](S& s) { return SaveValue(s.IsRVWatcher()); }, [](S& s) { s.SetRVWatcher(); }},
        {"DailyRVTakenCount", P, 0, 2, [](S& s) { return SaveValue(s.GetDailyRVTakenCount()); },
         [](S& s) { s.SetDailyRVTakenCount(2); }},
        {"RVBagUpgradeTaken", P, 0, 1, [](S& s) { return SaveValue(s.GetRVBagUpgradeTaken()); },
         [](S& s) { s.AddRVBagUpgradeTaken(); }},
        {"IAPTakenCount", P, 0, 3, [](S& s) { return SaveValue(s.GetIAPTakenCount()); },
         [](S& s) { s.SetIAPTakenCount(3); }},
        {"DailyReward", P, 0, 5, [](S& s) { return SaveValue(s.GetDailyRewardIndex()); },
         [](S& s) { s.SetDailyRewardIndex(5); }},
        {"UsedPanCam", P, false, true, [](S& s) { return SaveValue(s.GetHasTouchedPanCam()); },
         [](S& s) { s.SetHasTouchedPanCam(true); }},
        {"GoalStepTrackingSwitch", P, false, true, [](S& s) { return SaveValue(s.GoalStepTrackingSwitched()); },
         [](S& s) { s.SetGoalStepTrackingSwitched(true); }},
        {"CurrentTotalGoalsIndex", P, 0, 12, [](S& s) { return SaveValue(s.CurrentTotalGoalsIndex()); },
         [](S& s) { s.SetCurrentTotalGoalsIndex(12); }},
        {"CurrentTotalGoalsEndedIndex", P, 0, 11, [](S& s) { return SaveValue(s.CurrentTotalGoalsEndedIndex()); },
         [](S& s) { s.SetCurrentTotalGoalsEndedIndex(11); }},
        {"ChestMultiplier", P, 1.0f, 1.5f, [](S& s) { return SaveValue(s.GetChestMultiplier()); },
         [](S& s) { s.SetChestMultiplier(1.5f); }},
        {"AsteroidFrequencyMultiplier", P, 1.0f, 1.25f,
         [](S& s) { return SaveValue(s.GetAsteroidFrequencyMultiplier()); },
         [](S& s) { s.SetAsteroidFrequencyMultiplier(1.25f); }},
        {"ResourceRespawnTimeMultiplier", P, 1.0f, 0.75f,
         [](S& s) { return SaveValue(s.GetResourceRespawnTimeMultiplier()); },
         [](S& s) { s.SetResourceRespawnTimeMultiplier(0.75f); }},
        {"EnemyRespawnTimeMultiplier", P, 1.0f, 2.0f, [](S& s) { return SaveValue(s.GetEnemyRespawnTimeMultiplier()); },
         [](S& s) { s.SetEnemyRespawnTimeMultiplier(2.0f); }},
        {"EnemyLifeMultiplier", P, 1.0f, 0.5f, [](S& s) { return SaveValue(s.GetEnemyLifeMultiplier()); },
         [](S& s) { s.SetEnemyLifeMultiplier(0.5f); }},
        {"EnemyRewardOffset", P, 0, 2, [](S& s) { return SaveValue(s.GetEnemyRewardOffset()); },
         [](S& s) { s.SetEnemyRewardOffset(2); }},
        {"UpgradeCostMultiplier", P, 1.0f, 0.9f, [](S& s) { return SaveValue(s.GetUpgradeCostMultiplier()); },
         [](S& s) { s.SetUpgradeCostMultiplier(0.9f); }},
        {"ExtractorFrequencyMultiplier", P, 1.0f, 1.1f,
         [](S& s) { return SaveValue(s.GetExtractorFrequencyMultiplier()); },
         [](S& s) { s.SetExtractorFrequencyMultiplier(1.1f); }},
        {"ExtractorCapacityOffset", P, 0, 3, [](S& s) { return SaveValue(s.GetExtractorCapacityOffset()); },
         [](S& s) { s.SetExtractorCapacityOffset(3); }},
        {"ConverterSpeedMultiplier", P, 1.0f, 1.2f, [](S& s) { return SaveValue(s.GetConverterSpeedMultiplier()); },
         [](S& s) { s.SetConverterSpeedMultiplier(1.2f); }},
        {"ConverterCapacityOffset", P, 0, 4, [](S& s) { return SaveValue(s.GetConverterCapacityOffset()); },
         [](S& s) { s.SetConverterCapacityOffset(4); }},
        {"freeHoverboardTimesUsedKey", P, 0, 1, [](S& s) { return SaveValue(s.FreeHoverboardsUsed()); },
         [](S& s) { s.SetFreeHoverboardsUsed(1); }},
        {"freeBagTimesUsedKey", P, 0, 2, [](S& s) { return SaveValue(s.FreeBagsUsed()); },
         [](S& s) { s.SetFreeBagsUsed(2); }},
        {"freeGoldSuitTimesUsedKey", P, 0, 3, [](S& s) { return SaveValue(s.FreeGoldSuitsUsed()); },
         [](S& s) { s.SetFreeGoldSuitsUsed(3); }},
        // Composed from a caller's name.
        {"IAP_starter_Bought", P, false, true, [](S& s) { return SaveValue(s.PackHasBeenBought("starter")); },
         [](S& s) { s.BoughtAPack("starter"); }},
        {"IAP_Sub_vip", P, false, true, [](S& s) { return SaveValue(s.SubscriptionHasBeenBought("vip")); },
         [](S& s) { s.SetSubscriptionBoughtState("vip", true); }},
        {"NbPopUpDisplayed_noads", P, 0, 1, [](S& s) { return SaveValue(s.GetNbPopUpDisplayedNb("noads")); },
         [](S& s) { s.IncreaseNbPopUpDisplayedNb("noads"); }},
        {"IAPPromptCount_bag", P, 0, 4, [](S& s) { return SaveValue(s.GetIAPPromptCount("bag")); },
         [](S& s) { s.SetIAPPromptCount("bag", 4); }},
        {"StoryTelling_intro", P, false, true, [](S& s) { return SaveValue(s.GetStoryTellingDone("intro")); },
         [](S& s) { s.SetStoryTellingDone("intro"); }},
        {"LastDateTimepack", P, "-1", "03/15/2024 14:05:09", [](S& s) { return SaveValue(s.GetPackDateTime("pack")); },
         [](S& s) { s.SetPackDateTime("pack", platform::DateTime(2024, 3, 15, 14, 5, 9)); }},
        {"Bag", P, 0, 3, [](S& s) { return SaveValue(s.GetUpgradeLevel("Bag")); }, [](S& s) { s.SetUpgradeLevel("Bag", 3); }},
        {"BagBonusLevel", P, 0, 2, [](S& s) { return SaveValue(s.GetUpgradeBonusLevel("Bag")); },
         [](S& s) { s.SetUpgradeBonusLevel("Bag", 2); }},
        {"Money", P, 250, 300, [](S& s) { return SaveValue(s.GetCurrency("Money", true, false)); },
         [](S& s) { s.SetCurrency("Money", 300, true, false); }},
        {"Gem", P, 5, 6, [](S& s) { return SaveValue(s.GetCurrency("Gem", false, true)); },
         [](S& s) { s.SetCurrency("Gem", 6, false, true); }},
        // The Level file.
        {"Stone", L, 0, 12, [](S& s) { return SaveValue(s.GetCurrency("Stone", false, false)); },
         [](S& s) { s.SetCurrency("Stone", 12, false, false); }},
        {"FoodDepot", L, 0, 9, [](S& s) { return SaveValue(s.GetFoodQuantity()); },
         [](S& s) { s.SetFoodDepotQuantity(9); }},
        {"MachineCapacity", L, 0, 2, [](S& s) { return SaveValue(s.GetMachineCapacityOffset()); },
         [](S& s) { s.SetMachineCapacityOffset(2); }},
        {"Goal_Tuto1", L, false, true, [](S& s) { return SaveValue(s.IsGoalReached("Tuto1")); },
         [](S& s) { s.ReachGoal("Tuto1"); }},
    };
}

}  // namespace

// Each row goes through four steps: read the default, store the value, look for it in the right
// file and for its absence in the other one, then read it back through the getter. One manager
// serves all rows, so a setter that also wrote a later row's key would show up as a wrong default
// there.
TEST_F(SaveManagerKeysTest, EveryKeyReadsItsDefaultOnAFreshInstallAndIsStoredUnderItsNameTypeAndFile) {
    // The range-for keeps the vector returned by KeyCases alive until the loop ends, so the
    // reference to each row stays valid.
    for (const KeyCase& c : KeyCases()) {
        SCOPED_TRACE(c.key);
        // Has to come before the write, since afterwards the default can no longer be observed.
        EXPECT_EQ(c.get(*m_Save), c.fresh);
        // Three rows have no setter: Level, FirstLaunchDateTimeStoredKey and
        // c_GdprProtectedRegionValueStored.
        if (c.set) {
            c.set(*m_Save);
        } else {
            // For these rows the lookup that follows merely confirms the direct write. What they
            // really test is that the getter reads this key from this file, which the last check
            // of the loop shows.
            Store().Save(c.key, c.written, PathOf(c.file));
        }
        // Comparing optionals makes a missing key and a wrong value fail the same way. For
        // ChestMultiplier, for instance, the Player file must hold 1.5f under exactly that name.
        EXPECT_EQ(Store().TryLoad(c.key, PathOf(c.file)), std::optional<SaveValue>(c.written));
        SaveFile other = c.file == SaveFile::Player ? SaveFile::Level : SaveFile::Player;
        // Catches a value that ends up in both files. The Level file is deleted on a planet
        // change, so a setting stored there would not last.
        EXPECT_FALSE(Store().KeyExists(c.key, PathOf(other)));
        EXPECT_EQ(c.get(*m_Save), c.written);
    }
    // This looks at error lines alone; ordinary log lines would pass here, unlike in the tests
    // that require the whole log to be empty.
    EXPECT_TRUE(m_Log.Lines(engine::LogType::Error).empty());
}

// Follows one version entry from the cache to the disk. Reading defaults and running the version
// check must leave the disk untouched, and the explicit flush then creates the Player file but no
// Level file.
TEST_F(SaveManagerKeysTest, AFreshInstallReadsTheStartingValuesAndWritesNothingToDisk) {
    EXPECT_EQ(m_Save->GetLevel(), 1);
    EXPECT_TRUE(m_Save->IsSoundEnabled());
    EXPECT_TRUE(m_Save->IsVibrationEnabled());
    EXPECT_EQ(m_Save->GetCurrency("Money", true, false), 250);
    EXPECT_EQ(m_Save->GetCurrency("Gem", false, true), 5);

    m_Save->ManageVersions();
    // The whole list is compared, so the order counts too: the common migration runs even on a
    // fresh install, and the version is recorded after it.
    EXPECT_EQ(m_Log.Lines(engine::LogType::Log),
              (std::vector<std::string>{"[ManageVersions] Fresh install detected, no migration needed here",
                                        "[MigrateSave] Common migrate",
                                        "[ManageVersions] Write new app version in the save 1.0"}));
    // The store already answers with the new version while the disk checks below still find no
    // file, which shows that the entry lives in the cache until a flush.
    EXPECT_EQ(Store().TryLoad("AppVersion", SaveManager::c_PlayerFile), std::optional<SaveValue>(std::string("1.0")));
    EXPECT_FALSE(ExistsOnDisk(SaveManager::c_PlayerFile));
    EXPECT_FALSE(ExistsOnDisk(SaveManager::c_LevelFile));
    EXPECT_FALSE(Store().FileInCache(SaveManager::c_LevelFile));  // never written: not even cached

    m_Save->StoreCachedFiles();
    EXPECT_EQ(OnDisk(SaveManager::c_PlayerFile, "AppVersion"), std::optional<SaveValue>(std::string("1.0")));
    // A flush creates no file for which nothing was ever cached.
    EXPECT_FALSE(ExistsOnDisk(SaveManager::c_LevelFile));
}

// A stored value of the wrong type is ignored, not converted: a Level of 2.0f reads as 1, not as
// 2. The manager treats it like a missing key and reports nothing.
TEST_F(SaveManagerKeysTest, AValueOfAnotherTypeReadsAsTheDefaultWithoutALog) {
    struct Case {
        const char* key;
        SaveFile file;
        SaveValue stored;
        std::function<SaveValue(SaveManager&)> get;
        SaveValue expected;
    };
    // Created before the table because the lambdas copy this pointer, and because its name forms
    // the end of the keys BubbleSpot_Time_Spot1 and Enemy_Spot1.
    engine::GameObject* spot = engine::GameObject::Create("Spot1");
    // Money stored as the text "400" must give the starting amount 250, neither 400 nor 0. The two
    // date rows mirror each other: the daily reward date is kept as text and is given a DateTime
    // here, while an object's time is kept as a DateTime and is given text.
    const Case cases[] = {
        {"Sound", SaveFile::Player, 0, [](SaveManager& s) { return SaveValue(s.IsSoundEnabled()); }, true},
        {"Level", SaveFile::Player, 2.0f, [](SaveManager& s) { return SaveValue(s.GetLevel()); }, 1},
        {"ChestMultiplier", SaveFile::Player, 2, [](SaveManager& s) { return SaveValue(s.GetChestMultiplier()); }, 1.0f},
        {"LevelName", SaveFile::Player, 5, [](SaveManager& s) { return SaveValue(s.GetLevelName()); }, ""},
        {"Money", SaveFile::Player, "400", [](SaveManager& s) { return SaveValue(s.GetCurrency("Money", true, false)); },
         250},
        {"DailyReward_LastDateTime", SaveFile::Player, platform::DateTime(2024, 1, 2),
         [](SaveManager& s) { return SaveValue(s.GetDailyRewardDateTime()); }, platform::DateTime::MinValue()},
        {"BubbleSpot_Time_Spot1", SaveFile::Level, "01/02/2024 00:00:00",
         [spot](SaveManager& s) { return SaveValue(s.GetObjectTime("BubbleSpot", spot, false)); },
         platform::DateTime::MinValue()},
        {"Enemy_Spot1", SaveFile::Level, true,
         [spot](SaveManager& s) { return SaveValue(s.GetObjectState("Enemy", spot, false)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Written through the store because the manager's own setters would store the matching
        // type.
        Store().Save(c.key, c.stored, PathOf(c.file));
        EXPECT_EQ(c.get(*m_Save), c.expected);
    }
    // Covers all kinds of log entries, so even a warning about the type would fail.
    EXPECT_TRUE(m_Log.Entries().empty());
}

// Each counter adds to what is already stored and keeps a separate key per name: two increases for
// "shop" give 2, and resetting "shop" leaves "other" at 1.
TEST_F(SaveManagerKeysTest, CountersReadModifyWrite) {
    m_Save->IncreaseNbPopUpDisplayedNb("shop");
    m_Save->IncreaseNbPopUpDisplayedNb("shop");
    m_Save->IncreaseNbPopUpDisplayedNb("other");
    EXPECT_EQ(m_Save->GetNbPopUpDisplayedNb("shop"), 2);
    m_Save->ResetNbPopUpDisplayedNb("shop");
    EXPECT_EQ(m_Save->GetNbPopUpDisplayedNb("shop"), 0);
    EXPECT_EQ(m_Save->GetNbPopUpDisplayedNb("other"), 1);
    m_Save->AddRVBagUpgradeTaken();
    m_Save->AddRVBagUpgradeTaken();
    EXPECT_EQ(m_Save->GetRVBagUpgradeTaken(), 2);
}

// The listener reads the setting back while it is being notified. Were the announcement sent
// before the save, the first pair would be false, true, because a fresh install has sound on.
TEST_F(SaveManagerKeysTest, TheSoundSettingIsAnnouncedAfterItIsSaved) {
    std::vector<std::pair<bool, bool>> heard;  // (argument, saved value when heard)
    // The callback holds a reference to the list above, which is declared first and so is
    // destroyed after this subscription.
    engine::Subscription listener =
        m_Save->onSoundToggled.Subscribe([&](bool enabled) { heard.emplace_back(enabled, m_Save->IsSoundEnabled()); });
    m_Save->SetSoundEnabled(false);
    m_Save->SetSoundEnabled(true);
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{false, false}, {true, true}}));
}

namespace {
// Reads the saved planet number while it is created, as every manager of the scene may.
class LevelReader : public engine::Behaviour {
public:
    // Reading in Awake, not later, is the point: the manager must already have loaded its file at
    // that moment, although its component is added after this one.
    void Awake() override { m_LevelSeen = SingletonMB<SaveManager>::Instance()->GetLevel(); }
    // Starts at 0, which is neither the default level 1 nor the saved 4. A failing test then tells
    // whether Awake never ran (0) or the manager answered without its file (1).
    int32_t m_LevelSeen = 0;
};
}  // namespace

// Puts a level on disk, then builds a scene whose reader is added before the manager. The reader
// must still see the saved number.
TEST_F(SaveManagerKeysTest, TheSaveManagerIsCreatedBeforeTheOtherComponentsOfTheScene) {
    // A second store over the same folder prepares the disk without touching the cache of the
    // fixture's own store.
    platform::SaveFileStore writer(m_Dir.Path());
    writer.Save("Level", 4, SaveManager::c_PlayerFile);
    // Save alone reaches just this writer's cache; this call puts the file where a new store can
    // find it.
    writer.StoreCachedFile(SaveManager::c_PlayerFile);
    UnloadScene();
    // A new store has no cached values, so the 4 has to come from the file written above. The
    // manager made in SetUp belongs to the unloaded scene and is not used again.
    NewStore();

    LevelReader* reader = nullptr;
    {
        // The batch ends with the enclosing braces, which is why the checks stand after the block
        // and not inside it.
        engine::AwakeBatch scene;  // the order of a loaded scene: the reader comes first
        reader = engine::GameObject::Create("Reader")->AddComponent<LevelReader>();
        engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    }
    EXPECT_EQ(reader->m_LevelSeen, 4);
    EXPECT_TRUE(m_Log.Entries().empty());
}
