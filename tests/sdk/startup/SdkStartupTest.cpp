// The SDK's start-up in its real order, end to end on loopback: the shipped catalogue,
// bindings and ZuzoDir defaults (copied to a scratch streaming-assets folder with one test
// config added), a scratch persistent folder, and a ZuzoDir server on 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <thread>

#include "engine/Application.h"

#include "sdk/config/Catalog/Config.h"
#include "sdk/config/Catalog/ConfigService.h"
#include "sdk/config/Patching/CompletePatchData.h"
#include "sdk/config/RemoteLayer/ZuzoDirRemoteLayer.h"
#include "sdk/config/ZuzoDir/ZuzoDirService.h"
#include "sdk/foundation/Application/ApplicationInfo.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Metrics/IMetricRecorderFactory.h"
#include "sdk/foundation/Metrics/MetricsService.h"
#include "sdk/foundation/Orbix/DataPrivacy/Manager.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Tarsk/DynamicVariable.h"
#include "sdk/startup/SdkStartup.h"
#include "engine/Application.h"
#include "platform/ads/ScriptableAdQualityPlugin.h"
#include "platform/ads/ScriptableHeaderBiddingPlugin.h"
#include "platform/ads/ScriptableMediationPlugin.h"
#include "sdk/ads/AdQuality/AppHarbrInitializer.h"
#include "sdk/foundation/Application/FolderAndroidFoundation.h"
#include "platform/tasks/ManualClock.h"
#include "sdk/ads/Providers/MaxFullScreenAdProvider.h"
#include "sdk/foundation/Orbix/Identifiers.h"
#include "support/platform/TempDir.h"
#include "support/sdk/AwaitTask.h"
#include "support/sdk/RecordingMetricsOutput.h"
#include "support/sdk/SdkTestFixture.h"
#include "support/sdk/ZuzoDirTestServer.h"
#include "support/sdk/config/TestConfigs.h"

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::Foundation;
using Nuvio::Sdk::Testing::AlphaConfig;
using Nuvio::Sdk::Testing::Await;
using Nuvio::Sdk::ZuzoDir::ConfigSource;
using Nuvio::Sdk::ZuzoDir::Json;
using Nuvio::Sdk::ZuzoDir::ZuzoDirService;
using outpost::test::ScriptedResponse;
using outpost::test::ZuzoDirTestServer;
using RavuvEvora::Tarsk::DynamicVariable;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The tests only read from this folder. SetUp copies it to m_Streaming and edits the copy.
const std::string c_Shipped = std::string(OUTPOST_CONTENT_DIR) + "/StreamingAssets";

