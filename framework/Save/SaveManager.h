#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Event.h"
#include "framework/Save/SaveKey.h"
#include "framework/Singleton/SingletonMB.h"
#include "platform/culture/DateTime.h"
#include "platform/save/SaveFileStore.h"
#include "platform/save/SaveValue.h"

namespace engine {
class FieldVisitor;
class GameObject;
}

// The save store of the scene "Game": the only code that talks to the save-file store. At
// creation (before every other component of the scene) it loads "Save/Player.es3" and
// "Save/Level.es3" into the store's memory cache; its accessors read and write only that
// cache, and it decides when the cache reaches the disk: at a write more than 120 s of game
// time after the last write-triggered flush, and at pause, focus loss, quit, the first
// gameplay start, a planet change and after a purchase. No store error leaves it: each one
// is logged and answered with the default or by skipping the write.
class SaveManager : public SingletonMB<SaveManager> {
public:
    static constexpr const char* c_PlayerFile = "Save/Player.es3";
    static constexpr const char* c_LevelFile = "Save/Level.es3";
    static constexpr float c_StoreCacheFrequency = 120.0f;
    static constexpr int32_t c_ExecutionOrder = -1000;

    // Where a file's values are served from (the store's memory cache).
    enum class StoreLocation { Cache };
    struct StoreSettings {
        std::string path;
        StoreLocation location = StoreLocation::Cache;
    };
    // Empty when the file could not be opened at creation.
    using Settings = std::optional<StoreSettings>;

