#include "framework/Save/SaveManager.h"

#include <cmath>
#include <mutex>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "platform/culture/CultureInfo.h"
#include "platform/culture/Number.h"
#include "platform/save/SaveStoreError.h"
#include "sdk/foundation/Orbix/DataPrivacy/Manager.h"
#include "sdk/foundation/Reflection/TypeName.h"

using platform::CultureInfo;
using platform::DateTime;
using platform::Number;
using platform::SaveValue;

namespace {

std::mutex g_StoreMutex;
std::shared_ptr<platform::SaveFileStore>& StoreSlot() {
    static auto* slot = new std::shared_ptr<platform::SaveFileStore>();
    return *slot;
}

// An exception as the error lines show it: its message, then where it came from. There is
// no portable stack trace, so the exception's type stands in for one.
std::string ErrorText(const std::exception& _Exception) {
    return std::string(_Exception.what()) + " | Stack : " + Nuvio::Sdk::Foundation::TypeName::Of(typeid(_Exception));
}

const SaveManager::StoreSettings& Require(const SaveManager::Settings& _Settings) {
    if (!_Settings) throw platform::SaveStoreError("The save file is not open: it could not be loaded at start");
    return *_Settings;
}

std::string ReplaceAll(std::string _Text, std::string_view _From, std::string_view _To) {
    for (size_t at = _Text.find(_From); at != std::string::npos; at = _Text.find(_From, at + _To.size())) {
        _Text.replace(at, _From.size(), _To);
    }
    return _Text;
}

std::string TicksText(const DateTime& _Date) {
    return Number::ToString(_Date.Ticks(), "", CultureInfo::InvariantCulture());
}

}  // namespace

platform::SaveFileStore& SaveManager::Store() {
    std::lock_guard lock(g_StoreMutex);
    auto& slot = StoreSlot();
    if (!slot) {
        slot = std::make_shared<platform::SaveFileStore>(engine::Application::PersistentDataPath());
    }
    return *slot;
}

void SaveManager::SetStore(std::shared_ptr<platform::SaveFileStore> _Store) {
    std::lock_guard lock(g_StoreMutex);
    StoreSlot() = std::move(_Store);
}

// ---------------------------------------------------------------------------------------
// Creation and the application's pause, focus and quit

void SaveManager::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_DefaultSCValue", m_DefaultSCValue);
    _Visitor.Field("m_DefaultHCValue", m_DefaultHCValue);
}

void SaveManager::Awake() {
    m_IsLevelEnding = false;
    m_LastStoreTime = engine::Time::GameTime();
    m_PlayerFileSettings = OpenFile(c_PlayerFile);
    m_LevelFileSettings = OpenFile(c_LevelFile);
    FinishInterruptedLevelChange();
}

SaveManager::Settings SaveManager::OpenFile(const std::string& _Path) {
    try {
        platform::SaveFileStore& store = Store();
        // After a scene reload the cache already holds this file, with whatever was written
        // since the last flush: reading the disk again would drop those writes.
        if (!store.FileInCache(_Path)) store.LoadIntoCache(_Path);
        return StoreSettings{_Path};
    } catch (const platform::CorruptSaveFileError& e) {
        // The store kept the unreadable file aside; this file starts empty and saving goes on.
        engine::Debug::LogError("[SaveManager] Error when cache at start : " + ErrorText(e));
        return StoreSettings{_Path};
    } catch (const std::exception& e) {
        // Could not be read (not a bad file): left as it is on disk, never overwritten.
        engine::Debug::LogError("[SaveManager] Error when cache at start : " + ErrorText(e));
        return std::nullopt;
    }
}

void SaveManager::FinishInterruptedLevelChange() {
    if (!m_PlayerFileSettings || !m_LevelFileSettings) return;
    if (!Get(c_LevelFileDeletionPendingKey)) return;
    try {
        engine::Debug::Log("[SaveManager] The last planet change was cut short: deleting the finished planet's level save");
        platform::SaveFileStore& store = Store();
        store.DeleteFromCache(c_LevelFile);
        store.DeleteFromDisk(c_LevelFile);
        store.DeleteKey(std::string(c_LevelFileDeletionPendingKey.name), c_PlayerFile);
        store.StoreCachedFile(c_PlayerFile);
    } catch (const std::exception& e) {
        engine::Debug::LogError("[SaveManager] Error when gotonextlevel : " + ErrorText(e));
    }
}

