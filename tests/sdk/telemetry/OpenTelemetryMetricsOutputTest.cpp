/*
 * Drives the metrics exporter against a local HTTP collector. Metrics are registered first,
 * recorded events wait in a queue, and an export cycle turns them into data points and posts them
 * as JSON. Most tests run a cycle by hand and then read the collector's requests and the recorded
 * log lines; the loop's own timer hangs on a manual clock, which stands still until a test
 * advances it. Configuration, network state and the collector's answers can change between cycles,
 * and the output has to be stopped before the fixture goes away.
 */
#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "platform/tasks/ManualClock.h"
#include "sdk/foundation/Http/BasicHttpAuthentication.h"
#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/foundation/Network/StaticNetworkInformation.h"
#include "sdk/telemetry/Metrics/OpenTelemetryMetricsOutput.h"
#include "support/platform/MainThreadPump.h"
#include "support/sdk/AwaitTask.h"
#include "support/sdk/ConfigBox.h"
#include "support/sdk/OtelCollector.h"
#include "support/sdk/RecordingLogger.h"

using namespace Nuvio::Sdk::OpenTelemetry;
using namespace Nuvio::Sdk::Testing;
using namespace std::chrono_literals;
using Nuvio::Sdk::Foundation::BasicHttpAuthentication;
using Nuvio::Sdk::Foundation::StaticNetworkInformation;
using Nuvio::Sdk::Logging::LogLevel;
using Nuvio::Sdk::Metrics::Metric;
using Nuvio::Sdk::Metrics::MetricEvent;
using Nuvio::Sdk::Metrics::MetricLabel;
using Nuvio::Sdk::Metrics::MetricLabels;
using outpost::test::CollectorAnswer;
using outpost::test::OtelCollector;
using Json = nlohmann::json;

namespace {

// A whole second, so that an event's millisecond offset can be read straight from the nanoseconds
// in the payload: 5 ms gives 1700000000005000000.
const std::chrono::system_clock::time_point c_T0{std::chrono::seconds(1700000000)};

// The unit defaults to the one most tests register their gauge with. Pass std::nullopt for a
// metric registered without a unit.
MetricEvent Event(const std::string& name, double value, MetricLabels labels = {}, int offsetMs = 0,
                  std::optional<std::string> unit = "s") {
    return MetricEvent(Metric(name, std::move(unit)), value, std::move(labels),
                       c_T0 + std::chrono::milliseconds(offsetMs));
}

// The collector answers on a loopback address, which a default policy refuses, so a test that
// expects a request needs this one.
std::shared_ptr<const TelemetryEndpointPolicy> LoopbackPolicy() {
    auto policy = std::make_shared<TelemetryEndpointPolicy>();
    policy->AllowLoopback = true;
    return policy;
}

// The output is declared last and therefore destroyed first, while the clock, logger, network and
// collector it was given still exist.
class MetricsOutputTest : public ::testing::Test {
protected:
    MetricsOutputTest() {
        config.Update([this](OpenTelemetryMetricsConfig& c) {
            c.RecordMetrics = true;
            c.Endpoint = collector.Url("/v1/metrics");
        });
    }
    // A test may already have stopped and released its output, hence the null check.
    ~MetricsOutputTest() override {
        if (output) output->Stop();
    }

    // The clock is replaced in whatever options come in, but a policy set by the test is kept. The
    // returned reference is valid until the next Make or until output is reset.
    OpenTelemetryMetricsOutput& Make(OpenTelemetryMetricsOutput::Options options = {}) {
        options.Clock = clock;
        if (!options.EndpointPolicy) options.EndpointPolicy = LoopbackPolicy();
        output = std::make_unique<OpenTelemetryMetricsOutput>(config.Reader(), logger, network, std::move(options));
        return *output;
    }
    // Initialize also starts the export loop. Its timer never fires unless the test advances the
    // clock, so it does not get in the way of cycles run by hand.
    OpenTelemetryMetricsOutput& MakeRunning(OpenTelemetryMetricsOutput::Options options = {}) {
        Make(std::move(options));
        Await(output->Initialize());
        return *output;
    }
    void Cycle() { Await(output->RunExportCycle(), 10000ms); }
    Json Body(size_t index) const { return Json::parse(collector.Requests().at(index).body); }
    // Looks at the first resource and first scope, which is enough because a change of resource
    // labels leads to a separate request.
    static Json Metrics(const Json& body) { return body["resourceMetrics"][0]["scopeMetrics"][0]["metrics"]; }

