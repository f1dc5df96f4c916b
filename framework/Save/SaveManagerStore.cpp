/*
 * Moves typed values between the callers and the store's in-memory caches, and decides when those
 * caches reach the disk. Each access passes its file's settings through Require, which throws if
 * the file was not loaded; the exception is caught here, logged and turned into a default or a
 * dropped write, so game code needs no handling of its own. Writes end in FlushIfDue, which limits
 * how often StoreCachedFiles runs.
 */
#include "framework/Save/SaveManager.h"

#include "engine/Debug.h"
#include "engine/Time.h"
#include "framework/Save/SaveManagerDetail.h"

// Store access: typed reads and writes of the two files' caches, and the flush rule.

using platform::DateTime;
using platform::SaveValue;
using savemanager_detail::ErrorText;
using savemanager_detail::Require;

template <class T>
T SaveManager::LoadFromCache(const std::string& _Key, T _Default, const Settings& _Settings) {
    try {
        const StoreSettings& settings = Require(_Settings);
        if (std::optional<SaveValue> value = Store().TryLoad(_Key, settings.path)) {
            // A value saved under another type counts as missing: an int32_t read as a bool gives
            // the default, not a conversion.
            if (const T* typed = value->TryGet<T>()) return *typed;
        }
        return _Default;
    } catch (const std::exception& e) {
        engine::Debug::LogError("[SaveManager] Error when LoadFromCache : " + ErrorText(e));
        return _Default;
    }
}

// The template's body is in this file, so other files can link only to the types instantiated
// here. A new saved type needs its own line.
template bool SaveManager::LoadFromCache<bool>(const std::string&, bool, const Settings&);
template int32_t SaveManager::LoadFromCache<int32_t>(const std::string&, int32_t, const Settings&);
template float SaveManager::LoadFromCache<float>(const std::string&, float, const Settings&);
template std::string SaveManager::LoadFromCache<std::string>(const std::string&, std::string, const Settings&);
template DateTime SaveManager::LoadFromCache<DateTime>(const std::string&, DateTime, const Settings&);

// _MethodName is the caller's name for the error line, which also shows the key and value that
// were lost.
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
    // Runs even if the write failed, as earlier changes may still be waiting.
    FlushIfDue();
}

void SaveManager::SaveToLevelCache(const std::string& _Key, const SaveValue& _Value) {
    // Once the planet change has begun, the Level file belongs to the next planet, which
    // starts empty: what the finished planet still saves is dropped.
    if (m_IsLevelEnding) return;
    WriteToCache("SaveToLevelCache", m_LevelFileSettings, _Key, _Value);
    FlushIfDue();
}

// There is no timer: a change made within the interval stays in memory until a later write or a
// direct StoreCachedFiles call.
void SaveManager::FlushIfDue() {
    float now = engine::Time::GameTime();
    if (now - m_LastStoreTime > c_StoreCacheFrequency) {
        // Set before storing, so a failing disk is tried once per interval and not on every write.
        m_LastStoreTime = now;
        StoreCachedFiles();
    }
}

bool SaveManager::HasKeyInCache(const std::string& _Key, const Settings& _Settings) {
    try {
        return Store().KeyExists(_Key, Require(_Settings).path);
    } catch (const std::exception& e) {
        engine::Debug::LogError("[SaveManager] Error when HasKeyInCache : " + ErrorText(e));
        // A failed lookup reads as "no such key".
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
        // Empty settings mean the file was not loaded, so there is nothing to store.
        if (!*settings) continue;
        try {
            platform::SaveFileStore& store = Store();
            if (store.FileInCache((*settings)->path)) store.StoreCachedFile((*settings)->path);
        } catch (const std::exception& e) {
            engine::Debug::LogError("[SaveManager] Error when storing save : " + ErrorText(e));
        }
    }
}