    // --- Fixed keys of the Player file ---
    // The version that last ran, as its text ("1.10"); see ManageVersions.
    static constexpr SaveKey<std::string_view> c_AppVersionKey{"AppVersion", "", SaveFile::Player};
    // The same as saves before "AppVersion" kept it; read, no longer written.
    static constexpr SaveKey<float> c_VersionKey{"Version", -1.0f, SaveFile::Player};
    static constexpr SaveKey<int32_t> c_LevelKey{"Level", 1, SaveFile::Player};
    static constexpr SaveKey<std::string_view> c_LevelNameKey{"LevelName", "", SaveFile::Player};
    static constexpr SaveKey<bool> c_GameplayStartedKey{"GameplayStarted", false, SaveFile::Player};
    static constexpr SaveKey<float> c_GameplayDurationKey{"GameplayDuration", 0.0f, SaveFile::Player};
    static constexpr SaveKey<bool> c_RatingPopUpKey{"RatingPopUp", false, SaveFile::Player};
    static constexpr SaveKey<bool> c_TutoDoneKey{"TutoDone", false, SaveFile::Player};
    static constexpr SaveKey<bool> c_SoundKey{"Sound", true, SaveFile::Player};
    static constexpr SaveKey<bool> c_VibrationKey{"Vibration", true, SaveFile::Player};
    static constexpr std::string_view c_LastDateTimeKey = "LastDateTime";
    static constexpr std::string_view c_FirstLaunchDateTimeKey = "FirstLaunchDateTimeKey";
    static constexpr SaveKey<bool> c_FirstLaunchDateTimeStoredKey{"FirstLaunchDateTimeStoredKey", false, SaveFile::Player};
    static constexpr SaveKey<int32_t> c_LastDayFirstInterCooldownUsedKey{"LastDayFirstInterCooldownUsed", -1,
                                                                        SaveFile::Player};
    static constexpr SaveKey<bool> c_GdprProtectedRegionKey{"c_GdprProtectedRegion", false, SaveFile::Player};
    static constexpr SaveKey<bool> c_GdprProtectedRegionValueStoredKey{"c_GdprProtectedRegionValueStored", false,
                                                                       SaveFile::Player};
    static constexpr SaveKey<int32_t> c_FSDisplayedCountKey{"FSDisplayedCount", 0, SaveFile::Player};
    static constexpr SaveKey<int32_t> c_RVTakenCountKey{"RVTakenCount", 0, SaveFile::Player};
    static constexpr SaveKey<bool> c_RVWatcherKey{"RVWatcher", false, SaveFile::Player};
    static constexpr std::string_view c_DailyRVDateKey = "DailyRVDate";
    static constexpr SaveKey<int32_t> c_DailyRVTakenCountKey{"DailyRVTakenCount", 0, SaveFile::Player};
    static constexpr SaveKey<int32_t> c_RVBagUpgradeTakenKey{"RVBagUpgradeTaken", 0, SaveFile::Player};
    static constexpr SaveKey<int32_t> c_IAPTakenCountKey{"IAPTakenCount", 0, SaveFile::Player};
    static constexpr std::string_view c_SubLastDateTimeKey = "IAP_Sub_LastDateTime";
    static constexpr SaveKey<int32_t> c_DailyRewardKey{"DailyReward", 0, SaveFile::Player};
    static constexpr std::string_view c_DailyRewardLastDateTimeKey = "DailyReward_LastDateTime";
    static constexpr SaveKey<bool> c_UsedPanCamKey{"UsedPanCam", false, SaveFile::Player};
    static constexpr SaveKey<bool> c_GoalStepTrackingSwitchKey{"GoalStepTrackingSwitch", false, SaveFile::Player};
    static constexpr SaveKey<int32_t> c_CurrentTotalGoalsIndexKey{"CurrentTotalGoalsIndex", 0, SaveFile::Player};
    static constexpr SaveKey<int32_t> c_CurrentTotalGoalsEndedIndexKey{"CurrentTotalGoalsEndedIndex", 0,
                                                                       SaveFile::Player};
    static constexpr SaveKey<float> c_ChestMultiplierKey{"ChestMultiplier", 1.0f, SaveFile::Player};
    static constexpr SaveKey<float> c_AsteroidFrequencyMultiplierKey{"AsteroidFrequencyMultiplier", 1.0f,
                                                                     SaveFile::Player};
    static constexpr SaveKey<float> c_ResourceRespawnTimeMultiplierKey{"ResourceRespawnTimeMultiplier", 1.0f,
                                                                       SaveFile::Player};
    static constexpr SaveKey<float> c_EnemyRespawnTimeMultiplierKey{"EnemyRespawnTimeMultiplier", 1.0f,
                                                                    SaveFile::Player};
    static constexpr SaveKey<float> c_EnemyLifeMultiplierKey{"EnemyLifeMultiplier", 1.0f, SaveFile::Player};
    static constexpr SaveKey<int32_t> c_EnemyRewardOffsetKey{"EnemyRewardOffset", 0, SaveFile::Player};
    static constexpr SaveKey<float> c_UpgradeCostMultiplierKey{"UpgradeCostMultiplier", 1.0f, SaveFile::Player};
    static constexpr SaveKey<float> c_ExtractorFrequencyMultiplierKey{"ExtractorFrequencyMultiplier", 1.0f,
                                                                      SaveFile::Player};
    static constexpr SaveKey<int32_t> c_ExtractorCapacityOffsetKey{"ExtractorCapacityOffset", 0, SaveFile::Player};
    static constexpr SaveKey<float> c_ConverterSpeedMultiplierKey{"ConverterSpeedMultiplier", 1.0f, SaveFile::Player};
    static constexpr SaveKey<int32_t> c_ConverterCapacityOffsetKey{"ConverterCapacityOffset", 0, SaveFile::Player};
    static constexpr SaveKey<int32_t> c_FreeHoverboardTimesUsedKey{"freeHoverboardTimesUsedKey", 0, SaveFile::Player};
    static constexpr SaveKey<int32_t> c_FreeBagTimesUsedKey{"freeBagTimesUsedKey", 0, SaveFile::Player};
    static constexpr SaveKey<int32_t> c_FreeGoldSuitTimesUsedKey{"freeGoldSuitTimesUsedKey", 0, SaveFile::Player};
    // Set in the Player file together with the incremented "Level" while a planet change
    // has not yet deleted the finished planet's Level file; see GoToNextLevel.
    static constexpr SaveKey<bool> c_LevelFileDeletionPendingKey{"LevelFileDeletionPending", false, SaveFile::Player};

    // --- Fixed keys of the Level file ---
    static constexpr SaveKey<int32_t> c_FoodDepotKey{"FoodDepot", 0, SaveFile::Level};
    static constexpr SaveKey<int32_t> c_MachineCapacityKey{"MachineCapacity", 0, SaveFile::Level};

