/*
 * Provides the test doubles and the shared environment for ad mediation tests. The doubles record
 * the calls they receive and answer from public fields that a test sets, completing their tasks at
 * once instead of needing a real SDK. The fixture resets process-wide state around each test,
 * builds a runtime and a configuration service, and creates analytics objects that report into one
 * recording sink. Derived fixtures call its SetUp first and its TearDown last, because the plugin
 * and service exist only in between.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "platform/ads/ScriptableMediationPlugin.h"
#include "sdk/ads/Analytics/AdAnalytics.h"
#include "sdk/ads/Analytics/AdLoadAnalyticsConfig.h"
#include "sdk/ads/Analytics/GameClock.h"
#include "sdk/ads/Analytics/IExternalAnalytics.h"
#include "sdk/ads/Contract/AdProviders.h"
#include "sdk/ads/Monitors/AdMonitors.h"
#include "sdk/foundation/Orbix/AnalyticsEventTracker.h"
#include "sdk/foundation/Orbix/NuvioBridge.h"
#include "sdk/foundation/Orbix/SegmentationIdentifiers.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Threading/ThreadInfo.h"
#include "support/sdk/config/ConfigServiceFixture.h"

namespace Nuvio::Sdk::Testing {

// Records the events the ad analytics tracks and answers custom data a test can read.
class RecordingExternalAnalytics final : public MediationMax::IExternalAnalytics {
public:
    struct Tracked {
        std::string category, name;
        nlohmann::ordered_json data;
    };
    // Returns the live list, so a test can raise m_Invalidated itself and reach whatever handlers
    // the code under test added.
    Foundation::DelegateList<>& CustomBannerDataInvalidated() override { return m_Invalidated; }
    std::string UserId() override { return "user-1"; }
    platform::Task<void> Initialize() override {
        ++m_Initializations;
        return platform::Task<void>::CompletedTask();
    }
    void TrackEvent(std::shared_ptr<const RavuvEvora::Orbix::Internal::Analytics::AnalyticsEvent> e) override {
        // Edits a copy; the field is left out of the record so that tests compare only the
        // remaining data.
        auto data = e->GetData();
        data.erase("zuzodir_env");
        m_Events.push_back({e->EventCategory(), e->EventName(), data});
    }
    std::string GetCustomFullScreenAdDataFor(const std::string& adUnitId, const std::string& placement) override {
        // Encodes both arguments in the answer, so a test can tell which call it came from: unit
        // "u" and placement "p" give "cd:u:p".
        return "cd:" + adUnitId + ":" + placement;
    }
    std::string GetCustomBannerDataFor(const std::string& adUnitId, const std::string& placement) override {
        // The version is part of the answer: with m_BannerVersion at 2, unit "u" and placement "p"
        // give "bcd2:u:p". Raising it before raising m_Invalidated shows whether banner data was
        // fetched again.
        return "bcd" + std::to_string(m_BannerVersion) + ":" + adUnitId + ":" + placement;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : m_Events) names.push_back(e.name);
        return names;
    }

    Foundation::DelegateList<> m_Invalidated{"CustomBannerDataInvalidated", "test"};
    std::vector<Tracked> m_Events;
    int m_Initializations = 0;
    int m_BannerVersion = 1;
};

// A monitor of every format whose answers and failures a test decides; records its calls.
class ScriptedMonitor final : public MediationMax::IRewardedAdMonitor,
                              public MediationMax::IInterstitialAdMonitor,
                              public MediationMax::IBannerAdMonitor {
public:
    // The call is recorded before the failure, so a throwing initialization still shows up in
    // m_Calls; the other methods with failure switches do the same.
    platform::Task<void> Initialize() override {
        m_Calls.push_back("Initialize");
        if (m_ThrowOnInitialize) throw std::runtime_error("initialize broke");
        return platform::Task<void>::CompletedTask();
    }
    platform::Task<void> BeforeAdLoadAsync(const std::string& id) override { return Before(id); }
    // Leaves the same record as the overload without a style, so m_Calls does not show which of
    // the two was used.
    platform::Task<void> BeforeAdLoadAsync(const std::string& id, const Ads::IReadOnlyBannerStyle&) override {
        return Before(id);
    }
    platform::Task<bool> ValidateAdLoadAsync(const std::string& id) override {
        m_Calls.push_back("ValidateAdLoadAsync " + id);
        // A failed task is a different case from a verdict of false: here the check itself breaks.
        // It takes precedence over m_LoadVerdict.
        if (m_FailValidate) return platform::Task<bool>::FromException(std::make_exception_ptr(std::runtime_error("v")));
        return platform::Task<bool>::FromResult(m_LoadVerdict);
    }
    bool ValidateAdCanShow(const std::string& id) override {
        m_Calls.push_back("ValidateAdCanShow " + id);
        if (m_ThrowOnCanShow) throw std::runtime_error("can show broke");
        return m_ShowVerdict;
    }
    void AdLoadConsumed(const std::string& id) override { m_Calls.push_back("AdLoadConsumed " + id); }

    // Compares the whole recorded text, so the ad unit id belongs in the argument:
    // "ValidateAdCanShow u" is counted, "ValidateAdCanShow" alone is not.
    size_t Count(const std::string& call) const {
        size_t n = 0;
        for (const auto& c : m_Calls)
            if (c == call) ++n;
        return n;
    }

    // Throw leaves the call itself with an exception, while FailedTask returns normally and fails
    // through the task. Callers may handle these on different paths, so both can be selected.
    enum class BeforeFailure { None, Throw, FailedTask };
    BeforeFailure m_BeforeFailure = BeforeFailure::None;
    bool m_ThrowOnInitialize = false;
    bool m_LoadVerdict = true;
    bool m_FailValidate = false;
    bool m_ShowVerdict = true;
    bool m_ThrowOnCanShow = false;
    std::vector<std::string> m_Calls;

private:
    platform::Task<void> Before(const std::string& id) {
        m_Calls.push_back("BeforeAdLoadAsync " + id);
        if (m_BeforeFailure == BeforeFailure::Throw) throw std::runtime_error("before broke");
        if (m_BeforeFailure == BeforeFailure::FailedTask)
            return platform::Task<void>::FromException(std::make_exception_ptr(std::runtime_error("before failed")));
        return platform::Task<void>::CompletedTask();
    }
};

// Stands in for an SDK initializer that is ready immediately; the counter shows how often
// initialization was requested.
class ReadyInitializer final : public MediationMax::IMaxInitializer {
public:
    platform::Task<void> Initialize() override {
        ++m_Calls;
        return platform::Task<void>::CompletedTask();
    }
    int m_Calls = 0;
};

// A headless runtime, a configuration service over a small catalogue, the player
// preferences in a fresh folder, a scriptable mediation plugin and the recording adapter.
class MediationFixture : public ConfigServiceFixture {
protected:
    void SetUp() override {
        ConfigServiceFixture::SetUp();
        Foundation::ThreadInfo::Init();
        // Drops callbacks left over from an earlier test, which could otherwise run during this
        // one.
        engine::MainThreadQueue::Instance().Clear();
        RavuvEvora::Orbix::NuvioBridge::Instance().Reset();
        RavuvEvora::Orbix::AnalyticsEventTracker::EventTracked.Clear();
        RavuvEvora::Tarsk::Config::Reset();
        RavuvEvora::Orbix::SegmentationIdentifiers::Reset();
        MediationMax::RegisterAdMediationConfigs();
        MediationMax::GameClock::Reset();
        m_Runtime = std::make_unique<engine::Runtime>();
        // The data path must be set before the preferences are reloaded, so that they belong to
        // this test's folder and not to the one used before.
        engine::Application::SetPersistentDataPath(m_Dir.Path());
        engine::PlayerPrefs::Reload();
        engine::PlayerPrefs::DeleteAll();
        // Created only here, so a derived fixture can install the plugin globally only after this
        // SetUp has returned.
        m_Plugin = std::make_shared<platform::ScriptableMediationPlugin>();
        UseCatalogue(true, true);
    }
    void TearDown() override {
        m_Plugin.reset();
        // Discards pending callbacks without running them, while the runtime they might use still
        // exists.
        engine::MainThreadQueue::Instance().Clear();
        MediationMax::GameClock::Reset();
        m_Runtime.reset();
        engine::PlayerPrefs::Reload();
        RavuvEvora::Orbix::NuvioBridge::Instance().Reset();
        ConfigServiceFixture::TearDown();
    }

    // The analytics configuration of the catalogue.
    void UseCatalogue(bool _SendingAllowed, bool _Diagnostics) {
        nlohmann::json catalogue = {{"sdk-max-ad-load-event",
                                     {{"IsSendingAllowed", _SendingAllowed}, {"ShouldSendDiagnosticData", _Diagnostics}}}};
        // Replaces the service instead of changing it, so m_Service has to be read again after
        // this call.
        m_Service = MakeService(catalogue.dump(), {});
    }
    // Uses the service current at the time of the call, so choose the catalogue first. Every
    // object made here gets the same m_External, and events of different ad types therefore arrive
    // in one list.
    std::shared_ptr<MediationMax::AdAnalytics> MakeAnalytics(RavuvEvora::Orbix::AdType _Type) {
        return std::make_shared<MediationMax::AdAnalytics>(m_External, *m_Service, _Type);
    }
    // Callbacks queued for the main thread run only when a test calls this, which lets it check
    // the state before and after.
    size_t Pump() { return engine::MainThreadQueue::Instance().Pump(); }

    std::unique_ptr<engine::Runtime> m_Runtime;
    std::shared_ptr<Configuration::ConfigService> m_Service;
    std::shared_ptr<RecordingExternalAnalytics> m_External = std::make_shared<RecordingExternalAnalytics>();
    std::shared_ptr<platform::ScriptableMediationPlugin> m_Plugin;
    std::shared_ptr<ScriptedMonitor> m_Monitor = std::make_shared<ScriptedMonitor>();
    std::shared_ptr<ReadyInitializer> m_Initializer = std::make_shared<ReadyInitializer>();
    engine::LogCapture m_Console;
};

}  // namespace Nuvio::Sdk::Testing
