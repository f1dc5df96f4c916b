/*
 * Tracks the counters and flags that decide about a rating request, and mirrors five of them to a
 * JSON file. SetStorageFile should come first, because it discards the values in memory and loads
 * those of the file. After that each changing method updates memory and rewrites the whole file
 * through SaveLocked under the same lock. The settings, their load count and the opened URLs live
 * in memory only.
 */
#include "platform/device/RatePrompt.h"

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "platform/io/Files.h"

namespace platform {

RatePrompt& RatePrompt::Instance() {
    static RatePrompt* prompt = new RatePrompt();
    return *prompt;
}

void RatePrompt::Reset() {
    // Only memory is cleared: the path is forgotten, but a file already written stays on disk.
    std::lock_guard lock(m_mutex);
    m_settings.reset();
    m_settingsLoads = 0;
    m_storageFile.clear();
    m_customEvents = 0;
    m_neverShow = false;
    m_firstOpen.reset();
    m_playTime = 0;
    m_launches = 0;
    m_openedUrls.clear();
}

std::optional<RateGameSettings> RatePrompt::LoadSettings() {
    std::lock_guard lock(m_mutex);
    // Counted even when there are no settings to return.
    ++m_settingsLoads;
    return m_settings;
}

void RatePrompt::SetSettings(std::optional<RateGameSettings> settings) {
    std::lock_guard lock(m_mutex);
    m_settings = std::move(settings);
}

int32_t RatePrompt::SettingsLoads() const {
    std::lock_guard lock(m_mutex);
    return m_settingsLoads;
}

void RatePrompt::SetStorageFile(std::string path) {
    std::lock_guard lock(m_mutex);
    m_storageFile = std::move(path);
    // Values of a previous file must not leak into the new one, so they are cleared before the
    // read, which may find nothing.
    m_customEvents = 0;
    m_neverShow = false;
    m_firstOpen.reset();
    m_playTime = 0;
    m_launches = 0;
    std::optional<std::string> text;
    try {
        text = Files::TryReadText(m_storageFile);
        if (!text) return;
        auto j = nlohmann::json::parse(*text);
        m_customEvents = j.at("customEvents").get<int32_t>();
        m_neverShow = j.at("neverShow").get<bool>();
        // A missing key and a null both mean that no launch has been counted yet, so neither makes
        // the file unreadable.
        if (j.contains("firstOpenTicks") && !j["firstOpenTicks"].is_null()) {
            m_firstOpen = DateTime(j["firstOpenTicks"].get<int64_t>(), DateTimeKind::Local);
        }
        m_playTime = j.at("playTime").get<double>();
        m_launches = j.at("launches").get<int32_t>();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("Rate prompt values in \"" + m_storageFile + "\" are unreadable (" + e.what() + "); starting fresh");
        // The exception may come after some members were already assigned, for example when only
        // "launches" is missing. Clearing all five again avoids a mix of loaded and fresh values.
        m_customEvents = 0;
        m_neverShow = false;
        m_firstOpen.reset();
        m_playTime = 0;
        m_launches = 0;
    }
}

// The caller must hold m_mutex, which is not recursive. A failed write is only logged, so the
// values in memory stay ahead of the file until a later save succeeds.
void RatePrompt::SaveLocked() {
    if (m_storageFile.empty()) return;
    nlohmann::json j;
    j["customEvents"] = m_customEvents;
    j["neverShow"] = m_neverShow;
    j["firstOpenTicks"] = m_firstOpen ? nlohmann::json(m_firstOpen->Ticks()) : nlohmann::json(nullptr);
    j["playTime"] = m_playTime;
    j["launches"] = m_launches;
    try {
        Files::WriteText(m_storageFile, j.dump());
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("Rate prompt values could not be saved: ") + e.what());
    }
}

int32_t RatePrompt::CustomEventCount() const {
    std::lock_guard lock(m_mutex);
    return m_customEvents;
}

void RatePrompt::IncreaseCustomEvents() {
    std::lock_guard lock(m_mutex);
    ++m_customEvents;
    SaveLocked();
}

bool RatePrompt::NeverShow() const {
    std::lock_guard lock(m_mutex);
    return m_neverShow;
}

void RatePrompt::SetNeverShow() {
    std::lock_guard lock(m_mutex);
    m_neverShow = true;
    SaveLocked();
}

std::optional<DateTime> RatePrompt::FirstOpenTime() const {
    std::lock_guard lock(m_mutex);
    return m_firstOpen;
}

TimeSpan RatePrompt::TimeSinceFirstOpen(DateTime now) const {
    std::lock_guard lock(m_mutex);
    // Before the first counted launch the result is zero, the same as at the very moment of first
    // opening.
    return m_firstOpen ? now - *m_firstOpen : TimeSpan::Zero();
}

double RatePrompt::SavedPlayTimeSeconds() const {
    std::lock_guard lock(m_mutex);
    return m_playTime;
}

void RatePrompt::AddPlayTime(double seconds) {
    std::lock_guard lock(m_mutex);
    m_playTime += seconds;
    SaveLocked();
}

int32_t RatePrompt::LaunchCount() const {
    std::lock_guard lock(m_mutex);
    return m_launches;
}

void RatePrompt::CountLaunch(DateTime now) {
    std::lock_guard lock(m_mutex);
    ++m_launches;
    // Set once and then kept, so later launches do not move the first-open time.
    if (!m_firstOpen) m_firstOpen = now;
    SaveLocked();
}

void RatePrompt::OpenStorePage(const std::string& url) {
    std::lock_guard lock(m_mutex);
    m_openedUrls.push_back(url);
}

std::vector<std::string> RatePrompt::OpenedUrls() const {
    std::lock_guard lock(m_mutex);
    return m_openedUrls;
}

}  // namespace platform
