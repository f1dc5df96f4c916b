/*
 * Runs the ad analytics against a recording external sink and inspects the events and JSON that
 * come out. Load events take their timing from a start call and their detail from the mediation
 * info, while display, click and hide calls together produce one duration event. A record in the
 * player preferences carries an open ad over a process death to the next initialisation. The
 * remaining tests cover the custom data attached to ads and a game clock that leaves out
 * background time. Time moves by stepping the simulated runtime, so durations are predictable.
 */
#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "sdk/ads/Analytics/AdCustomData.h"
#include "sdk/ads/Analytics/AnalyticsHelper.h"
#include "sdk/ads/Analytics/GameClock.h"
#include "sdk/ads/Analytics/MaxAdEvents.h"
#include "support/sdk/MediationFixture.h"

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::MediationMax;
using RavuvEvora::Orbix::AdType;
using Json = nlohmann::ordered_json;

namespace {

class AdAnalyticsTest : public Testing::MediationFixture {
protected:
    // An empty waterfall is passed through as it is, so the same helper serves the tests for
    // missing mediation detail.
    static platform::MediationAdInfo LoadedInfo(std::optional<platform::MediationWaterfallInfo> waterfall) {
        platform::MediationAdInfo info;
        info.AdUnitIdentifier = "u1";
        info.NetworkName = "NetA";
        info.WaterfallInfo = std::move(waterfall);
        return info;
    }
    // At least one event must have been recorded, since back() on an empty vector is undefined.
    // The reference may dangle once another event is added, so it is used at once and not kept.
    const Testing::RecordingExternalAnalytics::Tracked& Last() const { return m_External->m_Events.back(); }
    void Advance(double seconds) { m_Runtime->Step(seconds); }
};

TEST_F(AdAnalyticsTest, LoadEventsCarryTheLoadTimeAndTheWaterfall) {
    auto analytics = MakeAnalytics(AdType::RewardedVideo);
    analytics->RegisterAdLoadStarted("u1");
    EXPECT_EQ(Last().category, "ad_load");
    EXPECT_EQ(Last().name, "load_started");
    EXPECT_EQ(Last().data, (Json{{"ad_type", "rv"}, {"ad_unit", "u1"}}));

    // 1.25 s between start and success becomes load_time_ms 1250. The waterfall's own latency of
    // 812 is reported separately and does not affect it.
    Advance(1.25);
    platform::MediationWaterfallInfo waterfall;
    waterfall.Name = "Main";
    waterfall.TestName = "A";
    waterfall.LatencyMillis = 812;
    waterfall.NetworkResponses.push_back(platform::MediationNetworkResponse{
        platform::MediatedNetworkInfo{std::string("NetA")}, platform::MediationAdLoadState::AdLoaded, 400, std::nullopt});
    waterfall.NetworkResponses.push_back(platform::MediationNetworkResponse{
        std::nullopt, platform::MediationAdLoadState::FailedToLoad, 12, std::string("timeout")});
    // A response may be absent altogether. It still takes its place in the list, with \"null\" for
    // name and state, 0 for the latency and an empty error.
    waterfall.NetworkResponses.push_back(std::nullopt);
    analytics->RegisterAdLoaded("u1", LoadedInfo(waterfall));
    EXPECT_EQ(Last().name, "load_succeeded");
    // An ordered JSON object compares its members in sequence, so this expects the order of the
    // fields as well as their values.
    EXPECT_EQ(Last().data, (Json{{"ad_type", "rv"},
                                 {"ad_unit", "u1"},
                                 {"load_time_ms", 1250},
                                 {"wf_name", "Main"},
                                 {"wf_test", "A"},
                                 {"wf_latency_ms", 812},
                                 {"networks", Json::array({
                                                  {{"name", "NetA"}, {"ad_load_state", "AdLoaded"}, {"latency_ms", 400}, {"error", ""}},
                                                  {{"name", "null"}, {"ad_load_state", "FailedToLoad"}, {"latency_ms", 12}, {"error", "timeout"}},
                                                  {{"name", "null"}, {"ad_load_state", "null"}, {"latency_ms", 0}, {"error", ""}},
                                              })}}));
}

TEST_F(AdAnalyticsTest, ALoadWithoutStartOrWaterfallAndAFailureWithoutError) {
    auto analytics = MakeAnalytics(AdType::Interstitial);
    // With no start call there is nothing to measure from, so the load time is 0. A missing
    // waterfall gives \"null\" texts and an empty list, which keeps the set of fields the same for
    // whoever reads the event.
    analytics->RegisterAdLoaded("u1", LoadedInfo(std::nullopt));
    EXPECT_EQ(Last().data, (Json{{"ad_type", "is"},
                                 {"ad_unit", "u1"},
                                 {"load_time_ms", 0},
                                 {"wf_name", "null"},
                                 {"wf_test", "null"},
                                 {"wf_latency_ms", 0},
                                 {"networks", Json::array()}}));
    // A missing error is reported as code 0 with the text \"null\", so both fields are present
    // even then.
    analytics->RegisterAdLoadFailed("u1", std::nullopt);
    EXPECT_EQ(Last().name, "load_failed");
    EXPECT_EQ(Last().data["wf_error_code"], 0);
    EXPECT_EQ(Last().data["wf_error_message"], "null");
    platform::MediationErrorInfo error{204, std::string("No fill"), std::nullopt};
    analytics->RegisterAdLoadFailed("u1", error);
    EXPECT_EQ(Last().data["wf_error_code"], 204);
    EXPECT_EQ(Last().data["wf_error_message"], "No fill");
}

TEST_F(AdAnalyticsTest, WithoutDiagnosticsTheLoadEventsCarryOnlyTheFormatAndUnit) {
    // The first flag lets load events be sent and the second adds their diagnostic fields. With
    // the second off, the half second that passes here does not show up in the event.
    UseCatalogue(true, false);
    auto analytics = MakeAnalytics(AdType::Banner);
    analytics->RegisterAdLoadStarted("b1");
    Advance(0.5);
    analytics->RegisterAdLoaded("b1", LoadedInfo(std::nullopt));
    EXPECT_EQ(Last().data, (Json{{"ad_type", "bn"}, {"ad_unit", "b1"}}));
}

TEST_F(AdAnalyticsTest, WithSendingOffNoLoadEventButTheDurationIsStillSent) {
    UseCatalogue(false, true);
    auto analytics = MakeAnalytics(AdType::RewardedVideo);
    analytics->RegisterAdLoadStarted("u1");
    analytics->RegisterAdLoaded("u1", LoadedInfo(std::nullopt));
    analytics->RegisterAdLoadFailed("u1", std::nullopt);
    // All three load calls were made with sending off, so the empty list shows that the flag
    // silences success and failure alike.
    EXPECT_TRUE(m_External->m_Events.empty());

    analytics->RegisterAdDisplayed("u1");
    Advance(2.0);
    analytics->RegisterAdClicked("u1");
    // Hiding closes the measurement: 2 s since the display, with the click in between remembered.
    // The display and the click send no event of their own here, so the list holds a single name.
    analytics->RegisterAdHidden("u1", LoadedInfo(std::nullopt));
    ASSERT_EQ(m_External->Names(), (std::vector<std::string>{"ad_duration"}));
    EXPECT_EQ(Last().category, "ad_event");
    EXPECT_EQ(Last().data, (Json{{"ad_type", "rv"}, {"ad_unit", "u1"}, {"duration", 2.0f}, {"was_clicked", true},
                                 {"network_name", "NetA"}}));

    // A close never displayed (timers and flag cleared): 0 s, not clicked.
    analytics->RegisterAdHidden("u1", LoadedInfo(std::nullopt));
    EXPECT_EQ(Last().data["duration"], 0.0f);
    EXPECT_EQ(Last().data["was_clicked"], false);
}

TEST_F(AdAnalyticsTest, TheAppKilledRecordNamesTheLastShowAndIsReportedOnceAtTheNextStart) {
    // A fixed clock makes the timestamp in the stored text exact, so the whole record can be
    // compared as a string.
    platform::DateTime::SetClock([] { return platform::DateTime(2024, 5, 1, 10, 20, 30, 0, platform::DateTimeKind::Utc).Ticks(); });
    auto analytics = MakeAnalytics(AdType::RewardedVideo);
    analytics->StartTrackingAppKilledDuringAd("A");
    // There is one record under one key, so showing B replaces the record for A.
    analytics->StartTrackingAppKilledDuringAd("B");
    // Hiding clears the record only when it belongs to the ad being closed. Without that check, A
    // closing late would erase the trace of B, which is still open.
    analytics->RegisterAdHidden("A", LoadedInfo(std::nullopt));  // A closing leaves B's record
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(RavuvEvora::Orbix::AnalyticsHelper::c_AppKilledKey));
    // The ad type is stored as its number, here 2, while the event sent later uses the short text
    // \"rv\".
    EXPECT_EQ(engine::PlayerPrefs::GetString(RavuvEvora::Orbix::AnalyticsHelper::c_AppKilledKey),
              R"({"AdType":2,"PlacementId":"B","WasClicked":false,"Timestamp":"2024-05-01T10:20:30.0000000Z"})");