Json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return Json::parse(in);
}
// Parent folders are made first because an ofstream creates none and would fail without a word.
// The corrupted-cache test relies on this, as it writes before any launch has made the folder.
void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Gives each test its own scratch folders, loopback server and metrics output, and puts back the
// process-wide state that a start-up changes. Launch and Quit enclose one run of the application.
// A test may repeat them over the same m_Persistent, which is how a value fetched in one launch
// reaches the next.
class SdkStartupTest : public Nuvio::Sdk::Testing::SdkTestFixture {
protected:
    void SetUp() override {
        SdkTestFixture::SetUp();
        Configuration::CompletePatchDataFactory::ResetForTests();
        // The active application info is shared by the whole process, so the old one is kept for
        // TearDown to restore.
        m_PreviousInfo = ApplicationInfo::Active();
        ApplicationProfile profile = ApplicationProfile::Desktop();
        // Only the persistent folder is redirected in the profile. The scratch streaming assets
        // come in through the start-up options instead, so a test can leave them out and run over
        // the profile's own folder.
        profile.PersistentDataPath = m_Persistent.Path();
        ApplicationInfo::SetActive(std::make_shared<DesktopApplicationInfo>(profile));

        // The shipped files, with one test config bound to the general group's TEST_ALPHA.
        fs::copy(c_Shipped, m_Streaming.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        Json catalogue = ReadJson(m_Streaming / "Nuvio/Configuration/Catalog.json");
        // This entry is what an AlphaConfig handle reads before any remote data arrives: Value 1
        // and Name "alpha".
        catalogue["test-alpha"] = {{"Value", 1}, {"Name", "alpha"}};
        WriteText(m_Streaming / "Nuvio/Configuration/Catalog.json", catalogue.dump(2));
        Json bindings = ReadJson(m_Streaming / "Nuvio/ZuzoDir/live-ops-bindings.json");
        // Ties the remote variable TEST_ALPHA to the config test-alpha. A server value of
        // {"Value": 9} then changes Value to 9 and leaves Name as the catalogue has it.
        bindings["SimpleBindings"].push_back(
            {{"GroupId", ""}, {"VariableName", "TEST_ALPHA"}, {"ConfigId", "test-alpha"}, {"ConfigPropertyPath", ""}});
        WriteText(m_Streaming / "Nuvio/ZuzoDir/live-ops-bindings.json", bindings.dump(2));
        // Config is detached from the application's quit event while a test runs; TearDown
        // attaches it again.
        Configuration::Config::SetQuitNotification(nullptr);
    }
    void TearDown() override {
        // The SDK is shut down first, while the scratch folders, the server and the test's
        // application info still exist for whatever it has to finish. Some tests have already
        // called Shutdown by then, so a repeated call has to be harmless.
        SdkStartup::Shutdown();
        Configuration::Config::SetQuitNotification(&engine::Application::onQuitting());
        ApplicationInfo::SetActive(m_PreviousInfo);
        Configuration::CompletePatchDataFactory::ResetForTests();
        SdkTestFixture::TearDown();
    }

    // Builds options that point every file access at the scratch folders. The timeout covers one
    // fetch attempt; the late-answer test shortens it to 100 ms so that a delayed answer misses
    // it.
    SdkStartupOptions Options(std::string host, std::chrono::milliseconds attemptTimeout = 2000ms) {
        SdkStartupOptions options;
        options.ConsoleOutput = false;
        options.StreamingAssets = TargetDirectory(m_Streaming.Path());
        options.ZuzoDir.ClientConfig = ZuzoDir::ZuzoDirClientConfig(std::move(host), attemptTimeout, 0);
        // The cache lives below m_Persistent, so it outlasts Quit and disappears only when a test
        // removes the folder or the fixture ends.
        options.ZuzoDir.CacheDirectory = TargetDirectory(m_Persistent / "Nuvio");
        // The fixture keeps its own pointer to this output, so a test can ask it afterwards how
        // often it was initialised.
        options.MetricsOutputs = {m_Metrics};
        return options;
    }
    // One launch of the application: step 1, then both phases of step 2.
    void Launch(SdkStartupOptions options) {
        // The test config types are registered before the services, since the AlphaConfig handle
        // is taken as soon as the services exist.
        Nuvio::Sdk::Testing::RegisterTestConfigs();
        // The handler is added before any phase runs, so the event cannot be missed. It reads the
        // variable inside the event, which shows the value that game code would see at that very
        // moment and not one that arrives later. A result of -1 would mean the variable was still
        // unknown.
        RavuvEvora::Tarsk::Config::OnInitialized.Add([this] {
            ++m_Initialized;
            m_FramerateAtInitialisation = DynamicVariable<int32_t>::Get("TARGET_FRAMERATE", -1);
        });
        SdkStartup::RegisterServices(options);
        m_Handle = Configuration::Config::GetHandle<AlphaConfig>();  // handles work before the phases
        m_HandleUpdates = m_Handle->UpdateAvailable().Subscribe([this] { ++m_AlphaUpdates; });
        // The phases run strictly one after the other: the second starts only when the first has
        // completed.
        Await(SdkStartup::RunFirstPhase(options));
        Await(SdkStartup::RunSecondPhase(options));
        Pump();
    }
    // Between launches: the process ends.
    void Quit() {
        // The subscription and the handle are dropped before Shutdown, so neither holds on to the
        // launch that is ending. The subscription's callback also writes to m_AlphaUpdates, which
        // is zeroed below.
        m_HandleUpdates.Unsubscribe();
        m_Handle.reset();
        SdkStartup::Shutdown();
        // Launch adds a new OnInitialized handler each time. The second-launch test expects a
        // count of 1, so the handler of the previous launch must be gone after this call.
        RavuvEvora::Tarsk::Config::Reset();
        Configuration::CompletePatchDataFactory::ResetForTests();
        m_Initialized = 0;
        m_AlphaUpdates = 0;
    }
    // Usable only while the service exists: with UseZuzoDir off, Instance() is null and this would
    // dereference it.
    ConfigSource Source() const { return ZuzoDirService::Instance()->ConfigInfo().Source(); }
    // Wraps the given variables as the single group "general" of a server answer. The hash is
    // built from the content, so answers with TARGET_FRAMERATE 99 and 30 carry different hashes
    // and cannot be mistaken for the same configuration.
    static Json Answer(Json general) {
        Json groups = Json::array();
        Json group = {{"id", "general"}, {"type", "general"}, {"hash", "h-" + general.dump()}, {"conf", general}};
        groups.push_back(group);
        return ZuzoDirTestServer::Answer(groups);
    }
    // The compiled default of TARGET_FRAMERATE, as the shipped defaults hold it.
    int32_t ShippedFramerate() const {
        // Reads the shipped file itself, so the expectations follow when the shipped value
        // changes. A missing key makes at() throw and the test fail.
        const Json data = ReadJson(c_Shipped + "/ZuzoDir/default-response-data.json");
        return data.at("ConfigGroups").at(0).at("Config").at("TARGET_FRAMERATE").get<int32_t>();
    }

    // Members are destroyed in reverse order, so the folders declared here outlive the server, the
    // metrics output and the handle below.
    outpost::test::TempDir m_Persistent, m_Streaming;
    ZuzoDirTestServer m_Server;
    std::shared_ptr<Nuvio::Sdk::Testing::RecordingMetricsOutput> m_Metrics =
        std::make_shared<Nuvio::Sdk::Testing::RecordingMetricsOutput>();
    std::shared_ptr<Configuration::IConfigHandle<AlphaConfig>> m_Handle;
    engine::Subscription m_HandleUpdates;
    int m_Initialized = 0, m_AlphaUpdates = 0;
    // Taken inside the OnInitialized handler, unlike a later Get, which may already see a newer
    // value.
    int32_t m_FramerateAtInitialisation = 0;

private:
    std::shared_ptr<IApplicationInfo> m_PreviousInfo;
};

}  // namespace

