#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/culture/DateTime.h"
#include "platform/culture/TimeSpan.h"

namespace platform {

// The rate package's settings asset ("RateGameSettingsData").
struct RateGameSettings {
    struct Conditions {
        bool useCustomEvents = false;
        int32_t minCustomEvents = 0;
        bool useTimeSinceOpen = false;
        TimeSpan minTimeSinceOpen;
        bool useInGameTime = false;
        int32_t minInGameMinutes = 0;
        bool useSessionCount = false;
        int32_t minSessionCount = 0;
    };
    Conditions firstShow;
    std::string storeBundleId;
};

// The rate-the-game package: its settings asset, its saved values (custom-event count,
// never-show flag, first open, play time, launches) and the store page it opens. The saved
// values persist in a small file when one is set, so they survive launches.
class RatePrompt {
public:
    static constexpr const char* SettingsAssetName = "RateGameSettingsData";

    static RatePrompt& Instance();
    // No settings asset, no storage file, fresh saved values, calls cleared.
    void Reset();

    // The asset as the resources hold it: empty when the project has none.
    std::optional<RateGameSettings> LoadSettings();
    void SetSettings(std::optional<RateGameSettings> settings);
    int32_t SettingsLoads() const;

    // Reads the saved values from `path` (fresh values when absent; a damaged file is
    // reported on the console and replaced by fresh values at the next save).
    void SetStorageFile(std::string path);

    int32_t CustomEventCount() const;
    void IncreaseCustomEvents();
    bool NeverShow() const;
    void SetNeverShow();
    // Recorded at the first launch counted.
    std::optional<DateTime> FirstOpenTime() const;
    TimeSpan TimeSinceFirstOpen(DateTime now) const;
    double SavedPlayTimeSeconds() const;
    void AddPlayTime(double seconds);
    int32_t LaunchCount() const;
    void CountLaunch(DateTime now);

    void OpenStorePage(const std::string& url);
    std::vector<std::string> OpenedUrls() const;

private:
    RatePrompt() = default;
    void SaveLocked();

    mutable std::mutex m_mutex;
    std::optional<RateGameSettings> m_settings;
    int32_t m_settingsLoads = 0;
    std::string m_storageFile;
    int32_t m_customEvents = 0;
    bool m_neverShow = false;
    std::optional<DateTime> m_firstOpen;
    double m_playTime = 0;
    int32_t m_launches = 0;
    std::vector<std::string> m_openedUrls;
};

}  // namespace platform