void SaveManager::OnApplicationPause(bool _Paused) {
    if (!_Paused) return;
    SetLastDateTime(DateTime::Now());
    StoreCachedFiles();
}

void SaveManager::OnApplicationFocus(bool _Focused) {
    if (_Focused) return;
    SetLastDateTime(DateTime::Now());
    StoreCachedFiles();
}

void SaveManager::OnApplicationQuit() {
    SingletonMB<SaveManager>::OnApplicationQuit();
    SetLastDateTime(DateTime::Now());
    StoreCachedFiles();
}

// ---------------------------------------------------------------------------------------
// Store access

template <class T>
T SaveManager::LoadFromCache(const std::string& _Key, T _Default, const Settings& _Settings) {
    try {
        const StoreSettings& settings = Require(_Settings);
        if (std::optional<SaveValue> value = Store().TryLoad(_Key, settings.path)) {
            if (const T* typed = value->TryGet<T>()) return *typed;
        }
        return _Default;
    } catch (const std::exception& e) {
        engine::Debug::LogError("[SaveManager] Error when LoadFromCache : " + ErrorText(e));
        return _Default;
    }
}

template bool SaveManager::LoadFromCache<bool>(const std::string&, bool, const Settings&);
template int32_t SaveManager::LoadFromCache<int32_t>(const std::string&, int32_t, const Settings&);
template float SaveManager::LoadFromCache<float>(const std::string&, float, const Settings&);
template std::string SaveManager::LoadFromCache<std::string>(const std::string&, std::string, const Settings&);
template DateTime SaveManager::LoadFromCache<DateTime>(const std::string&, DateTime, const Settings&);

void SaveManager::WriteToCache(const char* _MethodName, const Settings& _Settings, const std::string& _Key,
                               const SaveValue& _Value) {
    try {
        Store().Save(_Key, _Value, Require(_Settings).path);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[SaveManager] Error when ") + _MethodName + " [ " + _Key + ", " +
                                _Value.ToText() + "] | " + ErrorText(e));
    }
}

void SaveManager::SaveToPlayerCache(const std::string& _Key, const SaveValue& _Value) {
    WriteToCache("SaveToPlayerCache", m_PlayerFileSettings, _Key, _Value);
    FlushIfDue();
}

void SaveManager::SaveToLevelCache(const std::string& _Key, const SaveValue& _Value) {
    // Once the planet change has begun, the Level file belongs to the next planet, which
    // starts empty: what the finished planet still saves is dropped.
    if (m_IsLevelEnding) return;
    WriteToCache("SaveToLevelCache", m_LevelFileSettings, _Key, _Value);
    FlushIfDue();
}

void SaveManager::FlushIfDue() {
    float now = engine::Time::GameTime();
    if (now - m_LastStoreTime > c_StoreCacheFrequency) {
        m_LastStoreTime = now;
        StoreCachedFiles();
    }
}

bool SaveManager::HasKeyInCache(const std::string& _Key, const Settings& _Settings) {
    try {
        return Store().KeyExists(_Key, Require(_Settings).path);
    } catch (const std::exception& e) {
        engine::Debug::LogError("[SaveManager] Error when HasKeyInCache : " + ErrorText(e));
        return false;
    }
}

void SaveManager::DeleteKeyFromCache(const std::string& _Key, const Settings& _Settings) {
    try {
        Store().DeleteKey(_Key, Require(_Settings).path);
    } catch (const std::exception& e) {
        engine::Debug::LogError("[SaveManager] Error when DeleteKeyFromCache : " + ErrorText(e));
    }
}

void SaveManager::StoreCachedFiles() {
    // Each file on its own: a Player file that cannot be written does not keep the Level
    // file from reaching the disk.
    for (const Settings* settings : {&m_PlayerFileSettings, &m_LevelFileSettings}) {
        if (!*settings) continue;
        try {
            platform::SaveFileStore& store = Store();
            if (store.FileInCache((*settings)->path)) store.StoreCachedFile((*settings)->path);
        } catch (const std::exception& e) {
            engine::Debug::LogError("[SaveManager] Error when storing save : " + ErrorText(e));
        }
    }
}

// ---------------------------------------------------------------------------------------
// Version check and planet change

