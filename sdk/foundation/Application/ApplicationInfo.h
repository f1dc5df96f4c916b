#pragma once

#include <memory>
#include <string>
#include <utility>

#include "sdk/foundation/Application/ApplicationProfile.h"
#include "sdk/foundation/Application/IAndroidFoundation.h"
#include "sdk/foundation/Application/IApplicationInfo.h"

namespace Nuvio::Sdk::Foundation {

// Static facade over the active implementation. On first use it creates the desktop
// implementation, or the Android-like one when the setting OUTPOST_DEVICE_PROFILE is
// "android". Start-up may install another implementation before anything reads it.
class ApplicationInfo {
public:
    static std::shared_ptr<IApplicationInfo> Active();
    static void SetActive(std::shared_ptr<IApplicationInfo> _active);

    static bool IsEditor() { return Active()->IsEditor(); }
    static bool IsDevelopmentBuild() { return Active()->IsDevelopmentBuild(); }
    static std::string PersistentDataPath() { return Active()->PersistentDataPath(); }
    static std::string StreamingAssetsPath() { return Active()->StreamingAssetsPath(); }
    static std::string TemporaryCachePath() { return Active()->TemporaryCachePath(); }
    static std::string EngineVersion() { return Active()->EngineVersion(); }
    static std::string ApplicationVersion() { return Active()->ApplicationVersion(); }
    static std::string ApplicationIdentifier() { return Active()->ApplicationIdentifier(); }
    static std::string DeviceOs() { return Active()->DeviceOs(); }
    static Foundation::TargetRuntimePlatform TargetRuntimePlatform() { return Active()->TargetRuntimePlatform(); }
    static std::string RuntimePlatformName() { return Active()->RuntimePlatformName(); }
    static std::string UserAgent() { return Active()->UserAgent(); }
    static std::string DeviceModel() { return Active()->DeviceModel(); }
    static std::string DeviceUniqueIdentifier() { return Active()->DeviceUniqueIdentifier(); }
};

// The values both implementations read from their profile; each names its own platform.
class ProfileApplicationInfo : public IApplicationInfo {
public:
    bool IsEditor() const override { return m_Profile.IsEditor; }
    bool IsDevelopmentBuild() const override { return m_Profile.IsDevelopmentBuild; }
    std::string PersistentDataPath() const override { return m_Profile.PersistentDataPath; }
    std::string StreamingAssetsPath() const override { return m_Profile.StreamingAssetsPath; }
    std::string TemporaryCachePath() const override { return m_Profile.TemporaryCachePath; }
    std::string EngineVersion() const override { return m_Profile.EngineVersion; }
    std::string ApplicationVersion() const override { return m_Profile.ApplicationVersion; }
    std::string ApplicationIdentifier() const override { return m_Profile.ApplicationIdentifier; }
    std::string DeviceOs() const override { return m_Profile.DeviceOs; }
    std::string UserAgent() const override { return m_UserAgent; }
    std::string DeviceModel() const override { return m_Profile.DeviceModel; }
    std::string DeviceUniqueIdentifier() const override { return m_Profile.DeviceUniqueIdentifier; }

protected:
    explicit ProfileApplicationInfo(ApplicationProfile _profile) : m_Profile(std::move(_profile)) {}

    ApplicationProfile m_Profile;
    std::string m_UserAgent;
};

// This machine as it is: platform Unsupported, named "linux".
class DesktopApplicationInfo final : public ProfileApplicationInfo {
public:
    explicit DesktopApplicationInfo(ApplicationProfile _profile = ApplicationProfile::Desktop());

    Foundation::TargetRuntimePlatform TargetRuntimePlatform() const override {
        return Foundation::TargetRuntimePlatform::Unsupported;
    }
    std::string RuntimePlatformName() const override { return "linux"; }
};

// The phone implementation: captures every value once at construction; the version
// code and the OS release come from the support component, "0" and "" when it fails.
class AndroidApplicationInfo final : public ProfileApplicationInfo {
public:
    AndroidApplicationInfo(ApplicationProfile _profile, std::shared_ptr<IAndroidFoundation> _support);

    bool IsEditor() const override { return false; }
    Foundation::TargetRuntimePlatform TargetRuntimePlatform() const override {
        return Foundation::TargetRuntimePlatform::Android;
    }
    std::string RuntimePlatformName() const override { return "android"; }

    const std::string& VersionCode() const { return m_VersionCode; }
    const std::string& OsRelease() const { return m_OsRelease; }
    const std::string& LocaleRegion() const { return m_Profile.LocaleRegion; }

private:
    std::string m_VersionCode;
    std::string m_OsRelease;
};

}  // namespace Nuvio::Sdk::Foundation
