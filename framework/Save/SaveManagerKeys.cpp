/*
 * Builds string keys and moves typed values between the game and the two save caches. A per-object
 * call checks the object, composes a key from family, suffix and names, then reads or writes the
 * Level file's cache; a null or destroyed object costs an error line and yields a neutral default.
 * Currencies choose the Player or the Level file by their flags, while the dates that belong to no
 * object are kept in the Player file as text. Once m_IsLevelEnding is set, Level state can still
 * be read but writes to it are dropped.
 */
#include "framework/Save/SaveManager.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "platform/culture/CultureInfo.h"
#include "platform/culture/Number.h"
#include "sdk/foundation/Orbix/DataPrivacy/Manager.h"

// The typed keys: per-object state on the Level file, currencies, dates and flags.

using platform::CultureInfo;
using platform::DateTime;
using platform::Number;
using platform::SaveValue;

namespace {

// Uses the invariant culture because FirstLaunchDateTime parses with it too: a device language
// changed between two launches cannot alter how the number reads.
std::string TicksText(const DateTime& _Date) {
    return Number::ToString(_Date.Ticks(), "", CultureInfo::InvariantCulture());
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Per-object state

bool SaveManager::IsObjectInvalid(const std::string& _MethodName, const std::string& _Key,
                                  const engine::GameObject* _Object, bool _IncludeParent) {
    // The null test must come first, as it keeps IsDestroyed from being called through a null
    // pointer.
    if (!_Object || _Object->IsDestroyed()) {
        engine::Debug::LogError("[SaveManager] " + _MethodName + " try to set object state with null object " + _Key);
        return true;
    }
    // ObjectKey reads the parent's name without a test of its own, so a root object has to be
    // stopped here. It passes when the parent is not asked for.
    if (_IncludeParent && !_Object->ParentObject()) {
        engine::Debug::LogError("[SaveManager] " + _MethodName + " try to set object state with null object parent " +
                                _Key);
        return true;
    }
    return false;
}

// Composes family, suffix, parent name and object name, the names each after an underscore. Family
// "Door" without suffix, parent "Room" and object "Left" give "Door_Room_Left", or "Door_Left"
// without the parent. Objects whose names give the same key share one saved value, and renaming an
// object cuts it off from what it saved. On false, _Key is left as it was.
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

// Tells a stored 0 from a state that was never saved, which GetObjectState both answers with 0.
// The _IncludeParent value must match the one used when saving, or another key is looked up.
bool SaveManager::HasObjectState(const std::string& _Key, const engine::GameObject* _Object, bool _IncludeParent) {
    std::string key;
    if (!ObjectKey("HasObjectState", _Key, "", _Object, _IncludeParent, key)) return false;
    return HasKeyInCache(key, m_LevelFileSettings);
}

// An invalid object, a missing key, a value of another type and a failed load all come back as 0.
int32_t SaveManager::GetObjectState(const std::string& _Key, const engine::GameObject* _Object, bool _IncludeParent) {
    std::string key;
    if (!ObjectKey("GetObjectState", _Key, "", _Object, _IncludeParent, key)) return 0;
    return LoadFromCache<int32_t>(key, 0, m_LevelFileSettings);
}

void SaveManager::SetObjectState(const std::string& _Key, const engine::GameObject* _Object, int32_t _State,
                                 bool _IncludeParent) {
    // SaveToLevelCache tests the flag as well; testing it before ObjectKey also keeps objects that
    // are torn down with the planet from filling the log with null-object errors.
    if (m_IsLevelEnding) return;
    std::string key;
    if (!ObjectKey("SetObjectState", _Key, "", _Object, _IncludeParent, key)) return;
    SaveToLevelCache(key, _State);
}

// The quantity has its own suffix in the key, so it is stored apart from the object's state even
// when both use the same family.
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

// DateTime::MinValue stands for "no time saved"; a caller comparing dates sees it as earlier than
// any real one.
DateTime SaveManager::GetObjectTime(const std::string& _Key, const engine::GameObject* _Object, bool _IncludeParent) {
    std::string key;
    if (!ObjectKey("GetObjectTime", _Key, c_TimeSuffix, _Object, _IncludeParent, key)) return DateTime::MinValue();
    return LoadFromCache<DateTime>(key, DateTime::MinValue(), m_LevelFileSettings);
}

// Stored as a DateTime value, not as text like the dates SetDateText writes, so it has to be read
// back with LoadFromCache<DateTime>.
void SaveManager::SetObjectTime(const std::string& _Key, const engine::GameObject* _Object, DateTime _Time,
                                bool _IncludeParent) {
    if (m_IsLevelEnding) return;
    std::string key;
    if (!ObjectKey("SetObjectTime", _Key, c_TimeSuffix, _Object, _IncludeParent, key)) return;
    SaveToLevelCache(key, _Time);
}

// The name follows the prefix directly, with no parent, so objects of the same name share one
// flag. The key is built before the check so that the error line can show it; a null object
// contributes an empty name, leaving just the prefix.
bool SaveManager::PendingKey(const std::string& _MethodName, std::string_view _Prefix,
                             const engine::GameObject* _Object, std::string& _Key) {
    _Key = std::string(_Prefix) + (_Object ? _Object->Name() : std::string());
    return !IsObjectInvalid(_MethodName, _Key, _Object, false);
}

// False covers both "not pending" and an object that cannot be used.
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

// Differs from the bubble spot flag by its prefix alone, which lets one object carry both flags
// independently.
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
    // The soft flag wins when both are set. A balance never saved starts at the configured
    // default, while a currency with neither flag lives in the Level file and starts at 0.
    if (_SoftCurrency) return GetPlayer(_SaveKey, m_DefaultSCValue);
    if (_HardCurrency) return GetPlayer(_SaveKey, m_DefaultHCValue);
    return LoadFromCache<int32_t>(_SaveKey, 0, m_LevelFileSettings);
}

void SaveManager::SetCurrency(const std::string& _SaveKey, int32_t _Currency, bool _SoftCurrency, bool _HardCurrency) {
    // Soft currency is kept in the Player file, so SaveToLevelCache's own test would not stop it;
    // this line drops it during a planet change. A hard currency change still goes through, unless
    // the soft flag is set too.
    if (_SoftCurrency && m_IsLevelEnding) return;
    if (_SoftCurrency || _HardCurrency) {
        SaveToPlayerCache(_SaveKey, _Currency);
    } else {
        SaveToLevelCache(_SaveKey, _Currency);
    }
}

// Stores at once instead of waiting for the flush interval, so the mark survives if the game stops
// soon afterwards.
void SaveManager::SetGameplayStarted() {
    Set(c_GameplayStartedKey, true);
    StoreCachedFiles();
}

void SaveManager::SetSoundEnabled(bool _Enabled) {
    Set(c_SoundKey, _Enabled);
    // Raised after the value is set, so a listener that reads the setting sees the new one. It is
    // raised even if the value did not change.
    onSoundToggled.Invoke(_Enabled);
}

// The readers parse this text with DateTime::TryParse, so the format written here and the parser
// have to stay in step.
void SaveManager::SetDateText(std::string_view _Key, DateTime _Date) {
    SaveToPlayerCache(std::string(_Key), _Date.ToString());
}

// A missing key goes through the text of MinValue and unreadable text is caught after parsing, so
// both end at the earliest date and no error is logged.
DateTime SaveManager::GetDateTextOrEarliest(std::string_view _Key) {
    std::string text = GetPlayer(std::string(_Key), DateTime::MinValue().ToString());
    std::optional<DateTime> date = DateTime::TryParse(text);
    return date ? *date : DateTime::MinValue();
}

// Falls back to the present, not to the earliest date, so a time span measured from a missing or
// unreadable date is close to zero. The fallback is not saved.
DateTime SaveManager::GetLastDateTime() {
    std::string text = GetPlayer(std::string(c_LastDateTimeKey), DateTime::Now().ToString());
    std::optional<DateTime> date = DateTime::TryParse(text);
    return date ? *date : DateTime::Now();
}

void SaveManager::SetLastDateTime(DateTime _Date) { SetDateText(c_LastDateTimeKey, _Date); }

// Same fallback as GetLastDateTime: until a readable date is saved, each call answers with the
// moment of the call.
DateTime SaveManager::GetDailyRVDate() {
    std::string text = GetPlayer(std::string(c_DailyRVDateKey), DateTime::Now().ToString());
    std::optional<DateTime> date = DateTime::TryParse(text);
    return date ? *date : DateTime::Now();
}

DateTime SaveManager::GetDailyRewardDateTime() {
    const std::string key(c_DailyRewardLastDateTimeKey);
    std::string text = GetPlayer(key, DateTime::MinValue().ToString());
    if (std::optional<DateTime> date = DateTime::TryParse(text)) return *date;
    // The key test limits the error to text that really was saved. The flag limits it to one line,
    // since this getter may be called again and again with the same bad text.
    if (!m_HadErrorOnDailyReward && HasKeyInCache(key, m_PlayerFileSettings)) {
        m_HadErrorOnDailyReward = true;
        engine::Debug::LogError("[SaveManager] Issue when getting daily reward date with format : " + text);
    }
    return DateTime::MinValue();
}

// The first call fixes the date and later calls read it back, so the answer stays the same from
// then on.
DateTime SaveManager::FirstLaunchDateTime() {
    const std::string key(c_FirstLaunchDateTimeKey);
    if (!FirstLaunchTimeStored()) {
        // The date goes in before its flag: a save may flush to disk, and a flush between the two
        // must not leave the flag there without a date.
        SaveToPlayerCache(key, TicksText(DateTime::UtcNow()));
        Set(c_FirstLaunchDateTimeStoredKey, true);
    }
    std::string text = GetPlayer(key, TicksText(DateTime::UtcNow()));
    std::optional<int64_t> ticks =
        Number::TryParseInt64(text, platform::NumberStyles::Integer, CultureInfo::InvariantCulture());
    // The empty test comes first because the other two read the value. Ticks outside 0 to MaxTicks
    // cannot make a DateTime.
    if (!ticks || *ticks < 0 || *ticks > DateTime::MaxTicks) {
        // Not a tick count: the first launch is taken to be now, and kept from now on.
        engine::Debug::LogError("[SaveManager] Issue when getting first launch date with format : " + text +
                                ", recording now instead");
        // Taken once, so that the date returned is the very one saved.
        DateTime now = DateTime::UtcNow();
        SaveToPlayerCache(key, TicksText(now));
        return now;
    }
    // Marked as UTC because the ticks were taken from UtcNow; as local time they would be off by
    // the device's offset.
    return DateTime(*ticks, platform::DateTimeKind::Utc);
}

bool SaveManager::IsGDPRRegion() {
    using RavuvEvora::Orbix::DataPrivacy::Manager;
    if (IsGDPRRegionValueStored()) return Get(c_GdprProtectedRegionKey);
    // Before the privacy service is initialised its answer is a placeholder (false): it is
    // returned but not kept, so the question is asked again once the service is up.
    bool settled = Manager::IsPrivacyServiceInitialized();
    // Asked after the initialised test on purpose. If the service comes up between the two calls,
    // a real answer merely goes unkept; in the opposite order a placeholder could be kept for
    // good.
    bool answer = Manager::IsGdprProtectedRegion();
    if (!settled) return answer;
    Set(c_GdprProtectedRegionKey, answer);
    Set(c_GdprProtectedRegionValueStoredKey, true);
    return answer;
}