    // --- Prefixes and suffixes of composed keys ---
    static constexpr std::string_view c_IAPPrefix = "IAP_";
    static constexpr std::string_view c_IAPBoughtSuffix = "_Bought";
    static constexpr std::string_view c_IAPSubPrefix = "IAP_Sub_";
    static constexpr std::string_view c_NbPopUpDisplayedPrefix = "NbPopUpDisplayed_";
    static constexpr std::string_view c_LastPopUpDateTimePrefix = "LastPopUpDateTime_";
    static constexpr std::string_view c_IAPPromptCountPrefix = "IAPPromptCount_";
    static constexpr std::string_view c_StoryTellingPrefix = "StoryTelling_";
    static constexpr std::string_view c_PackDateTimePrefix = "LastDateTime";
    static constexpr std::string_view c_UpgradeBonusLevelSuffix = "BonusLevel";
    static constexpr std::string_view c_GoalPrefix = "Goal_";
    static constexpr std::string_view c_BubbleSpotInflatePendingPrefix = "BubbleSpotInflatePending_";
    static constexpr std::string_view c_RepairablePendingPrefix = "RepairablePending_";
    static constexpr std::string_view c_CurrencyQuantitySuffix = "_CurrencyQuantity";
    static constexpr std::string_view c_TimeSuffix = "_Time";

    // Designer-set starting amounts of a new player.
    int32_t m_DefaultSCValue = 0;
    int32_t m_DefaultHCValue = 0;

    // Raised by SetSoundEnabled after the write.
    engine::Event<bool> onSoundToggled;

    // The store every SaveManager uses. On first use: one rooted at the application's
    // persistent-data path (engine::Application::PersistentDataPath). The cache outlives scenes, like the files.
    static platform::SaveFileStore& Store();
    // Replaces the store (tests, or a run with its own save folder); null goes back to the
    // default one on next use.
    static void SetStore(std::shared_ptr<platform::SaveFileStore> _Store);

    int32_t ExecutionOrder() const override { return c_ExecutionOrder; }
    void Fields(engine::FieldVisitor& _Visitor) override;
    void Awake() override;
    void OnApplicationPause(bool _Paused) override;
    void OnApplicationFocus(bool _Focused) override;
    void OnApplicationQuit() override;

    const Settings& PlayerFileSettings() const { return m_PlayerFileSettings; }
    const Settings& LevelFileSettings() const { return m_LevelFileSettings; }
    const Settings& SettingsOf(SaveFile _File) const {
        return _File == SaveFile::Player ? m_PlayerFileSettings : m_LevelFileSettings;
    }
    bool IsLevelEnding() const { return m_IsLevelEnding; }
    float LastStoreTime() const { return m_LastStoreTime; }

    // --- Store access ---
    // The stored value when the key exists in that file with type T, else the default.
    // T is bool, int32_t, float, std::string or platform::DateTime.
    template <class T>
    T LoadFromCache(const std::string& _Key, T _Default, const Settings& _Settings);
    // Writes one typed value into that file's cache, then applies the flush rule.
    void SaveToPlayerCache(const std::string& _Key, const platform::SaveValue& _Value);
    void SaveToLevelCache(const std::string& _Key, const platform::SaveValue& _Value);
    bool HasKeyInCache(const std::string& _Key, const Settings& _Settings);
    void DeleteKeyFromCache(const std::string& _Key, const Settings& _Settings);
    // Writes the Player file, then the Level file, each when it is in the cache.
    void StoreCachedFiles();

    // --- Lifecycle ---
    // Compares the installed version with the saved one, runs the migrations when it is
    // newer, and records it.
    void ManageVersions();
    void CommonMigrateSave();
    void MigrateSave(const std::string& _OldVersion, const std::string& _NewVersion);
    void GoToNextLevel();

    // --- Per-object state, on the Level file ---
    // Keys: family, "_CurrencyQuantity" / "_Time" for quantities / dates, "_" + parent's
    // name when the parent is included, "_" + the object's name.
    bool HasObjectState(const std::string& _Key, const engine::GameObject* _Object, bool _IncludeParent);
    int32_t GetObjectState(const std::string& _Key, const engine::GameObject* _Object, bool _IncludeParent);
    void SetObjectState(const std::string& _Key, const engine::GameObject* _Object, int32_t _State, bool _IncludeParent);
    int32_t GetObjectCurrencyQuantity(const std::string& _Key, const engine::GameObject* _Object, bool _IncludeParent);
    void SaveObjectCurrencyQuantity(const std::string& _Key, const engine::GameObject* _Object, int32_t _Quantity,
                                    bool _IncludeParent);
    platform::DateTime GetObjectTime(const std::string& _Key, const engine::GameObject* _Object, bool _IncludeParent);
    void SetObjectTime(const std::string& _Key, const engine::GameObject* _Object, platform::DateTime _Time,
                       bool _IncludeParent);
    // True (with an error line) when the object is absent or destroyed, or when the parent is
    // included and the object has none.
    bool IsObjectInvalid(const std::string& _MethodName, const std::string& _Key, const engine::GameObject* _Object,
                         bool _IncludeParent);

