#pragma once

#include <string>
#include <vector>

#include "engine/Event.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class SystemLanguage {
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Dutch,
    English,
    French,
    German,
    Hindi,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Polish,
    Portuguese,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Vietnamese,
    Unknown,
};

// Application-wide state, settings and events, for code that is not a component
// (components get OnApplicationPause/Focus/Quit). The device facts are settings: the
// headless game and tests choose them (ResetSettings restores the defaults).
class Application {
public:
    // True while an engine runtime exists.
    static bool IsPlaying();
    static bool IsFocused();
    static bool IsPaused();
    static bool IsQuitting();
    // Asks the running runtime to quit (see Runtime::Quit).
    static void Quit();

    // Paths. Persistent data: a setting, by default $XDG_DATA_HOME/Outpost (or
    // ~/.local/share/Outpost). Temporary cache: $XDG_CACHE_HOME/Outpost (or
    // ~/.cache/Outpost). Streaming assets: content/StreamingAssets. Data: the content root.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static std::string TemporaryCachePath();
    static void SetTemporaryCachePath(std::string path);
    static std::string StreamingAssetsPath();
    static std::string DataPath();

    // Build facts (settings with the build's values as defaults).
    static const std::string& Version();
    static void SetVersion(std::string version);
    static const std::string& Identifier();  // bundle id
    static void SetIdentifier(std::string id);
    static const std::string& ProductName();
    static const std::string& CompanyName();
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool IsMobilePlatform();
    // Always false unless a test says otherwise: this is never the editor.
    static bool IsEditor();
    static void SetIsEditor(bool editor);
    // True in builds without NDEBUG unless set.
    static bool IsDebugBuild();
    static void SetIsDebugBuild(bool debug);

    // Device facts (settings).
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);
    static SystemLanguage GetSystemLanguage();
    static void SetSystemLanguage(SystemLanguage language);
    // "en-US" style.
    static const std::string& CultureName();
    static void SetCultureName(std::string name);
    // The operating system as the device describes itself.
    static const std::string& OperatingSystem();
    static void SetOperatingSystem(std::string description);

    // Records the address (and logs it); nothing is opened.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedUrls();

    // Back to the defaults (all settings above, and the recorded addresses).
    static void ResetSettings();

    // Raised after the components were told, with the new state.
    static Event<bool>& onFocusChanged();
    static Event<bool>& onPauseChanged();
    // Raised once when quitting, after OnApplicationQuit of the components.
    static Event<>& onQuitting();
};

}  // namespace engine
