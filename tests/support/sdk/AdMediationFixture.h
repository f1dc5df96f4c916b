/*
 * Extends the mediation fixture into a full setup for ad code that finds its collaborators through
 * process-wide instances. SetUp installs scriptable plugins, a logger factory, a device, a
 * manifest folder and a configuration service, and TearDown takes out the plugins, the factory and
 * the service before the base fixture goes down. Log lines end up in one recording logger and
 * tracked analytics events in m_Tracked, where a test reads them. A test usually adjusts the state
 * after SetUp through UseDevice, UseConfig or UseManifestFolder.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/ScriptableAdQualityPlugin.h"
#include "platform/ads/ScriptableHeaderBiddingPlugin.h"
#include "sdk/ads/AdQuality/AppHarbrInitializer.h"
#include "sdk/ads/AdQuality/AppHarbrSdkConfig.h"
#include "sdk/ads/Dummy/DummyAdsConfig.h"
#include "sdk/ads/Facade/WaterfallConfigs.h"
#include "sdk/config/Catalog/Config.h"
#include "sdk/foundation/Application/ApplicationInfo.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Orbix/AnalyticsEventTracker.h"
#include "sdk/foundation/Orbix/OrbixManifestConfiguration.h"
#include "support/sdk/MediationFixture.h"
#include "support/sdk/RecordingLogger.h"

namespace Nuvio::Sdk::Testing {

// A device of the given platform and build kind.
class TestDeviceInfo final : public Foundation::ProfileApplicationInfo {
public:
    // The platform is kept beside the profile, so TargetRuntimePlatform answers the given value
    // whatever kind of profile the base class got.
    TestDeviceInfo(Foundation::ApplicationProfile profile, Foundation::TargetRuntimePlatform platform)
        : ProfileApplicationInfo(std::move(profile)), m_platform(platform) {}
    Foundation::TargetRuntimePlatform TargetRuntimePlatform() const override { return m_platform; }
    std::string RuntimePlatformName() const override { return "test"; }

private:
    Foundation::TargetRuntimePlatform m_platform;
};

// Every logger made through the factory writes into one recording logger.
class RecordingLoggerFactory final : public Logging::ILoggerFactory {
public:
    // The requested name is ignored, so entries cannot be told apart by the logger they were
    // written through.
    std::shared_ptr<Logging::ILogger> Create(std::string_view) override { return m_Logger; }
    std::shared_ptr<RecordingLogger> m_Logger = std::make_shared<RecordingLogger>();
};

// The mediation fixture with the configuration facade over a catalogue a test writes, the
// scriptable ad-quality, header-bidding and mediation plugins installed, loggers recorded,
// the tracked analytics events kept and the device an Android phone (development build).
class AdMediationFixture : public MediationFixture {
protected:
    // The base SetUp has to run first: it creates m_Plugin, which is installed below, and it
    // clears EventTracked, which would drop a handler added earlier.
    void SetUp() override {
        MediationFixture::SetUp();
        AppHarbrMax::RegisterAppHarbrConfig();
        Ads::RegisterWaterfallConfigs();
        Ads::Dummy::RegisterDummyAdsConfigs();
        AppHarbrMax::AppHarbrInitializer::Reset();
        platform::AdQualityPlugin::SetInstance(m_Quality);
        platform::HeaderBiddingPlugin::SetInstance(m_Bidding);
        platform::MediationPlugin::SetInstance(m_Plugin);
        Logging::LoggerFactory::SetInstance(m_Loggers);
        UseDevice(Foundation::TargetRuntimePlatform::Android);
        // An empty build manifest: a test gives the keys it needs (or reads the shipped one).
        std::ofstream(std::filesystem::path(m_Dir.Path()) / "nuvio_data.json") << R"({"entries": []})";
        UseManifestFolder(m_Dir.Path());
        RavuvEvora::Orbix::AnalyticsEventTracker::EventTracked.Add(
            Foundation::Delegate<const RavuvEvora::Orbix::AnalyticsEventTracker::AnalyticsEvent&>(
                [this](const RavuvEvora::Orbix::AnalyticsEventTracker::AnalyticsEvent& e) {
                    // Works on a copy, so the event itself keeps the field; the stored data leaves
                    // it out and tests compare only the rest.
                    auto data = e.GetData();
                    data.erase("zuzodir_env");
                    m_Tracked.push_back({e.EventCategory(), e.EventName(), data});
                }));
        // An empty argument becomes a null JSON value with nothing to iterate, so this installs
        // the default catalogue alone.
        UseConfig({});
    }
    void TearDown() override {
        // The handler added in SetUp captures this fixture, so it must be gone before the fixture
        // object is destroyed.
        RavuvEvora::Orbix::AnalyticsEventTracker::EventTracked.Clear();
        RavuvEvora::Orbix::OrbixManifestConfiguration::ClearSettings();
        // Points the manifest back at the content folder, because the folder used by the test
        // belongs to this fixture and does not outlive it.
        UseManifestFolder(std::filesystem::path(OUTPOST_CONTENT_DIR) / "Resources");
        AppHarbrMax::AppHarbrInitializer::Reset();
        Configuration::Config::SetService(nullptr);
        Logging::LoggerFactory::SetInstance(nullptr);
        platform::AdQualityPlugin::SetInstance(nullptr);
        platform::HeaderBiddingPlugin::SetInstance(nullptr);
        platform::MediationPlugin::SetInstance(nullptr);
        MediationFixture::TearDown();
    }

    static void UseManifestFolder(const std::filesystem::path& folder) {
        RavuvEvora::Orbix::OrbixManifestConfiguration::SetResourcesDirectory(folder);
        RavuvEvora::Orbix::OrbixManifestConfiguration::Unload();
    }
    // Starts from the desktop profile and changes just the data path and the two build flags; the
    // remaining profile fields keep their desktop values even for a phone. A later call replaces
    // the active device, so a test can switch platform after SetUp.
    void UseDevice(Foundation::TargetRuntimePlatform platform, bool developmentBuild = true, bool editor = false) {
        Foundation::ApplicationProfile profile = Foundation::ApplicationProfile::Desktop();
        profile.PersistentDataPath = m_Dir.Path();
        profile.IsDevelopmentBuild = developmentBuild;
        profile.IsEditor = editor;
        Foundation::ApplicationInfo::SetActive(std::make_shared<TestDeviceInfo>(profile, platform));
    }
    // The catalogue: the analytics configuration plus the given entries.
    void UseConfig(nlohmann::json entries) {
        nlohmann::json catalogue = {{"sdk-max-ad-load-event", {{"IsSendingAllowed", true}, {"ShouldSendDiagnosticData", false}}}};
        // Entries are merged by top-level key and the given one wins: passing
        // "sdk-max-ad-load-event" replaces the whole default object, not single fields in it.
        for (auto& [key, value] : entries.items()) catalogue[key] = value;
        m_Service = MakeService(catalogue.dump(), {});
        // Each call builds a new service and makes it the global one, so changed settings need
        // another call with the complete set of entries.
        Configuration::Config::SetService(m_Service);
    }
    // Gives only the value of a catalogue entry; the caller puts it under the key it belongs to
    // when calling UseConfig.
    static nlohmann::json AppHarbr(std::string androidKey, bool enabled = true) {
        return {{"Enabled", enabled}, {"AndroidApiKey", androidKey}, {"IosApiKey", ""}, {"IsDebug", false},
                {"MonitorRewardedAds", true}, {"MonitorInterstitialAds", true}, {"MonitorBannerAds", true}};
    }
    size_t LogCount(Logging::LogLevel level, std::string_view text) const { return m_Loggers->m_Logger->Count(level, text); }

    struct TrackedEvent {
        std::string category, name;
        // The ordered JSON type keeps fields in insertion order, so a test can also check the
        // order in which an event wrote them.
        nlohmann::ordered_json data;
    };
    std::vector<TrackedEvent> m_Tracked;
    // The plugins and the logger factory are held by their concrete types, so a test can script
    // and inspect the same objects that the code under test reaches through the global instances.
    std::shared_ptr<platform::ScriptableAdQualityPlugin> m_Quality = std::make_shared<platform::ScriptableAdQualityPlugin>();
    std::shared_ptr<platform::ScriptableHeaderBiddingPlugin> m_Bidding =
        std::make_shared<platform::ScriptableHeaderBiddingPlugin>();
    std::shared_ptr<RecordingLoggerFactory> m_Loggers = std::make_shared<RecordingLoggerFactory>();
};

}  // namespace Nuvio::Sdk::Testing