    bool GetBubbleSpotInflatePending(const engine::GameObject* _Object);
    void SetBubbleSpotInflatePending(const engine::GameObject* _Object, bool _Pending);
    bool GetRepairablePending(const engine::GameObject* _Object);
    void SetRepairablePending(const engine::GameObject* _Object, bool _Pending);

    // --- Currencies: soft and hard in the Player file, other resources in the Level file ---
    int32_t GetCurrency(const std::string& _SaveKey, bool _SoftCurrency, bool _HardCurrency);
    void SetCurrency(const std::string& _SaveKey, int32_t _Currency, bool _SoftCurrency, bool _HardCurrency);
    void ClearCurrency(const std::string& _SaveKey, bool _SoftCurrency, bool _HardCurrency) {
        SetCurrency(_SaveKey, 0, _SoftCurrency, _HardCurrency);
    }

    // --- Fixed Player keys ---
    int32_t GetLevel() { return Get(c_LevelKey); }
    std::string GetLevelName() { return Get(c_LevelNameKey); }
    void SetLevelName(const std::string& _Name) { Set(c_LevelNameKey, _Name); }
    bool IsGameplayStarted() { return Get(c_GameplayStartedKey); }
    // Writes true and stores both files at once.
    void SetGameplayStarted();
    float GetGameplayDuration() { return Get(c_GameplayDurationKey); }
    void SetGameplayDuration(float _Duration) { Set(c_GameplayDurationKey, _Duration); }
    bool HasRatingPopupAlreadyBeenSeen() { return Get(c_RatingPopUpKey); }
    void SetRatingPopupAlreadySeen(bool _Seen) { Set(c_RatingPopUpKey, _Seen); }
    bool IsTutoDone() { return Get(c_TutoDoneKey); }
    void SetTutoDone(bool _Done) { Set(c_TutoDoneKey, _Done); }
    bool IsSoundEnabled() { return Get(c_SoundKey); }
    // Writes, then raises onSoundToggled.
    void SetSoundEnabled(bool _Enabled);
    bool IsVibrationEnabled() { return Get(c_VibrationKey); }
    void SetVibrationEnabled(bool _Enabled) { Set(c_VibrationKey, _Enabled); }
    // Local wall-clock time of the last pause, focus loss or quit; now when missing or unreadable.
    platform::DateTime GetLastDateTime();
    void SetLastDateTime(platform::DateTime _Date);
    // UTC date of the first launch; the first read records now.
    platform::DateTime FirstLaunchDateTime();
    bool FirstLaunchTimeStored() { return Get(c_FirstLaunchDateTimeStoredKey); }
    int32_t LastDayFirstInterCooldownUsed() { return Get(c_LastDayFirstInterCooldownUsedKey); }
    void SetLastDayFirstInterCooldownUsed(int32_t _Day) { Set(c_LastDayFirstInterCooldownUsedKey, _Day); }
    // Whether the device is in a consent-management region: asked of the privacy service
    // and kept for good once the service has given a settled answer.
    bool IsGDPRRegion();
    bool IsGDPRRegionValueStored() { return Get(c_GdprProtectedRegionValueStoredKey); }
    int32_t GetFSDisplayedCount() { return Get(c_FSDisplayedCountKey); }
    void SetFSDisplayedCount(int32_t _Count) { Set(c_FSDisplayedCountKey, _Count); }
    int32_t GetRVTakenCount() { return Get(c_RVTakenCountKey); }
    void SetRVTakenCount(int32_t _Count) { Set(c_RVTakenCountKey, _Count); }
    bool IsRVWatcher() { return Get(c_RVWatcherKey); }
    void SetRVWatcher() { Set(c_RVWatcherKey, true); }
    bool HasDailyRVDate() { return HasKeyInCache(std::string(c_DailyRVDateKey), m_PlayerFileSettings); }
    // Now when missing or unreadable.
    platform::DateTime GetDailyRVDate();
    void SetDailyRVDate(platform::DateTime _Date) { SetDateText(c_DailyRVDateKey, _Date); }
    int32_t GetDailyRVTakenCount() { return Get(c_DailyRVTakenCountKey); }
    void SetDailyRVTakenCount(int32_t _Count) { Set(c_DailyRVTakenCountKey, _Count); }
    int32_t GetRVBagUpgradeTaken() { return Get(c_RVBagUpgradeTakenKey); }
    void AddRVBagUpgradeTaken() { Set(c_RVBagUpgradeTakenKey, GetRVBagUpgradeTaken() + 1); }
    int32_t GetIAPTakenCount() { return Get(c_IAPTakenCountKey); }
    void SetIAPTakenCount(int32_t _Count) { Set(c_IAPTakenCountKey, _Count); }
    // The earliest date when missing or unreadable.
    platform::DateTime GetLastTimeSubRewardGranted() { return GetDateTextOrEarliest(c_SubLastDateTimeKey); }
    void SetLastTimeSubRewardGranted(platform::DateTime _Date) { SetDateText(c_SubLastDateTimeKey, _Date); }
    int32_t GetDailyRewardIndex() { return Get(c_DailyRewardKey); }
    void SetDailyRewardIndex(int32_t _Index) { Set(c_DailyRewardKey, _Index); }
    // The earliest date when missing or unreadable; an unreadable text is logged once per scene.
    platform::DateTime GetDailyRewardDateTime();
    void SetDailyRewardDateTime(platform::DateTime _Date) { SetDateText(c_DailyRewardLastDateTimeKey, _Date); }
    bool GetHasTouchedPanCam() { return Get(c_UsedPanCamKey); }
    void SetHasTouchedPanCam(bool _Touched) { Set(c_UsedPanCamKey, _Touched); }
    bool GoalStepTrackingSwitched() { return Get(c_GoalStepTrackingSwitchKey); }
    void SetGoalStepTrackingSwitched(bool _Switched) { Set(c_GoalStepTrackingSwitchKey, _Switched); }
    int32_t CurrentTotalGoalsIndex() { return Get(c_CurrentTotalGoalsIndexKey); }
    void SetCurrentTotalGoalsIndex(int32_t _Index) { Set(c_CurrentTotalGoalsIndexKey, _Index); }
    int32_t CurrentTotalGoalsEndedIndex() { return Get(c_CurrentTotalGoalsEndedIndexKey); }
    void SetCurrentTotalGoalsEndedIndex(int32_t _Index) { Set(c_CurrentTotalGoalsEndedIndexKey, _Index); }
    float GetChestMultiplier() { return Get(c_ChestMultiplierKey); }
    void SetChestMultiplier(float _Value) { Set(c_ChestMultiplierKey, _Value); }
    float GetAsteroidFrequencyMultiplier() { return Get(c_AsteroidFrequencyMultiplierKey); }
    void SetAsteroidFrequencyMultiplier(float _Value) { Set(c_AsteroidFrequencyMultiplierKey, _Value); }
    float GetResourceRespawnTimeMultiplier() { return Get(c_ResourceRespawnTimeMultiplierKey); }
    void SetResourceRespawnTimeMultiplier(float _Value) { Set(c_ResourceRespawnTimeMultiplierKey, _Value); }
    float GetEnemyRespawnTimeMultiplier() { return Get(c_EnemyRespawnTimeMultiplierKey); }
    void SetEnemyRespawnTimeMultiplier(float _Value) { Set(c_EnemyRespawnTimeMultiplierKey, _Value); }
    float GetEnemyLifeMultiplier() { return Get(c_EnemyLifeMultiplierKey); }
    void SetEnemyLifeMultiplier(float _Value) { Set(c_EnemyLifeMultiplierKey, _Value); }
    int32_t GetEnemyRewardOffset() { return Get(c_EnemyRewardOffsetKey); }
    void SetEnemyRewardOffset(int32_t _Value) { Set(c_EnemyRewardOffsetKey, _Value); }
    float GetUpgradeCostMultiplier() { return Get(c_UpgradeCostMultiplierKey); }
    void SetUpgradeCostMultiplier(float _Value) { Set(c_UpgradeCostMultiplierKey, _Value); }
    float GetExtractorFrequencyMultiplier() { return Get(c_ExtractorFrequencyMultiplierKey); }
    void SetExtractorFrequencyMultiplier(float _Value) { Set(c_ExtractorFrequencyMultiplierKey, _Value); }
    int32_t GetExtractorCapacityOffset() { return Get(c_ExtractorCapacityOffsetKey); }
    void SetExtractorCapacityOffset(int32_t _Value) { Set(c_ExtractorCapacityOffsetKey, _Value); }
    float GetConverterSpeedMultiplier() { return Get(c_ConverterSpeedMultiplierKey); }
    void SetConverterSpeedMultiplier(float _Value) { Set(c_ConverterSpeedMultiplierKey, _Value); }
    int32_t GetConverterCapacityOffset() { return Get(c_ConverterCapacityOffsetKey); }
    void SetConverterCapacityOffset(int32_t _Value) { Set(c_ConverterCapacityOffsetKey, _Value); }
    int32_t FreeHoverboardsUsed() { return Get(c_FreeHoverboardTimesUsedKey); }
    void SetFreeHoverboardsUsed(int32_t _Count) { Set(c_FreeHoverboardTimesUsedKey, _Count); }
    int32_t FreeBagsUsed() { return Get(c_FreeBagTimesUsedKey); }
    void SetFreeBagsUsed(int32_t _Count) { Set(c_FreeBagTimesUsedKey, _Count); }
    int32_t FreeGoldSuitsUsed() { return Get(c_FreeGoldSuitTimesUsedKey); }
    void SetFreeGoldSuitsUsed(int32_t _Count) { Set(c_FreeGoldSuitTimesUsedKey, _Count); }