TEST_F(SdkStartupTest, WithoutZuzoDirBothPhasesLeaveTheFacadeReadyAndTheRemoteVariablesInitialised) {
    int sdkReady = 0;
    // Added before Launch, because the event is raised in the course of the start-up and must be
    // counted exactly once.
    RavuvEvora::Orbix::Orbix::Initialization().Initialized().Add([&] { ++sdkReady; });
    SdkStartupOptions options = Options(outpost::test::RefusingUrl());
    options.UseZuzoDir = false;
    options.ConsentRegion = true;
    // With UseZuzoDir off, these values take the place of a server answer. They must be applied
    // before OnInitialized is raised, which m_FramerateAtInitialisation checks.
    options.RemoteVariables = {{"TARGET_FRAMERATE", 30}};
    Launch(options);

    EXPECT_EQ(sdkReady, 1);
    EXPECT_EQ(m_Initialized, 1);
    EXPECT_EQ(m_FramerateAtInitialisation, 30);
    EXPECT_TRUE(RavuvEvora::Orbix::Orbix::Initialization().IsPreInitializationCompleted());
    EXPECT_NE(RavuvEvora::Orbix::Orbix::Ads(), nullptr);
    EXPECT_TRUE(RavuvEvora::Orbix::DataPrivacy::Manager::IsGdprProtectedRegion());
    EXPECT_EQ(Logging::LoggerFactory::Instance(), SdkStartup::InstalledLoggingSystem());
    EXPECT_EQ(ZuzoDirService::Instance(), nullptr);

    // After an explicit Shutdown a logger factory must still be there for code that goes on
    // logging, while the logging system installed by the SDK is gone.
    SdkStartup::Shutdown();
    EXPECT_NE(Logging::LoggerFactory::Instance(), nullptr);
    EXPECT_EQ(SdkStartup::InstalledLoggingSystem(), nullptr);
}