    // The process dies; the next one starts with what reached the disk.
    engine::PlayerPrefs::Reload();
    m_External->m_Events.clear();
    auto next = MakeAnalytics(AdType::RewardedVideo);
    Testing::Await(next->Initialize());
    ASSERT_EQ(m_External->Names(), (std::vector<std::string>{"app_killed_during_ad"}));
    EXPECT_EQ(Last().data, (Json{{"ad_type", "rv"}, {"ad_unit", "B"}, {"ad_open_timestamp", "2024-05-01T10:20:30.0000000Z"}}));
    EXPECT_EQ(m_External->m_Initializations, 1);
    // Another format initialises after the report and the event count stays at 1, so the record
    // was used up and is not sent again for each format.
    Testing::Await(MakeAnalytics(AdType::Interstitial)->Initialize());
    EXPECT_EQ(m_External->m_Events.size(), 1u);
    // The clock is static and would otherwise stay fixed for the tests that run after this one.
    platform::DateTime::SetClock(nullptr);
}

TEST_F(AdAnalyticsTest, AnUnreadableRecordCountsAsNone) {
    engine::PlayerPrefs::SetString(RavuvEvora::Orbix::AnalyticsHelper::c_AppKilledKey, "{not json");
    auto analytics = MakeAnalytics(AdType::RewardedVideo);
    // The broken text must not throw out of the initialisation or produce an event with made-up
    // fields.
    Testing::Await(analytics->Initialize());
    EXPECT_TRUE(m_External->m_Events.empty());
}