    // --- Player keys composed from a caller's name ---
    bool PackHasBeenBought(const std::string& _Name) { return GetPlayer(PackKey(_Name), false); }
    void BoughtAPack(const std::string& _Name) { SaveToPlayerCache(PackKey(_Name), true); }
    bool SubscriptionHasBeenBought(const std::string& _Id) { return GetPlayer(Join(c_IAPSubPrefix, _Id), false); }
    void SetSubscriptionBoughtState(const std::string& _Id, bool _Bought) {
        SaveToPlayerCache(Join(c_IAPSubPrefix, _Id), _Bought);
    }
    int32_t GetNbPopUpDisplayedNb(const std::string& _Name) { return GetPlayer(Join(c_NbPopUpDisplayedPrefix, _Name), 0); }
    void IncreaseNbPopUpDisplayedNb(const std::string& _Name) {
        SaveToPlayerCache(Join(c_NbPopUpDisplayedPrefix, _Name), GetNbPopUpDisplayedNb(_Name) + 1);
    }
    void ResetNbPopUpDisplayedNb(const std::string& _Name) { SaveToPlayerCache(Join(c_NbPopUpDisplayedPrefix, _Name), 0); }
    platform::DateTime GetLastPopUpDateTime(const std::string& _Name) {
        return GetDateTextOrEarliest(Join(c_LastPopUpDateTimePrefix, _Name));
    }
    void SetLastPopUpDateTime(platform::DateTime _Date, const std::string& _Name) {
        SetDateText(Join(c_LastPopUpDateTimePrefix, _Name), _Date);
    }
    int32_t GetIAPPromptCount(const std::string& _Key) { return GetPlayer(Join(c_IAPPromptCountPrefix, _Key), 0); }
    void SetIAPPromptCount(const std::string& _Key, int32_t _Value) {
        SaveToPlayerCache(Join(c_IAPPromptCountPrefix, _Key), _Value);
    }
    bool GetStoryTellingDone(const std::string& _Name) { return GetPlayer(Join(c_StoryTellingPrefix, _Name), false); }
    void SetStoryTellingDone(const std::string& _Name) { SaveToPlayerCache(Join(c_StoryTellingPrefix, _Name), true); }
    // The stored text itself, "-1" when missing.
    std::string GetPackDateTime(const std::string& _Name) {
        return GetPlayer(Join(c_PackDateTimePrefix, _Name), std::string("-1"));
    }
    void SetPackDateTime(const std::string& _Name, platform::DateTime _Date) {
        SetDateText(Join(c_PackDateTimePrefix, _Name), _Date);
    }
    int32_t GetUpgradeLevel(const std::string& _SaveKey) { return GetPlayer(_SaveKey, 0); }
    void SetUpgradeLevel(const std::string& _SaveKey, int32_t _Level) { SaveToPlayerCache(_SaveKey, _Level); }
    int32_t GetUpgradeBonusLevel(const std::string& _SaveKey) {
        return GetPlayer(_SaveKey + std::string(c_UpgradeBonusLevelSuffix), 0);
    }
    void SetUpgradeBonusLevel(const std::string& _SaveKey, int32_t _Level) {
        SaveToPlayerCache(_SaveKey + std::string(c_UpgradeBonusLevelSuffix), _Level);
    }

