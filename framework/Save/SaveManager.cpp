#include "framework/Save/SaveManager.h"

#include <mutex>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/FieldVisitor.h"
#include "engine/Time.h"
#include "framework/Save/SaveManagerDetail.h"

// The store, creation and the application's pause, focus and quit. The other concerns have
// their own files: SaveManagerStore.cpp (cache access and flushing), SaveManagerKeys.cpp
// (per-object state, currencies, dates, flags), SaveManagerVersions.cpp (the version check)
// and SaveManagerLevelChange.cpp (the planet change).

using platform::DateTime;
using savemanager_detail::ErrorText;

namespace {

std::mutex g_StoreMutex;
std::shared_ptr<platform::SaveFileStore>& StoreSlot() {
    static auto* slot = new std::shared_ptr<platform::SaveFileStore>();
    return *slot;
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