void SaveManager::ManageVersions() {
    float saved = Get(c_VersionKey);
    std::string versionText = engine::Application::Version();
    std::optional<float> parsed = Number::TryParseFloat(ReplaceAll(versionText, ".", ","),
                                                        platform::NumberStyles::FloatAndThousands,
                                                        CultureInfo::CurrentCulture());
    if (!parsed) {
        engine::Debug::LogError("[ManageVersions] Can't parse version number " + versionText +
                                " as a float, can't migrate the save here.");
        return;
    }
    float current = *parsed;
    if (saved < 0.0f) {
        engine::Debug::Log("[ManageVersions] Fresh install detected, no migration needed here");
        CommonMigrateSave();
    } else if (static_cast<double>(std::fabs(current - saved)) < 0.1) {
        engine::Debug::Log("[ManageVersions] Same version installed : " + Number::ToString(current));
        return;
    } else if (current > saved) {
        engine::Debug::Log("[ManageVersions] The saved version " + Number::ToString(saved) +
                           " is older than the installed version " + Number::ToString(current) +
                           ", the save needs a migration");
        CommonMigrateSave();
        MigrateSave(saved, current);
    }
    engine::Debug::Log("[ManageVersions] Write new app version in the save " + Number::ToString(current));
    SaveToPlayerCache(std::string(c_VersionKey.name), current);
}

void SaveManager::CommonMigrateSave() { engine::Debug::Log("[MigrateSave] Common migrate"); }

void SaveManager::MigrateSave(double _OldVersion, double _NewVersion) {
    engine::Debug::Log("[MigrateSave] Migrate save from " + Number::ToString(_OldVersion) + " to " +
                       Number::ToString(_NewVersion));
}