    outpost::test::MainThreadScope mainThread;
    OtelCollector collector;
    ConfigBox<OpenTelemetryMetricsConfig> config;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<StaticNetworkInformation> network = std::make_shared<StaticNetworkInformation>(true);
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::unique_ptr<OpenTelemetryMetricsOutput> output;
};

TEST_F(MetricsOutputTest, OneCyclePostsEveryDataPointGatheredAsOnePayload) {
    auto& out = Make();
    out.SetGlobalLabels({MetricLabel::Make("app", "outpost")});
    out.RegisterGaugeMetricCreation(Metric("frame.time", "s"));
    out.RegisterCounterMetricCreation(Metric("ads.shown", std::nullopt));
    // Recorded before Initialize: kept for the first cycle.
    out.Record(Event("frame.time", 0.016666, {MetricLabel::Make("scene", "Game")}, 0));
    Await(out.Initialize());
    out.Record(Event("frame.time", 2.0, {}, 5));
    // The unit is passed as std::nullopt because the helper's default of "s" would differ from the
    // registration.
    out.Record(Event("ads.shown", 1, {MetricLabel::Make("rewarded", true)}, 7, std::nullopt));
    // No metric of this name exists, so the event is dropped; it must not create a metric by
    // itself, and the expected payload has no trace of it.
    out.Record(Event("never.registered", 3));
    Cycle();

    ASSERT_EQ(collector.RequestCount(), 1u);
    const auto request = collector.LastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/metrics");
    EXPECT_EQ(request.ContentType().rfind("application/json", 0), 0u) << request.ContentType();
    EXPECT_FALSE(request.HasHeader("Authorization"));
    // The value 0.016666 leaves as 0.02, rounded to two decimals, while 2.0 and 1 are unchanged.
    // Both frame.time events end up as two points of one metric, in the order recorded, including
    // the one from before Initialize.
    const Json expected = Json::parse(R"({"resourceMetrics":[{
        "resource":{"attributes":[{"key":"app","value":{"stringValue":"outpost"}}]},
        "scopeMetrics":[{"scope":{},"metrics":[
          {"name":"frame.time","unit":"s","gauge":{"dataPoints":[
            {"attributes":[{"key":"scene","value":{"stringValue":"Game"}}],"asDouble":0.02,"timeUnixNano":1700000000000000000},
            {"attributes":[],"asDouble":2,"timeUnixNano":1700000000005000000}]}},
          {"name":"ads.shown","sum":{"isMonotonic":true,"aggregationTemporality":1,"dataPoints":[
            {"attributes":[{"key":"rewarded","value":{"boolValue":true}}],"asDouble":1,"timeUnixNano":1700000000007000000}]}}
        ]}]}]})");
    // Parsing both sides makes the comparison independent of whitespace and key order. The two
    // searches that follow need the raw text, to show that unset members are left out rather than
    // written as null.
    EXPECT_EQ(Json::parse(request.body), expected);
    EXPECT_EQ(request.body.find("description"), std::string::npos);
    EXPECT_EQ(request.body.find("asInt"), std::string::npos);
    EXPECT_EQ(logger->Messages(LogLevel::Trace), (std::vector<std::string>{"Sinking 2 metric(s)"}));

    // The next cycle starts from empty data points.
    Cycle();
    // The registered metrics remain, but without points there is nothing to post, and the cycle
    // just writes a trace line.
    EXPECT_EQ(collector.RequestCount(), 1u);
    EXPECT_EQ(logger->Count(LogLevel::Trace, "No metrics to sink"), 1u);
}