    // --- Level keys ---
    int32_t GetFoodQuantity() { return Get(c_FoodDepotKey); }
    void SetFoodDepotQuantity(int32_t _Quantity) { Set(c_FoodDepotKey, _Quantity); }
    int32_t GetMachineCapacityOffset() { return Get(c_MachineCapacityKey); }
    void SetMachineCapacityOffset(int32_t _Offset) { Set(c_MachineCapacityKey, _Offset); }
    bool IsGoalReached(const std::string& _GoalName) {
        return LoadFromCache<bool>(Join(c_GoalPrefix, _GoalName), false, m_LevelFileSettings);
    }
    void ReachGoal(const std::string& _GoalName) { SaveToLevelCache(Join(c_GoalPrefix, _GoalName), true); }

private:
    static std::string Join(std::string_view _Prefix, const std::string& _Name) { return std::string(_Prefix) + _Name; }
    static std::string PackKey(const std::string& _Name) {
        return std::string(c_IAPPrefix) + _Name + std::string(c_IAPBoughtSuffix);
    }

    template <class T>
    T Get(const SaveKey<T>& _Key) {
        return LoadFromCache<T>(std::string(_Key.name), _Key.defaultValue, SettingsOf(_Key.file));
    }
    std::string Get(const SaveKey<std::string_view>& _Key) {
        return LoadFromCache<std::string>(std::string(_Key.name), std::string(_Key.defaultValue), SettingsOf(_Key.file));
    }
    template <class T, class V>
    void Set(const SaveKey<T>& _Key, const V& _Value) {
        if constexpr (std::is_same_v<T, std::string_view>) {
            Write(_Key.file, std::string(_Key.name), platform::SaveValue(std::string(_Value)));
        } else {
            Write(_Key.file, std::string(_Key.name), platform::SaveValue(static_cast<T>(_Value)));
        }
    }
    void Write(SaveFile _File, const std::string& _Key, const platform::SaveValue& _Value) {
        if (_File == SaveFile::Player) {
            SaveToPlayerCache(_Key, _Value);
        } else {
            SaveToLevelCache(_Key, _Value);
        }
    }
    template <class T>
    T GetPlayer(const std::string& _Key, T _Default) {
        return LoadFromCache<T>(_Key, std::move(_Default), m_PlayerFileSettings);
    }