// The finished planet is recorded on disk before its Level file goes: first the Player file
// with "Level" + 1 and a pending-deletion mark, then the Level file is deleted, then the mark
// is cleared. A crash in between leaves the mark, and the next creation finishes the job.
void SaveManager::GoToNextLevel() {
    m_IsLevelEnding = true;
    platform::SaveFileStore* store = nullptr;
    const std::string levelKey(c_LevelKey.name);
    const std::string pendingKey(c_LevelFileDeletionPendingKey.name);
    const int32_t level = GetLevel();
    try {
        store = &Store();
        const std::string& player = Require(m_PlayerFileSettings).path;
        store->Save(levelKey, level + 1, player);
        store->Save(pendingKey, true, player);
        try {
            store->StoreCachedFile(player);
        } catch (...) {
            // Not recorded: stay on this planet, with its Level file untouched.
            store->Save(levelKey, level, player);
            store->DeleteKey(pendingKey, player);
            throw;
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError("[SaveManager] Error when gotonextlevel : " + ErrorText(e));
        return;
    }
    try {
        if (store->FileInCache(c_LevelFile)) store->DeleteFromCache(c_LevelFile);
        if (store->FileExistsOnDisk(c_LevelFile)) store->DeleteFromDisk(c_LevelFile);
        store->DeleteKey(pendingKey, Require(m_PlayerFileSettings).path);
        store->LoadIntoCache(c_LevelFile);
        m_LevelFileSettings = StoreSettings{c_LevelFile};
        StoreCachedFiles();
    } catch (const std::exception& e) {
        engine::Debug::LogError("[SaveManager] Error when gotonextlevel : " + ErrorText(e));
    }
}

// ---------------------------------------------------------------------------------------
// Per-object state

bool SaveManager::IsObjectInvalid(const std::string& _MethodName, const std::string& _Key,
                                  const engine::GameObject* _Object, bool _IncludeParent) {
    if (!_Object || _Object->IsDestroyed()) {
        engine::Debug::LogError("[SaveManager] " + _MethodName + " try to set object state with null object " + _Key);
        return true;
    }
    if (_IncludeParent && !_Object->ParentObject()) {
        engine::Debug::LogError("[SaveManager] " + _MethodName + " try to set object state with null object parent " +
                                _Key);
        return true;
    }
    return false;
}

bool SaveManager::ObjectKey(const std::string& _MethodName, const std::string& _Family, std::string_view _Suffix,
                            const engine::GameObject* _Object, bool _IncludeParent, std::string& _Key) {
    // The error line names the date keys with their suffix and the others by family alone.
    std::string shown = _Suffix == c_TimeSuffix ? _Family + std::string(_Suffix) : _Family;
    if (IsObjectInvalid(_MethodName, shown, _Object, _IncludeParent)) return false;
    _Key = _Family + std::string(_Suffix);
    if (_IncludeParent) _Key += "_" + _Object->ParentObject()->Name();
    _Key += "_" + _Object->Name();
    return true;
}

bool SaveManager::HasObjectState(const std::string& _Key, const engine::GameObject* _Object, bool _IncludeParent) {
    std::string key;
    if (!ObjectKey("HasObjectState", _Key, "", _Object, _IncludeParent, key)) return false;
    return HasKeyInCache(key, m_LevelFileSettings);
}

int32_t SaveManager::GetObjectState(const std::string& _Key, const engine::GameObject* _Object, bool _IncludeParent) {
    std::string key;
    if (!ObjectKey("GetObjectState", _Key, "", _Object, _IncludeParent, key)) return 0;
    return LoadFromCache<int32_t>(key, 0, m_LevelFileSettings);
}

void SaveManager::SetObjectState(const std::string& _Key, const engine::GameObject* _Object, int32_t _State,
                                 bool _IncludeParent) {
    if (m_IsLevelEnding) return;
    std::string key;
    if (!ObjectKey("SetObjectState", _Key, "", _Object, _IncludeParent, key)) return;
    SaveToLevelCache(key, _State);
}

int32_t SaveManager::GetObjectCurrencyQuantity(const std::string& _Key, const engine::GameObject* _Object,
                                               bool _IncludeParent) {
    std::string key;
    if (!ObjectKey("GetObjectCurrencyQuantity", _Key, c_CurrencyQuantitySuffix, _Object, _IncludeParent, key)) return 0;
    return LoadFromCache<int32_t>(key, 0, m_LevelFileSettings);
}

void SaveManager::SaveObjectCurrencyQuantity(const std::string& _Key, const engine::GameObject* _Object,
                                             int32_t _Quantity, bool _IncludeParent) {
    if (m_IsLevelEnding) return;
    std::string key;
    if (!ObjectKey("SaveObjectCurrencyQuantity", _Key, c_CurrencyQuantitySuffix, _Object, _IncludeParent, key)) return;
    SaveToLevelCache(key, _Quantity);
}

DateTime SaveManager::GetObjectTime(const std::string& _Key, const engine::GameObject* _Object, bool _IncludeParent) {
    std::string key;
    if (!ObjectKey("GetObjectTime", _Key, c_TimeSuffix, _Object, _IncludeParent, key)) return DateTime::MinValue();
    return LoadFromCache<DateTime>(key, DateTime::MinValue(), m_LevelFileSettings);
}

void SaveManager::SetObjectTime(const std::string& _Key, const engine::GameObject* _Object, DateTime _Time,
                                bool _IncludeParent) {
    if (m_IsLevelEnding) return;
    std::string key;
    if (!ObjectKey("SetObjectTime", _Key, c_TimeSuffix, _Object, _IncludeParent, key)) return;
    SaveToLevelCache(key, _Time);
}

bool SaveManager::PendingKey(const std::string& _MethodName, std::string_view _Prefix,
                             const engine::GameObject* _Object, std::string& _Key) {
    _Key = std::string(_Prefix) + (_Object ? _Object->Name() : std::string());
    return !IsObjectInvalid(_MethodName, _Key, _Object, false);
}

bool SaveManager::GetBubbleSpotInflatePending(const engine::GameObject* _Object) {
    std::string key;
    if (!PendingKey("GetBubbleSpotInflatePending", c_BubbleSpotInflatePendingPrefix, _Object, key)) return false;
    return LoadFromCache<bool>(key, false, m_LevelFileSettings);
}

void SaveManager::SetBubbleSpotInflatePending(const engine::GameObject* _Object, bool _Pending) {
    if (m_IsLevelEnding) return;
    std::string key;
    if (!PendingKey("SetBubbleSpotInflatePending", c_BubbleSpotInflatePendingPrefix, _Object, key)) return;
    SaveToLevelCache(key, _Pending);
}

bool SaveManager::GetRepairablePending(const engine::GameObject* _Object) {
    std::string key;
    if (!PendingKey("GetRepairablePending", c_RepairablePendingPrefix, _Object, key)) return false;
    return LoadFromCache<bool>(key, false, m_LevelFileSettings);
}

void SaveManager::SetRepairablePending(const engine::GameObject* _Object, bool _Pending) {
    if (m_IsLevelEnding) return;
    std::string key;
    if (!PendingKey("SetRepairablePending", c_RepairablePendingPrefix, _Object, key)) return;
    SaveToLevelCache(key, _Pending);
}

// ---------------------------------------------------------------------------------------
// Currencies, dates, flags

int32_t SaveManager::GetCurrency(const std::string& _SaveKey, bool _SoftCurrency, bool _HardCurrency) {
    if (_SoftCurrency) return GetPlayer(_SaveKey, m_DefaultSCValue);
    if (_HardCurrency) return GetPlayer(_SaveKey, m_DefaultHCValue);
    return LoadFromCache<int32_t>(_SaveKey, 0, m_LevelFileSettings);
}

void SaveManager::SetCurrency(const std::string& _SaveKey, int32_t _Currency, bool _SoftCurrency, bool _HardCurrency) {
    if (_SoftCurrency && m_IsLevelEnding) return;
    if (_SoftCurrency || _HardCurrency) {
        SaveToPlayerCache(_SaveKey, _Currency);
    } else {
        SaveToLevelCache(_SaveKey, _Currency);
    }
}

void SaveManager::SetGameplayStarted() {
    Set(c_GameplayStartedKey, true);
    StoreCachedFiles();
}

void SaveManager::SetSoundEnabled(bool _Enabled) {
    Set(c_SoundKey, _Enabled);
    onSoundToggled.Invoke(_Enabled);
}

void SaveManager::SetDateText(std::string_view _Key, DateTime _Date) {
    SaveToPlayerCache(std::string(_Key), _Date.ToString());
}

DateTime SaveManager::GetDateTextOrEarliest(std::string_view _Key) {
    std::string text = GetPlayer(std::string(_Key), DateTime::MinValue().ToString());
    std::optional<DateTime> date = DateTime::TryParse(text);
    return date ? *date : DateTime::MinValue();
}

DateTime SaveManager::GetLastDateTime() {
    std::string text = GetPlayer(std::string(c_LastDateTimeKey), DateTime::Now().ToString());
    std::optional<DateTime> date = DateTime::TryParse(text);
    return date ? *date : DateTime::Now();
}

void SaveManager::SetLastDateTime(DateTime _Date) { SetDateText(c_LastDateTimeKey, _Date); }

DateTime SaveManager::GetDailyRVDate() {
    std::string text = GetPlayer(std::string(c_DailyRVDateKey), DateTime::Now().ToString());
    std::optional<DateTime> date = DateTime::TryParse(text);
    return date ? *date : DateTime::Now();
}

DateTime SaveManager::GetDailyRewardDateTime() {
    const std::string key(c_DailyRewardLastDateTimeKey);
    std::string text = GetPlayer(key, DateTime::MinValue().ToString());
    if (std::optional<DateTime> date = DateTime::TryParse(text)) return *date;
    if (!m_HadErrorOnDailyReward && HasKeyInCache(key, m_PlayerFileSettings)) {
        m_HadErrorOnDailyReward = true;
        engine::Debug::LogError("[SaveManager] Issue when getting daily reward date with format : " + text);
    }
    return DateTime::MinValue();
}

DateTime SaveManager::FirstLaunchDateTime() {
    const std::string key(c_FirstLaunchDateTimeKey);
    if (!FirstLaunchTimeStored()) {
        SaveToPlayerCache(key, TicksText(DateTime::UtcNow()));
        Set(c_FirstLaunchDateTimeStoredKey, true);
    }
    std::string text = GetPlayer(key, TicksText(DateTime::UtcNow()));
    std::optional<int64_t> ticks =
        Number::TryParseInt64(text, platform::NumberStyles::Integer, CultureInfo::InvariantCulture());
    if (!ticks || *ticks < 0 || *ticks > DateTime::MaxTicks) {
        // Not a tick count: the first launch is taken to be now, and kept from now on.
        engine::Debug::LogError("[SaveManager] Issue when getting first launch date with format : " + text +
                                ", recording now instead");
        DateTime now = DateTime::UtcNow();
        SaveToPlayerCache(key, TicksText(now));
        return now;
    }
    return DateTime(*ticks, platform::DateTimeKind::Utc);
}

bool SaveManager::IsGDPRRegion() {
    using RavuvEvora::Orbix::DataPrivacy::Manager;
    if (IsGDPRRegionValueStored()) return Get(c_GdprProtectedRegionKey);
    // Before the privacy service is initialised its answer is a placeholder (false): it is
    // returned but not kept, so the question is asked again once the service is up.
    bool settled = Manager::IsPrivacyServiceInitialized();
    bool answer = Manager::IsGdprProtectedRegion();
    if (!settled) return answer;
    Set(c_GdprProtectedRegionKey, answer);
    Set(c_GdprProtectedRegionValueStoredKey, true);
    return answer;
}