TEST_F(AdAnalyticsTest, CustomDataMembersInOrderWithUserPropertiesSortedAndFixedMembersWinning) {
    AdCustomData data;
    data.PlacementName = "Shop";
    data.VariaxId = "v7";
    data.SegmentBitArray = "0101";
    data.TotalPlayTime = 12.5;
    data.Level = 3;
    data.AppVersion = "1.2";
    // A name that was not set is written as null and not left out, so the member is present either
    // way.
    EXPECT_EQ(data.ToJson(),
              R"({"placement":"Shop","impression_id":null,"variaxid":"v7","segment_bit_array":"0101",)"
              R"("total_playtime":12.5,"level":3,"app_version":"1.2"})");
    // The user properties come after the fixed members, sorted by key, so b and a swap places.
    // \"level\" and \"placement\" clash with fixed names and are dropped, which keeps the keys
    // unique and the real values in place.
    data._analyticsProperties = {{"b", "2"}, {"a", "1"}, {"level", "hacked"}, {"placement", "x\"y"}};
    EXPECT_EQ(data.ToJson(),
              R"({"placement":"Shop","impression_id":null,"variaxid":"v7","segment_bit_array":"0101",)"
              R"("total_playtime":12.5,"level":3,"app_version":"1.2","a":"1","b":"2"})");

    BannerCustomData banner{std::string("default"), std::nullopt, "v7", "0101"};
    // The banner form has just four members and leaves out play time, level and app version.
    EXPECT_EQ(banner.ToJson(), R"({"placement":"default","impression_id":null,"variaxid":"v7","segment_bit_array":"0101"})");
}