TEST_F(SdkStartupTest, TheServicesExistBeforeTheFirstSceneAndThePhasesInstallMetricsAndTheRemoteLayer) {
    // The steps of Launch are written out here so that the state between them can be examined.
    Nuvio::Sdk::Testing::RegisterTestConfigs();
    SdkStartupOptions options = Options(outpost::test::RefusingUrl());
    SdkStartup::RegisterServices(options);
    EXPECT_NE(ZuzoDirService::Instance(), nullptr);
    // The handle already reads the catalogue's Value although Config does not count as initialised
    // until the first phase has run.
    EXPECT_EQ(Configuration::Config::GetHandle<AlphaConfig>()->Config()->Value, 1);  // read at once
    EXPECT_FALSE(Configuration::Config::IsInitialized());

    Await(SdkStartup::RunFirstPhase(options));
    EXPECT_TRUE(Configuration::Config::IsInitialized());
    ASSERT_NE(Metrics::MetricsService::Instance(), nullptr);
    // The default recorder factory has to be the installed service itself, so that recorders made
    // through the default reach the configured outputs.
    EXPECT_EQ(Metrics::IMetricRecorderFactory::Default(), Metrics::MetricsService::Instance());
    EXPECT_EQ(m_Metrics->InitializeCalls(), 1);
    // The metrics exporter joins the given outputs; the log exporter the logging system.
    EXPECT_EQ(Metrics::MetricsService::Instance()->CurrentOutputs().size(), 2u);
    // The remote variables belong to the second phase; at this point they must still be
    // uninitialised.
    EXPECT_FALSE(RavuvEvora::Tarsk::Config::Initialized());

    Await(SdkStartup::RunSecondPhase(options));
    EXPECT_TRUE(RavuvEvora::Tarsk::Config::Initialized());
    EXPECT_NE(RavuvEvora::Tarsk::ZuzoDirRemoteLayer::Instance(), nullptr);
    EXPECT_TRUE(RavuvEvora::Orbix::Orbix::Initialization().IsInitialized());
}

TEST_F(SdkStartupTest, OverTheApplicationsOwnFoldersThePatchSourceIsDiscoveredAndLoadsZuzoDir) {
    // No config type of the tests is registered here: the catalogue's own types suffice.
    SdkStartupOptions options = Options(outpost::test::RefusingUrl());
    // Without an explicit folder the start-up has to find the streaming assets through the active
    // application info. The persistent folder stays the scratch one, so no cache from elsewhere
    // can take part.
    options.StreamingAssets.reset();
    SdkStartup::RegisterServices(options);
    Await(SdkStartup::RunFirstPhase(options));
    EXPECT_TRUE(Configuration::Config::IsInitialized());
    EXPECT_EQ(Source(), ConfigSource::Embedded);
    // A patch source that failed would only leave a log entry while the catalogue still loaded, so
    // the log is checked as well.
    EXPECT_EQ(m_Log.Count("failed to initialise"), 0u);
}

