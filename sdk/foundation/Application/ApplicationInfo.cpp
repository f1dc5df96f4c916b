/*
 * Gathers the device, path and version values the SDK reports and holds the process-wide
 * implementation that serves them. The first call to Active builds a profile from environment
 * settings and system queries, then wraps it in the desktop or Android implementation, whose
 * constructor composes the user agent. The slot is shared between threads under one mutex, and
 * callers receive a shared_ptr, so replacing the active object does not invalidate one already in
 * use.
 */
#include "sdk/foundation/Application/ApplicationInfo.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/Application.h"
#include "engine/Content.h"
#include "platform/device/DeviceInfo.h"
#include "sdk/foundation/Application/FolderAndroidFoundation.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::Foundation {

const char* ToString(TargetRuntimePlatform _platform) {
    switch (_platform) {
        case TargetRuntimePlatform::Android: return "Android";
        case TargetRuntimePlatform::IOs: return "IOs";
        case TargetRuntimePlatform::Unsupported: return "Unsupported";
    }
    return "Unsupported";
}

namespace {

// Unset and empty variables both come back as an empty string, so the callers treat them alike.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string DefaultPersistentPath() {
    if (auto path = Env("OUTPOST_PERSISTENT_DATA_PATH"); !path.empty()) return path;
    // The application's own data folder (a run's --data-dir), so the SDK's caches sit next to
    // the game's saves.
    return engine::Application::PersistentDataPath();
}

std::string DefaultTemporaryPath() {
    if (auto path = Env("OUTPOST_TEMPORARY_CACHE_PATH"); !path.empty()) return path;
    // The error_code overload reports failure without throwing; the result is then /tmp/Outpost.
    // An override from the environment is used as given, with no Outpost folder appended.
    std::error_code ec;
    auto temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    return (temp / "Outpost").string();
}

std::string DefaultStreamingAssetsPath() {
    if (auto path = Env("OUTPOST_STREAMING_ASSETS_PATH"); !path.empty()) return path;
    return engine::Content::StreamingAssetsFolder();
}

std::string OsText() {
    utsname info{};
    if (uname(&info) != 0) return "Linux";
    return std::string(info.sysname) + " " + info.release + " " + info.machine;
}

// Uses only the first line of the file; if it is missing or empty, the id is the constant
// "desktop".
std::string MachineId() {
    std::ifstream in("/etc/machine-id");
    std::string id;
    if (in && std::getline(in, id) && !id.empty()) return id;
    return "desktop";
}

// "en_US.UTF-8" -> "US"
std::string RegionFromLocale() {
    // LC_ALL takes precedence over LANG, as in the POSIX locale rules.
    std::string locale = Env("LC_ALL");
    if (locale.empty()) locale = Env("LANG");
    auto underscore = locale.find('_');
    // Two characters must follow the underscore: "en_US" has it at 2, and 2 + 3 equals the size 5,
    // so it passes. "C" or "en_U" yields the default "US".
    if (underscore == std::string::npos || underscore + 3 > locale.size()) return "US";
    return locale.substr(underscore + 1, 2);
}

std::shared_ptr<IApplicationInfo> MakeDefault() {
    ApplicationProfile profile = ApplicationProfile::Desktop();
    if (Env("OUTPOST_DEVICE_PROFILE") == "android") {
        profile.DeviceOs = platform::DeviceInfo::OperatingSystem();
        profile.DeviceModel = platform::DeviceInfo::Model();
        // The assets path is copied here, before the profile is moved away on the next line.
        auto support = std::make_shared<FolderAndroidFoundation>(profile.StreamingAssetsPath);
        return std::make_shared<AndroidApplicationInfo>(std::move(profile), std::move(support));
    }
    return std::make_shared<DesktopApplicationInfo>(std::move(profile));
}

std::mutex g_activeMutex;
std::shared_ptr<IApplicationInfo>& ActiveSlot() {
    // Never deleted, so the slot remains usable by code that runs during static destruction.
    static auto* slot = new std::shared_ptr<IApplicationInfo>();
    return *slot;
}

}  // namespace

ApplicationProfile ApplicationProfile::Desktop() {
    ApplicationProfile p;
    p.IsEditor = false;
#ifdef NDEBUG
    p.IsDevelopmentBuild = false;
#else
    p.IsDevelopmentBuild = true;
#endif
    p.PersistentDataPath = DefaultPersistentPath();
    p.StreamingAssetsPath = DefaultStreamingAssetsPath();
    p.TemporaryCachePath = DefaultTemporaryPath();
    p.EngineVersion = "0.1.0";
    p.ApplicationVersion = "0.1.0";
    p.ApplicationIdentifier = "com.outpost.game";
    p.DeviceOs = OsText();
    p.DeviceModel = "Desktop";
    p.DeviceUniqueIdentifier = MachineId();
    p.LocaleRegion = RegionFromLocale();
    return p;
}

std::shared_ptr<IApplicationInfo> ApplicationInfo::Active() {
    std::lock_guard lock(g_activeMutex);
    auto& slot = ActiveSlot();
    // MakeDefault runs with the non-recursive mutex held, so nothing it calls may call Active or
    // SetActive.
    if (!slot) slot = MakeDefault();
    return slot;
}

// Passing null clears the slot, and the next Active call builds a fresh default.
void ApplicationInfo::SetActive(std::shared_ptr<IApplicationInfo> _active) {
    std::lock_guard lock(g_activeMutex);
    ActiveSlot() = std::move(_active);
}

DesktopApplicationInfo::DesktopApplicationInfo(ApplicationProfile _profile)
    : ProfileApplicationInfo(std::move(_profile)) {
    // Reads m_Profile because _profile has already been moved from. If uname failed, the default
    // profile gives "com.outpost.game/0.1.0 (Linux; Desktop)".
    m_UserAgent = m_Profile.ApplicationIdentifier + "/" + m_Profile.ApplicationVersion + " (" + m_Profile.DeviceOs +
                  "; " + m_Profile.DeviceModel + ")";
}

AndroidApplicationInfo::AndroidApplicationInfo(ApplicationProfile _profile, std::shared_ptr<IAndroidFoundation> _support)
    : ProfileApplicationInfo(std::move(_profile)) {
    auto logger = Logging::LoggerFactory::Create<AndroidApplicationInfo>();
    m_VersionCode = "0";
    // The two lookups have separate try blocks, so a failed version code does not prevent reading
    // the OS release. A null component is thrown as an error to share the same logging and
    // fallback.
    try {
        if (!_support) throw std::runtime_error("the platform support component is missing");
        m_VersionCode = _support->GetApplicationBundleVersion();
    } catch (const std::exception& e) {
        m_VersionCode = "0";
        logger->LogError(std::string("Failed to get version code: ") + e.what());
    }
    try {
        if (!_support) throw std::runtime_error("the platform support component is missing");
        m_OsRelease = _support->GetReleaseVersionString();
    } catch (const std::exception& e) {
        m_OsRelease.clear();
        logger->LogError(std::string("Failed to get OS version: ") + e.what());
    }
    // Must follow both lookups, whose results it embeds. Version code "7", release "14", model "M"
    // and region "US" give "(7; Android 14; M; US)" after the identifier and version.
    m_UserAgent = m_Profile.ApplicationIdentifier + "/" + m_Profile.ApplicationVersion + " (" + m_VersionCode +
                  "; Android " + m_OsRelease + "; " + m_Profile.DeviceModel + "; " + m_Profile.LocaleRegion + ")";
}

}  // namespace Nuvio::Sdk::Foundation