TEST_F(AdAnalyticsTest, TheSdkAdapterBuildsTheCustomDataFromTheCore) {
    RavuvEvora::Tarsk::Config::VARIAX_ID().SetValue("variant-9");
    RavuvEvora::Orbix::SegmentationIdentifiers::SetPlayerSegmentsId("seg");
    // The adapter is not initialised yet, but it can already build the custom data from the
    // current variant and segment.
    NuvioSdkAnalytics adapter;
    const auto json = nlohmann::json::parse(adapter.GetCustomFullScreenAdDataFor("u1", "Bonus"));
    EXPECT_EQ(json["placement"], "Bonus");
    EXPECT_TRUE(json["impression_id"].is_null());
    EXPECT_EQ(json["variaxid"], "variant-9");
    EXPECT_EQ(json["segment_bit_array"], "seg");
    EXPECT_EQ(nlohmann::json::parse(adapter.GetCustomBannerDataFor("b1", "default")).size(), 4u);

    // Once initialised, a new variant or segment invalidates the banners' data.
    RavuvEvora::Orbix::NuvioBridge::Instance().CompletePreInitialization();
    Testing::Await(adapter.Initialize());
    int invalidations = 0;
    adapter.CustomBannerDataInvalidated().Add(Foundation::Delegate<>([&] { ++invalidations; }));
    RavuvEvora::Tarsk::Config::VARIAX_ID().SetValue("variant-10");
    RavuvEvora::Orbix::SegmentationIdentifiers::SetPlayerSegmentsId("seg2");
    // One change of the variant and one of the segment each raise the event once, so data built
    // earlier for a banner is known to be outdated.
    EXPECT_EQ(invalidations, 2);
}

TEST_F(AdAnalyticsTest, TheSdkAdapterWaitsForTheCoresFirstStep) {
    NuvioSdkAnalytics adapter;
    auto init = adapter.Initialize();
    EXPECT_FALSE(init.IsCompleted());
    RavuvEvora::Orbix::NuvioBridge::Instance().CompletePreInitialization();
    Testing::Await(init);
    // With the core's step already done, a second call has nothing to wait for and comes back
    // completed.
    EXPECT_TRUE(adapter.Initialize().IsCompleted());
}

TEST_F(AdAnalyticsTest, GameClockLeavesOutTheTimeInTheBackground) {
    GameClock::Init();
    Advance(10);
    // The gap between the two clocks is the background time so far. Taking it before the pause
    // lets the test check the growth alone, without assuming that it starts at zero.
    const float before = engine::Time::UnscaledTime() - GameClock::UnpausedUnscaledTime();
    GameClock::OnApplicationPaused(true);
    Advance(30);
    GameClock::OnApplicationPaused(false);
    // Real time moved on by 30 s while the game clock stood still, so the gap grows by exactly the
    // length of the pause.
    EXPECT_NEAR(engine::Time::UnscaledTime() - GameClock::UnpausedUnscaledTime() - before, 30.0f, 1e-3);

    // A resume without a pause, or a second one, changes nothing: the clock never runs back.
    const float background = GameClock::BackgroundTime;
    Advance(5);
    // There is no open pause here. Counting from the old pause start again would add 35 s to the
    // background time and push the game clock back.
    GameClock::OnApplicationPaused(false);
    EXPECT_FLOAT_EQ(GameClock::BackgroundTime, background);
}

TEST_F(AdAnalyticsTest, GameClockHearsTheApplicationPauseThroughTheBroadcaster) {
    GameClock::Init();
    Advance(1);
    // The pause goes through the runtime and not directly to the clock, so this fails if Init does
    // not subscribe the clock to the application's pause events.
    m_Runtime->SetApplicationPause(true);
    Advance(20);
    m_Runtime->SetApplicationPause(false);
    EXPECT_NEAR(GameClock::BackgroundTime, 20.0f, 0.2f);
}

}  // namespace