TEST_F(MetricsOutputTest, EventsWaitWhileExportIsOffOrTheNetworkIsDown) {
    auto& out = MakeRunning();
    out.RegisterGaugeMetricCreation(Metric("g", "s"));
    // Switching export off affects the cycle, not Record: the event is still accepted and stays in
    // the queue.
    config.Update([](OpenTelemetryMetricsConfig& c) { c.RecordMetrics = false; });
    out.Record(Event("g", 1));
    Cycle();
    config.Update([](OpenTelemetryMetricsConfig& c) { c.RecordMetrics = true; });
    network->SetReachable(false);
    out.Record(Event("g", 2));
    Cycle();
    EXPECT_EQ(collector.RequestCount(), 0u);
    // A skipped cycle is silent. It does not even write the "No metrics to sink" line, which
    // belongs to a cycle that ran and found nothing.
    EXPECT_TRUE(logger->Entries().empty());

    network->SetReachable(true);
    Cycle();
    ASSERT_EQ(collector.RequestCount(), 1u);
    // One point comes from the time export was off and one from the time without network, so
    // neither skipped cycle consumed its event.
    EXPECT_EQ(Metrics(Body(0))[0]["gauge"]["dataPoints"].size(), 2u);
}

TEST_F(MetricsOutputTest, RegistrationMatchesNameAndUnitAndRefusesAnotherKind) {
    auto& out = MakeRunning();
    out.RegisterGaugeMetricCreation(Metric("latency", "ms"));
    out.RegisterGaugeMetricCreation(Metric("latency", "s"));   // another unit: a second metric
    out.RegisterGaugeMetricCreation(Metric("latency", "ms"));  // the same again: nothing added
    // Name and unit equal those of an existing gauge, so the counter is refused with an error and
    // the gauge stays as it was.
    out.RegisterCounterMetricCreation(Metric("latency", "ms"));
    EXPECT_EQ(logger->Messages(LogLevel::Error), (std::vector<std::string>{"Metric already exists with different type."}));

    out.Record(Event("latency", 5, {}, 0, "s"));  // goes to the first of that name, whatever its unit
    Cycle();
    ASSERT_EQ(collector.RequestCount(), 1u);
    const Json metrics = Metrics(Body(0));
    // Two gauges are registered, but the one in "s" received no point, and metrics without points
    // are left out of the payload.
    ASSERT_EQ(metrics.size(), 1u);
    EXPECT_EQ(metrics[0]["unit"], "ms");
    EXPECT_TRUE(metrics[0].contains("gauge"));
}

TEST_F(MetricsOutputTest, ALabelChangeSendsTheEarlierEventsUnderTheirOwnLabelsFirst) {
    auto& out = Make();
    out.SetGlobalLabels({MetricLabel::Make("app.version", "1.0")});
    out.RegisterCounterMetricCreation(Metric("c", "1"));
    Await(out.Initialize());
    // This event is still queued when the labels change. Labels belong to the resource and not to
    // the data point, so both events cannot share a payload without one of them getting the wrong
    // version.
    out.Record(Event("c", 1));
    out.SetGlobalLabels({MetricLabel::Make("app.version", "1.1")});
    out.Record(Event("c", 2));
    Cycle();

    // One cycle makes two requests: value 1 under version 1.0, then value 2 under version 1.1.
    ASSERT_EQ(collector.RequestCount(), 2u);
    EXPECT_EQ(logger->Messages(LogLevel::Trace), (std::vector<std::string>{"Sinking 1 metric(s)", "Sinking 1 metric(s)"}));
    const Json first = Body(0);
    const Json second = Body(1);
    EXPECT_EQ(first["resourceMetrics"][0]["resource"]["attributes"][0]["value"]["stringValue"], "1.0");
    EXPECT_EQ(Metrics(first)[0]["sum"]["dataPoints"][0]["asDouble"], 1);
    EXPECT_EQ(second["resourceMetrics"][0]["resource"]["attributes"][0]["value"]["stringValue"], "1.1");
    EXPECT_EQ(Metrics(second)[0]["sum"]["dataPoints"][0]["asDouble"], 2);
    // The second payload must not repeat the point that went out with the first.
    EXPECT_EQ(Metrics(second)[0]["sum"]["dataPoints"].size(), 1u);
}

