/*
 * Answers application-wide questions from two sources: playing, focus, pause and quit state come
 * from the current Runtime, while paths, build facts and device facts come from one process-wide
 * Settings object. Setters change that object in place and without a lock. The three event
 * accessors each hand out one shared event, which is raised elsewhere.
 */
#include "engine/Application.h"

#include <cstdlib>

#include "engine/Content.h"
#include "engine/Debug.h"
#include "engine/Runtime.h"

#ifndef OUTPOST_VERSION
#define OUTPOST_VERSION "0.1.0"
#endif

namespace engine {
namespace {

// An empty variable counts as unset. With XDG_DATA_HOME=/data the result is /data/Outpost; without
// it, HOME=/home/me and the fallback .local/share give /home/me/.local/share/Outpost, and /tmp
// replaces a missing or empty HOME.
std::string FromEnvironment(const char* variable, const char* homeFallback) {
    const char* value = std::getenv(variable);
    if (value && *value) return std::string(value) + "/Outpost";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/" + homeFallback + "/Outpost";
}

// The initialisers here are also the reset values, since ResetSettings assigns a fresh Settings; a
// new field needs its default here.
struct Settings {
    std::string persistentDataPath;  // empty: the default
    std::string temporaryCachePath;
    std::string version = OUTPOST_VERSION;
    std::string identifier = "com.outpost.game";
    std::string productName = "Outpost";
    std::string companyName = "Outpost";
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool isEditor = false;
#ifdef NDEBUG
    bool isDebugBuild = false;
#else
    bool isDebugBuild = true;
#endif
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    SystemLanguage language = SystemLanguage::English;
    std::string cultureName = "en-US";
    std::string operatingSystem = "Linux";
    std::vector<std::string> openedUrls;
};

// Allocated once and never deleted, so code that runs during static destruction can still read the
// settings.
Settings& S() {
    static Settings* settings = new Settings();
    return *settings;
}

}  // namespace

// Tells only whether a Runtime exists, so it stays true while the application is paused or
// quitting.
bool Application::IsPlaying() { return Runtime::TryCurrent() != nullptr; }

// Without a Runtime the application counts as unfocused, and likewise as neither paused nor
// quitting.
bool Application::IsFocused() {
    Runtime* r = Runtime::TryCurrent();
    return r ? r->ApplicationFocused() : false;
}

bool Application::IsPaused() {
    Runtime* r = Runtime::TryCurrent();
    return r ? r->ApplicationPaused() : false;
}

bool Application::IsQuitting() {
    Runtime* r = Runtime::TryCurrent();
    return r && r->QuitRequested();
}

// Does nothing when no Runtime exists.
void Application::Quit() {
    if (Runtime* r = Runtime::TryCurrent()) r->Quit();
}

std::string Application::PersistentDataPath() {
    // The environment is read on each call while the setting is empty, so setting "" brings the
    // default back. The folder is not created here.
    return S().persistentDataPath.empty() ? FromEnvironment("XDG_DATA_HOME", ".local/share") : S().persistentDataPath;
}
void Application::SetPersistentDataPath(std::string path) { S().persistentDataPath = std::move(path); }
std::string Application::TemporaryCachePath() {
    return S().temporaryCachePath.empty() ? FromEnvironment("XDG_CACHE_HOME", ".cache") : S().temporaryCachePath;
}
void Application::SetTemporaryCachePath(std::string path) { S().temporaryCachePath = std::move(path); }
std::string Application::StreamingAssetsPath() { return Content::StreamingAssetsFolder(); }
std::string Application::DataPath() { return Content::Root(); }

// The reference points into the shared Settings, so a later SetVersion or ResetSettings changes
// the text seen through it; copy it to keep a value. The other getters that return references
// behave the same way.
const std::string& Application::Version() { return S().version; }
void Application::SetVersion(std::string version) { S().version = std::move(version); }
const std::string& Application::Identifier() { return S().identifier; }
void Application::SetIdentifier(std::string id) { S().identifier = std::move(id); }
const std::string& Application::ProductName() { return S().productName; }
const std::string& Application::CompanyName() { return S().companyName; }
RuntimePlatform Application::Platform() { return S().platform; }
void Application::SetPlatform(RuntimePlatform platform) { S().platform = platform; }
// Follows the platform setting, so SetPlatform changes this answer too.
bool Application::IsMobilePlatform() {
    return S().platform == RuntimePlatform::Android || S().platform == RuntimePlatform::IPhonePlayer;
}
bool Application::IsEditor() { return S().isEditor; }
void Application::SetIsEditor(bool editor) { S().isEditor = editor; }
bool Application::IsDebugBuild() { return S().isDebugBuild; }
void Application::SetIsDebugBuild(bool debug) { S().isDebugBuild = debug; }

NetworkReachability Application::InternetReachability() { return S().reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) { S().reachability = reachability; }
SystemLanguage Application::GetSystemLanguage() { return S().language; }
void Application::SetSystemLanguage(SystemLanguage language) { S().language = language; }
const std::string& Application::CultureName() { return S().cultureName; }
void Application::SetCultureName(std::string name) { S().cultureName = std::move(name); }
const std::string& Application::OperatingSystem() { return S().operatingSystem; }
void Application::SetOperatingSystem(std::string description) { S().operatingSystem = std::move(description); }

void Application::OpenURL(const std::string& url) {
    S().openedUrls.push_back(url);
    Debug::Log("Open URL: " + url);
}
const std::vector<std::string>& Application::OpenedUrls() { return S().openedUrls; }

// Assigns over the same object, so references from the getters stay valid but show the defaults.
// Event subscriptions are not touched.
void Application::ResetSettings() { S() = Settings{}; }

Event<bool>& Application::onFocusChanged() {
    static Event<bool>* event = new Event<bool>();  // outlives static destruction
    return *event;
}

Event<bool>& Application::onPauseChanged() {
    static Event<bool>* event = new Event<bool>();
    return *event;
}

Event<>& Application::onQuitting() {
    static Event<>* event = new Event<>();
    return *event;
}

}  // namespace engine
