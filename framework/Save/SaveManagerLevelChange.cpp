#include "framework/Save/SaveManager.h"

#include "engine/Debug.h"
#include "framework/Save/SaveManagerDetail.h"

// The planet change, and finishing one a crash cut short.

using savemanager_detail::ErrorText;
using savemanager_detail::Require;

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