TEST_F(MetricsOutputTest, AFailedSendIsLoggedByCauseAndItsDataIsGone) {
    struct Case {
        const char* name;
        CollectorAnswer answer;
        std::string endpoint;  // empty: the collector
        std::vector<std::string> errors;
    };
    // An HTTP error status and an unusable endpoint are logged as errors. A time-out or a broken
    // connection is taken as an ordinary network condition and leaves no error line.
    const std::vector<Case> cases = {
        {"server error", CollectorAnswer::Status(500), "", {"HTTP request exception when sinking metrics."}},
        {"refused payload", CollectorAnswer::Status(400), "", {"HTTP request exception when sinking metrics."}},
        {"time-out", CollectorAnswer::Slow(3000ms), "", {}},
        {"connection reset", CollectorAnswer::Reset(), "", {}},
        {"empty endpoint", CollectorAnswer::Ok(), "none", {"Exception sinking metrics."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logger->Clear();
        collector.Script({c.answer, CollectorAnswer::Ok()});
        // The collector lives through all the cases and its count keeps growing, so each case
        // looks at the difference.
        const size_t before = collector.RequestCount();
        // The word "none" is a marker for this test and is turned into an empty endpoint, since an
        // empty field already stands for the collector's address.
        config.Update([&](OpenTelemetryMetricsConfig& cfg) { cfg.Endpoint = c.endpoint == "none" ? "" : collector.Url(); });
        OpenTelemetryMetricsOutput::Options options;
        // Far below the 3000 ms of the slow answer, so that case ends by time-out.
        options.SinkTimeout = 300ms;
        auto& out = MakeRunning(options);
        out.RegisterGaugeMetricCreation(Metric("g", "s"));
        out.Record(Event("g", 1));
        Cycle();
        EXPECT_EQ(logger->Messages(LogLevel::Error), c.errors);
        // Not retried, not kept: the next cycle has nothing to send.
        Cycle();
        EXPECT_EQ(logger->Count(LogLevel::Trace, "No metrics to sink"), 1u);
        // With no endpoint the failure comes before anything is sent, hence 0 requests; the other
        // cases reach the collector exactly once over both cycles.
        EXPECT_EQ(collector.RequestCount() - before, c.endpoint.empty() ? 1u : 0u);
        output->Stop();
        output.reset();
    }
}

TEST_F(MetricsOutputTest, CredentialsGiveTheAuthorizationHeader) {
    config.Update([](OpenTelemetryMetricsConfig& c) {
        c.Credentials = std::make_shared<BasicHttpAuthentication>("user", "pass");
    });
    auto& out = MakeRunning();
    out.RegisterGaugeMetricCreation(Metric("g", "s"));
    out.Record(Event("g", 1));
    Cycle();
    ASSERT_EQ(collector.RequestCount(), 1u);
    // HTTP Basic joins user and password with a colon and encodes the pair in Base64.
    EXPECT_EQ(collector.LastRequest().Authorization(), "Basic dXNlcjpwYXNz");
}

TEST_F(MetricsOutputTest, AnEndpointOutsideTheAllowedHostsIsRefusedOnceAndTheEventsWait) {
    OpenTelemetryMetricsOutput::Options options;
    options.EndpointPolicy = std::make_shared<TelemetryEndpointPolicy>();  // no host, no loopback
    config.Update([](OpenTelemetryMetricsConfig& c) {
        c.Credentials = std::make_shared<BasicHttpAuthentication>("user", "secret-password");
    });
    auto& out = MakeRunning(options);
    out.RegisterGaugeMetricCreation(Metric("g", "s"));
    out.Record(Event("g", 1));
    // The second cycle meets the same refusal and must not repeat the warning, or a wrong setting
    // would fill the log at every interval.
    Cycle();
    Cycle();
    EXPECT_EQ(collector.RequestCount(), 0u);
    EXPECT_EQ(logger->Messages(LogLevel::Warning),
              (std::vector<std::string>{"Metrics export to 127.0.0.1 refused: loopback addresses are not allowed."}));
    // The credentials are configured while the export is refused, so the refusal message is a
    // place where the password could slip out.
    for (const auto& entry : logger->Entries()) EXPECT_EQ(entry.message.find("secret"), std::string::npos);
}

TEST_F(MetricsOutputTest, AFullQueueDropsTheOldestEventsAndExportsHowMany) {
    OpenTelemetryMetricsOutput::Options options;
    options.MaxQueuedEvents = 4;
    auto& out = MakeRunning(options);
    out.RegisterGaugeMetricCreation(Metric("g", "s"));
    // Values 0 to 9 go into a queue of four: 0 to 5 are dropped and 6 to 9 stay.
    for (int i = 0; i < 10; ++i) out.Record(Event("g", i));
    Cycle();
    ASSERT_EQ(collector.RequestCount(), 1u);
    const Json metrics = Metrics(Body(0));
    ASSERT_EQ(metrics.size(), 2u);
    const Json points = metrics[0]["gauge"]["dataPoints"];
    ASSERT_EQ(points.size(), 4u);
    // The oldest survivor has the value 6. The 6 expected further down is a different figure, the
    // number of events dropped.
    EXPECT_EQ(points[0]["asDouble"], 6);
    // The exporter adds this metric itself, without any registration, after the registered one.
    EXPECT_EQ(metrics[1]["name"], OpenTelemetryMetricsOutput::c_DroppedEventsMetric);
    EXPECT_EQ(metrics[1]["sum"]["dataPoints"][0]["asDouble"], 6);
}

TEST_F(MetricsOutputTest, PointsRecordedOnSeveralThreadsLeaveInTheOrderOfTheirTimes) {
    auto& out = MakeRunning();  // the default queue spreads over several shards
    out.RegisterGaugeMetricCreation(Metric("g", "s"));
    std::vector<std::thread> recorders;
    // Thread t uses the offsets t, t + 4, t + 8 and so on, so the four threads together cover 0 to
    // 199 ms without a duplicate. That is what allows the strict comparison at the end.
    for (int t = 0; t < 4; ++t) {
        recorders.emplace_back([&out, t] {
            for (int i = 0; i < 50; ++i) out.Record(Event("g", i, {}, i * 4 + t));
        });
    }
    // All recorders must be done before the cycle starts, otherwise it could leave with fewer than
    // 200 points.
    for (auto& recorder : recorders) recorder.join();
    Cycle();
    ASSERT_EQ(collector.RequestCount(), 1u);
    const Json points = Metrics(Body(0))[0]["gauge"]["dataPoints"];
    ASSERT_EQ(points.size(), 200u);
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_LT(points[i - 1]["timeUnixNano"].get<uint64_t>(), points[i]["timeUnixNano"].get<uint64_t>());
}

TEST_F(MetricsOutputTest, TheLoopWaitsTheConfiguredIntervalBeforeEachCycle) {
    config.Update([](OpenTelemetryMetricsConfig& c) { c.DispatchInterval = 0.5f; });
    auto& out = MakeRunning();
    out.RegisterGaugeMetricCreation(Metric("g", "s"));
    out.Record(Event("g", 1));
    // The loop sets its timer asynchronously. Advancing the clock before the timer exists would
    // lose the step, because the wait would then start from the later time.
    auto advance = [this](std::chrono::milliseconds step) {
        ASSERT_TRUE(outpost::test::PumpUntil([this] { return clock->PendingTimers() > 0; }));
        clock->Advance(step);
    };
    advance(400ms);
    // 400 of 500 ms have passed. The 50 ms here are real time, given to a request that might
    // wrongly be under way.
    EXPECT_FALSE(collector.WaitForRequests(1, 50ms));
    // The same timer is still pending, so the steps add up to 400 + 100 = 500 ms and the cycle
    // runs.
    clock->Advance(100ms);
    ASSERT_TRUE(collector.WaitForRequests(1));
    out.Record(Event("g", 2));
    // After a cycle the loop sets a new timer for a full interval, so this step has to wait for
    // that timer first.
    advance(500ms);
    ASSERT_TRUE(collector.WaitForRequests(2));
    EXPECT_EQ(Metrics(Body(1))[0]["gauge"]["dataPoints"][0]["asDouble"], 2);
}

TEST(OpenTelemetryMetricsOutput, DispatchIntervalsAreKeptWithinBounds) {
    // Zero, negative and NaN intervals fall back to 1 s. Positive ones are limited to the range
    // from 0.1 s to one day: 0.001 becomes 0.1 and infinity becomes 86400.
    const std::pair<float, double> cases[] = {
        {2.0f, 2.0}, {0.25f, 0.25}, {0.0f, 1.0}, {-3.0f, 1.0}, {NAN, 1.0}, {0.001f, 0.1}, {INFINITY, 86400.0},
    };
    for (const auto& [interval, seconds] : cases) {
        EXPECT_NEAR(std::chrono::duration<double>(OpenTelemetryMetricsOutput::DispatchWait(interval)).count(), seconds,
                    1e-6)
            << interval;
    }
}

TEST_F(MetricsOutputTest, ASlowCollectorHoldsUpNeitherRecordNorRegistration) {
    collector.Script(CollectorAnswer::Slow(400ms));
    auto& out = MakeRunning();
    out.RegisterGaugeMetricCreation(Metric("g", "s"));
    out.Record(Event("g", 1));
    // The task is kept and not awaited, so that the test can act while the request is open.
    auto cycle = out.RunExportCycle();
    // Waiting for the request to arrive makes sure the cycle is inside its send, not still
    // preparing the payload.
    ASSERT_TRUE(collector.WaitForRequests(1));
    ASSERT_FALSE(cycle.IsCompleted());
    // While the POST is in flight these return at once; the registration waits its turn.
    for (int i = 0; i < 1000; ++i) out.Record(Event("g", i));
    out.RegisterGaugeMetricCreation(Metric("h", "s"));
    EXPECT_EQ(out.RunningOperations(), 2u);  // the loop and the waiting registration
    collector.Script(CollectorAnswer::Ok());
    Await(cycle, 10000ms);
    // The registration finishes some time after the cycle it waited for. Recording "h" earlier
    // would meet an unknown metric and lose the event.
    ASSERT_TRUE(outpost::test::PumpUntil([&] { return out.RunningOperations() == 1; }));
    out.Record(Event("h", 1));
    Cycle();
    ASSERT_EQ(collector.RequestCount(), 2u);
    // These are "g" with the events recorded during the slow send and "h" with one. A third entry
    // would be the dropped-events metric, so the queue held them all.
    EXPECT_EQ(Metrics(Body(1)).size(), 2u);
}

TEST_F(MetricsOutputTest, StopCancelsTheSendInFlightAndJoinsEverything) {
    collector.Script(CollectorAnswer::Slow(5000ms));
    config.Update([](OpenTelemetryMetricsConfig& c) { c.DispatchInterval = 0.1f; });
    auto& out = MakeRunning();
    out.RegisterGaugeMetricCreation(Metric("g", "s"));
    out.Record(Event("g", 1));
    ASSERT_TRUE(outpost::test::PumpUntil([this] { return clock->PendingTimers() > 0; }));
    clock->Advance(200ms);  // 0.1f is a little over 100 ms
    ASSERT_TRUE(collector.WaitForRequests(1));
    out.RegisterCounterMetricCreation(Metric("c", "1"));  // waits behind the send
    // The collector's delay is real time, so the manual clock cannot measure this. Returning
    // within 3 s against an answer due after 5 s shows that Stop cancels the request instead of
    // waiting for it.
    const auto started = std::chrono::steady_clock::now();
    out.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    // The loop, its open send and the registration queued behind it have all ended by the time
    // Stop returns.
    EXPECT_EQ(out.RunningOperations(), 0u);
    // A send canceled by Stop is not a failure and must not be logged as one.
    EXPECT_TRUE(logger->Messages(LogLevel::Error).empty());
    output.reset();
}

}  // namespace