TEST_F(SdkStartupTest, FirstLaunchOfflineRunsOnTheShippedDefaults) {
    Launch(Options(outpost::test::RefusingUrl()));
    EXPECT_EQ(m_Initialized, 1);
    EXPECT_EQ(m_FramerateAtInitialisation, ShippedFramerate());
    EXPECT_EQ(Source(), ConfigSource::Embedded);
    EXPECT_EQ(m_Handle->Config()->Value, 1);
    // The shipped defaults reached the bound catalogue configs.
    const auto service = std::dynamic_pointer_cast<Configuration::ConfigService>(Configuration::Config::Service());
    ASSERT_NE(service, nullptr);
    const auto catalogue = service->Catalog()->CatalogJson();
    // The ad-quality config is left as the build ships it.
    EXPECT_EQ(catalogue->at("appharbr-sdk-config").at("Enabled"), true);
    EXPECT_EQ(catalogue->at("appharbr-sdk-config").at("AndroidApiKey"), "standin-adquality-key-android-0000");
    // This list is reached through the bindings, so its two entries show that the catalogue holds
    // usable advert data without any server.
    EXPECT_EQ(catalogue->at("sdk-ads-rewarded-waterfall").at("Ads").size(), 2u);
}

TEST_F(SdkStartupTest, FirstLaunchOnlineBringsTheServersValuesToTunablesAndCatalogueHandles) {
    // The two variables take different routes: TARGET_FRAMERATE is read directly as a dynamic
    // variable, while TEST_ALPHA goes through the binding into the catalogue.
    m_Server.ScriptConfig(ZuzoDirTestServer::Json(Answer({{"TARGET_FRAMERATE", 30}, {"TEST_ALPHA", {{"Value", 9}}}}).dump()));
    Launch(Options(m_Server.Host()));
    EXPECT_EQ(m_Initialized, 1);
    EXPECT_EQ(m_FramerateAtInitialisation, 30);
    EXPECT_EQ(DynamicVariable<int32_t>::Get("TARGET_FRAMERATE", -1), 30);
    EXPECT_EQ(Source(), ConfigSource::Remote);

    // The bound group re-patches the catalogue; the live handle hears of it.
    ASSERT_TRUE(outpost::test::PumpUntil([&] { return m_AlphaUpdates > 0; }));
    EXPECT_EQ(m_AlphaUpdates, 1);
    EXPECT_EQ(m_Handle->Config()->Value, 1);  // until adopted
    // A handle keeps its present config until UpdateConfig is called, so values do not change
    // under code that is using them. Name stays "alpha" because the server's object holds Value
    // only and is merged, not substituted.
    m_Handle->UpdateConfig();
    EXPECT_EQ(m_Handle->Config()->Value, 9);
    EXPECT_EQ(m_Handle->Config()->Name, "alpha");
}

TEST_F(SdkStartupTest, SecondLaunchWithTheServerDownServesTheLastValuesFromTheCache) {
    m_Server.ScriptConfig(ZuzoDirTestServer::Json(Answer({{"TARGET_FRAMERATE", 30}, {"TEST_ALPHA", {{"Value", 9}}}}).dump()));
    Launch(Options(m_Server.Host()));
    // If the first launch had not reached the server, no values would have been cached and the
    // rest of the test would prove nothing.
    ASSERT_EQ(Source(), ConfigSource::Remote);
    Quit();

    // The persistent folder is the same as before but the server now refuses connections, so 30
    // and 9 can come only from the cache file.
    Launch(Options(outpost::test::RefusingUrl()));
    EXPECT_EQ(m_Initialized, 1);
    EXPECT_EQ(m_FramerateAtInitialisation, 30);
    EXPECT_EQ(Source(), ConfigSource::LocalCache);
    // The catalogue's first update already held the cached group.
    EXPECT_EQ(Configuration::Config::GetHandle<AlphaConfig>()->Config()->Value, 9);
}