    // Account-wide dates: text in the current culture's general form.
    void SetDateText(std::string_view _Key, platform::DateTime _Date);
    platform::DateTime GetDateTextOrEarliest(std::string_view _Key);

    // Per-object keys.
    bool ObjectKey(const std::string& _MethodName, const std::string& _Family, std::string_view _Suffix,
                   const engine::GameObject* _Object, bool _IncludeParent, std::string& _Key);
    bool PendingKey(const std::string& _MethodName, std::string_view _Prefix, const engine::GameObject* _Object,
                    std::string& _Key);

    // Whether the version check before "AppVersion" would have saved this float for this
    // version text (in the current culture).
    static bool WroteOldForm(float _OldForm, const std::string& _VersionText);

    Settings OpenFile(const std::string& _Path);
    void FinishInterruptedLevelChange();
    void FlushIfDue();
    void WriteToCache(const char* _MethodName, const Settings& _Settings, const std::string& _Key,
                      const platform::SaveValue& _Value);

    Settings m_PlayerFileSettings;
    Settings m_LevelFileSettings;
    float m_LastStoreTime = 0.0f;
    bool m_IsLevelEnding = false;
    bool m_HadErrorOnDailyReward = false;
};

extern template bool SaveManager::LoadFromCache<bool>(const std::string&, bool, const Settings&);
extern template int32_t SaveManager::LoadFromCache<int32_t>(const std::string&, int32_t, const Settings&);
extern template float SaveManager::LoadFromCache<float>(const std::string&, float, const Settings&);
extern template std::string SaveManager::LoadFromCache<std::string>(const std::string&, std::string, const Settings&);
extern template platform::DateTime SaveManager::LoadFromCache<platform::DateTime>(const std::string&,
                                                                                   platform::DateTime, const Settings&);