TEST_F(SdkStartupTest, ACacheFileCorruptedOnDiskIsDeletedAndTheShippedDefaultsServe) {
    // The path must match where the service looks: the cache directory set in Options, followed by
    // the ZuzoDir folder and file name. A mismatch would leave the bad file unread and the final
    // check would fail.
    const std::string cacheFile = m_Persistent / "Nuvio/ZuzoDir/remote-config-cache.json";
    // The text breaks off inside an array, as a write cut short would leave it.
    WriteText(cacheFile, "{\"ConfigGroups\": [ truncated");
    Launch(Options(outpost::test::RefusingUrl()));
    EXPECT_EQ(m_Initialized, 1);
    EXPECT_EQ(m_FramerateAtInitialisation, ShippedFramerate());
    EXPECT_EQ(Source(), ConfigSource::Embedded);
    // Deleting the file keeps the next launch from stumbling over it again.
    EXPECT_FALSE(fs::exists(cacheFile));
}

TEST_F(SdkStartupTest, AnAnswerArrivingAfterTheFirstFetchTimedOutIsNotApplied) {
    // The responses are served in order. The first takes 300 ms against an attempt timeout of 100
    // ms, so its 99 comes too late; the second answers the later Refetch with 30.
    m_Server.ScriptConfig(std::vector<ScriptedResponse>{
        ZuzoDirTestServer::Delayed(ZuzoDirTestServer::Json(Answer({{"TARGET_FRAMERATE", 99}}).dump()), 300ms),
        ZuzoDirTestServer::Json(Answer({{"TARGET_FRAMERATE", 30}}).dump())});
    Launch(Options(m_Server.Host(), 100ms));
    EXPECT_EQ(m_Initialized, 1);
    EXPECT_EQ(m_FramerateAtInitialisation, ShippedFramerate());
    EXPECT_EQ(Source(), ConfigSource::Embedded);

    // The late answer comes and goes without effect.
    std::this_thread::sleep_for(400ms);
    Pump();
    EXPECT_EQ(DynamicVariable<int32_t>::Get("TARGET_FRAMERATE", -1), ShippedFramerate());

    // The next fetch succeeds.
    Await(RavuvEvora::Tarsk::ZuzoDirRemoteLayer::Instance()->Refetch());
    Pump();
    EXPECT_EQ(DynamicVariable<int32_t>::Get("TARGET_FRAMERATE", -1), 30);
    // A refetch changes the values without raising OnInitialized a second time.
    EXPECT_EQ(m_Initialized, 1);
}

TEST_F(SdkStartupTest, AdvertsStartOnceTheDeviceIsReachableWithThePluginStartedOnceWithConsentAndUserId) {
    auto plugin = std::make_shared<platform::ScriptableMediationPlugin>();
    platform::MediationPlugin::SetInstance(plugin);
    // Reachability is set before Launch, so the advert start-up finds the device offline from its
    // first look.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // The advert start-up takes its time from this clock, so the test decides how long it waits
    // and needs no real delay.
    auto clock = std::make_shared<platform::ManualClock>();
    SdkStartupOptions options = Options(outpost::test::RefusingUrl());
    options.UseZuzoDir = false;
    options.AdvertsClock = clock;
    Launch(options);

    auto adverts = SdkStartup::InstalledAdverts();
    ASSERT_NE(adverts, nullptr);
    EXPECT_EQ(RavuvEvora::Orbix::Orbix::Ads(), adverts->Facade());
    auto initialization = SdkStartup::AdvertsInitialization();
    ASSERT_TRUE(initialization.Valid());
    // Nine seconds of waiting offline must neither finish the start-up nor give it up.
    clock->Advance(std::chrono::seconds(9));
    Pump();
    EXPECT_FALSE(initialization.IsCompleted()) << "no advert starts while the device is offline";
    EXPECT_EQ(plugin->CountCalls("Initialize"), 0u);

    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Time moves on after the change of network, which gives the waiting start-up the chance to
    // notice it.
    clock->Advance(std::chrono::seconds(3));
    Await(initialization);
    EXPECT_EQ(plugin->CountCalls("Initialize"), 1u) << "three providers, one plugin start";
    EXPECT_EQ(plugin->UserConsent(), true) << "consent does not apply outside a consent region";
    EXPECT_EQ(plugin->UserId(), RavuvEvora::Orbix::Identifiers::RavuvEvoraId());
    EXPECT_FALSE(plugin->UserId().empty());
    // The comparison covers the order as well as the names.
    EXPECT_EQ(plugin->InitializedAdUnitIds(),
              (std::vector<std::string>{"outpost_interstitial_hv", "outpost_interstitial", "outpost_rewarded_hv",
                                        "outpost_rewarded", "outpost_banner"}));

    // The plugin, the facade and the reachability are process-wide and not restored by the
    // fixture. The SDK is shut down before they are cleared, so the adverts do not lose their
    // plugin while still in use.
    SdkStartup::Shutdown();
    adverts.reset();
    RavuvEvora::Orbix::Orbix::SetAds(nullptr);
    platform::MediationPlugin::SetInstance(nullptr);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

// The ad-quality SDK and the header-bidding plugin start with the adverts only on a phone; the
// ad-quality switch and keys are the shipped catalogue's unless the server sends APPHARBR_SDK.
TEST_F(SdkStartupTest, TheAdQualityMonitorsRunOnAPhoneWithTheShippedConfigUnlessTheServerSendsAnother) {
    struct Case {
        const char* name;
        bool phone;
        std::optional<Json> remote;  // APPHARBR_SDK from the server; none: the server is down
        std::optional<std::string> startedWith;  // the Android key the ad-quality SDK started with
        bool headerBidding;
    };
    const Json publisherKey = {{"Enabled", true},          {"AndroidApiKey", "publisher-key-7"}, {"IosApiKey", ""},
                               {"IsDebug", false},         {"MonitorRewardedAds", true},        {"MonitorInterstitialAds", true},
                               {"MonitorBannerAds", true}};
    // Differs from the publisher's config in the switch alone, so a monitor that stays off can
    // only be obeying Enabled.
    Json switchedOff = publisherKey;
    switchedOff["Enabled"] = false;
    const std::vector<Case> cases{
        {"phone, offline first launch", true, std::nullopt, "standin-adquality-key-android-0000", true},
        {"phone, the publisher's key", true, publisherKey, "publisher-key-7", true},
        {"phone, switched off remotely", true, switchedOff, std::nullopt, true},
        {"desktop", false, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must be a first launch. With the cache left in place, the desktop case would
        // run on the switched-off config fetched just before it, and pass for the wrong reason.
        fs::remove_all(m_Persistent / "Nuvio");
        // The initializer keeps its result in static members, which would otherwise carry over
        // from the previous case.
        AppHarbrMax::AppHarbrInitializer::Reset();
        ApplicationProfile profile = ApplicationProfile::Desktop();
        profile.PersistentDataPath = m_Persistent.Path();
        if (c.phone) {
            // The phone is simulated by the application info alone; its Android side reads from an
            // ordinary folder.
            ApplicationInfo::SetActive(std::make_shared<AndroidApplicationInfo>(
                profile, std::make_shared<FolderAndroidFoundation>(profile.StreamingAssetsPath)));
        } else {
            ApplicationInfo::SetActive(std::make_shared<DesktopApplicationInfo>(profile));
        }
        // Fresh plugins are installed in each pass and before Launch, so the start-up uses them
        // and their call counts begin at zero.
        auto mediation = std::make_shared<platform::ScriptableMediationPlugin>();
        platform::MediationPlugin::SetInstance(mediation);
        auto quality = std::make_shared<platform::ScriptableAdQualityPlugin>();
        platform::AdQualityPlugin::SetInstance(quality);
        auto bidding = std::make_shared<platform::ScriptableHeaderBiddingPlugin>();
        platform::HeaderBiddingPlugin::SetInstance(bidding);
        std::string host = outpost::test::RefusingUrl();
        if (c.remote) {
            m_Server.ScriptConfig(ZuzoDirTestServer::Json(Answer({{"APPHARBR_SDK", *c.remote}}).dump()));
            host = m_Server.Host();
        }

        Launch(Options(host));
        ASSERT_TRUE(SdkStartup::AdvertsInitialization().Valid());
        Await(SdkStartup::AdvertsInitialization());
        EXPECT_TRUE(AppHarbrMax::AppHarbrInitializer::Initialized);
        // Initialized means that the step was gone through, also when the monitor stays off. Only
        // InitializedSuccessfully tells whether it was started.
        EXPECT_EQ(AppHarbrMax::AppHarbrInitializer::InitializedSuccessfully, c.startedWith.has_value());
        if (c.startedWith) {
            ASSERT_TRUE(quality->StartedWith().has_value());
            EXPECT_EQ(quality->StartedWith()->AndroidApiKey, *c.startedWith);
        } else {
            EXPECT_FALSE(quality->StartedWith().has_value());
        }
        // Header bidding depends on the phone alone: it still starts when the ad-quality monitor
        // is switched off remotely.
        EXPECT_EQ(bidding->CountCalls("Start"), c.headerBidding ? 1u : 0u);
        EXPECT_EQ(m_Log.Count("AndroidApiKey not set"), 0u);

        // The launch is ended before the plugins are taken away from it.
        Quit();
        platform::HeaderBiddingPlugin::SetInstance(nullptr);
        platform::AdQualityPlugin::SetInstance(nullptr);
        platform::MediationPlugin::SetInstance(nullptr);
    }
    AppHarbrMax::AppHarbrInitializer::Reset();
}

// Once Shutdown has returned, nothing of the SDK writes into the player's folder any more:
// neither the content cache's session record nor a fetch that was still running.
TEST_F(SdkStartupTest, NothingIsWrittenToThePersistentFolderAfterShutdown) {
    struct Case {
        const char* name;
        bool fetchInFlight;
    };
    for (const Case c : {Case{"after the start-up", false}, Case{"with the first fetch in flight", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_Persistent.Path());
        fs::create_directories(m_Persistent.Path());
        // In the second case the answer is held back for 300 ms, which leaves time to shut down
        // while the fetch is waiting.
        m_Server.ScriptConfig(ZuzoDirTestServer::Delayed(
            ZuzoDirTestServer::Json(Answer({{"TARGET_FRAMERATE", 30}}).dump()), c.fetchInFlight ? 300ms : 0ms));
        SdkStartupOptions options = Options(m_Server.Host());
        Nuvio::Sdk::Testing::RegisterTestConfigs();
        SdkStartup::RegisterServices(options);
        Await(SdkStartup::RunFirstPhase(options));
        // The task is kept instead of being awaited at once, which Launch would do, so that Quit
        // can come in the middle of it.
        platform::Task<void> second = SdkStartup::RunSecondPhase(options);
        if (c.fetchInFlight) {
            // Waits until the request has reached the server; otherwise Quit might come before the
            // fetch had begun.
            ASSERT_TRUE(m_Server.Server().WaitForRequests(1));
        } else {
            Await(second);
        }
        Quit();
        // The folder is removed after Shutdown, so its return would betray a late write.
        fs::remove_all(m_Persistent.Path());
        // Twice the 300 ms delay, so a fetch that was still running has had its answer before the
        // folder is checked.
        std::this_thread::sleep_for(600ms);
        Pump();
        EXPECT_FALSE(fs::exists(m_Persistent.Path())) << "written after Shutdown";
        // Nor does the rest of the start-up go on once the fetch has ended.
        EXPECT_TRUE(second.IsCompleted());
        EXPECT_EQ(SdkStartup::InstalledAdverts(), nullptr);
        EXPECT_EQ(m_Log.Count("The adverts need the configuration service"), 0u);
        RavuvEvora::Tarsk::Config::Reset();
    }
}
