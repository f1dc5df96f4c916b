/*
 * Exercises the trace exporter: spans are queued, a cycle posts the whole queue as one JSON
 * payload, and the outcome decides whether they are gone or go back into the queue. Network
 * failures also raise a counter that lengthens the wait before the next cycle. Most tests call the
 * cycle directly; the last two start the dispatcher, which waits on a manual clock that the test
 * moves once a timer is pending. A local collector plays the server, with resets, slow answers and
 * error statuses on demand.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/tasks/CancellationTokenSource.h"
#include "platform/tasks/ManualClock.h"
#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/telemetry/Traces/OpenTelemetryTracesOutput.h"
#include "support/platform/MainThreadPump.h"
#include "support/sdk/AwaitTask.h"
#include "support/sdk/ConfigBox.h"
#include "support/sdk/OtelCollector.h"
#include "support/sdk/RecordingLogger.h"

using namespace Nuvio::Sdk::OpenTelemetry;
using namespace Nuvio::Sdk::OpenTelemetry::Traces;
using namespace Nuvio::Sdk::Testing;
using namespace std::chrono_literals;
using Nuvio::Sdk::Logging::LogLevel;
using Nuvio::Sdk::Metrics::MetricLabel;
using outpost::test::CollectorAnswer;
using outpost::test::OtelCollector;
using Json = nlohmann::json;

namespace {

TEST(TracesPayload, IsWrittenInSnakeCase) {
    TracesData data;
    auto& resource = data.InitResourceSpans({MetricLabel::Make("app", "outpost")});
    EXPECT_EQ(&data.InitResourceSpans({}), &resource);  // the first entry is made once
    resource.ScopeSpans.push_back(ScopeSpans{{SpanData{}, SpanData{}}});
    resource.ScopeSpans.push_back(ScopeSpans{{SpanData{}}});
    // The count runs over all scopes, here 2 + 1.
    EXPECT_EQ(data.GetSpanCount(), 3u);
    EXPECT_EQ(data.ToJson(), R"({"resource_spans":[{"resource":{"attributes":[{"key":"app","value":{"stringValue":"outpost"}}]},)"
                             R"("scope_spans":[{"spans":[{},{}]},{"spans":[{}]}]}]})");
}

// There is no initialising step as for metrics: the output takes spans once built, and nothing is
// sent until a cycle or the dispatcher runs.
class TracesOutputTest : public ::testing::Test {
protected:
    TracesOutputTest() {
        config.Update([this](OpenTelemetryTracesConfig& c) { c.Endpoint = collector.Url("/v1/traces"); });
    }
    ~TracesOutputTest() override {
        if (output) output->Stop();
    }
    // Each call builds a fresh output with an empty queue and a failure count of zero, which lets
    // the table tests start every case anew.
    OpenTelemetryTracesOutput& Make() {
        OpenTelemetryTracesOutput::Options options;
        // Short enough that the slow answers in these tests end as time-outs.
        options.DefaultTimeout = 300ms;
        // A fixed seed makes the random part of the back-off the same on each run.
        options.JitterSeed = 7;
        options.Clock = clock;
        options.ResourceAttributes = Nuvio::Sdk::Metrics::MetricLabels{MetricLabel::Make("app", "outpost")};
        auto policy = std::make_shared<TelemetryEndpointPolicy>();
        policy->AllowLoopback = true;
        options.EndpointPolicy = policy;
        output = std::make_unique<OpenTelemetryTracesOutput>(config.Reader(), logger, std::move(options));
        return *output;
    }
    // Goes through the output pointer, so Make has to come first.
    void Enqueue(int count) {
        for (int i = 0; i < count; ++i) output->Enqueue(SpanData{});
    }
    void Cycle() { Await(output->SinkSpans(), 10000ms); }

    outpost::test::MainThreadScope mainThread;
    OtelCollector collector;
    ConfigBox<OpenTelemetryTracesConfig> config;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::unique_ptr<OpenTelemetryTracesOutput> output;
};

TEST_F(TracesOutputTest, ACyclePostsEveryQueuedSpanAndAnEmptyQueueDoesNothing) {
    auto& out = Make();
    Cycle();
    EXPECT_EQ(collector.RequestCount(), 0u);
    // An empty queue leaves no trace line either, so an idle application does not fill its log.
    EXPECT_TRUE(logger->Entries().empty());

    Enqueue(3);
    Cycle();
    ASSERT_EQ(collector.RequestCount(), 1u);
    EXPECT_EQ(collector.LastRequest().path, "/v1/traces");
    EXPECT_EQ(Json::parse(collector.LastRequest().body),
              Json::parse(R"({"resource_spans":[{"resource":{"attributes":[{"key":"app","value":{"stringValue":"outpost"}}]},"scope_spans":[{"spans":[{},{},{}]}]}]})"));
    EXPECT_EQ(logger->Messages(LogLevel::Trace), (std::vector<std::string>{"Sinking 3 spans"}));
    EXPECT_EQ(out.PendingSpanCount(), 0u);
}

TEST_F(TracesOutputTest, TheWaitGrowsWithNetworkFailuresWithinItsCeiling) {
    struct Case {
        int32_t interval;
        int32_t maxBackoff;
        int failures;
        double low;
        double high;
    };
    // The wait is the interval doubled per failure, held at the ceiling and then varied by up to
    // 20 percent. With 5 s and two failures that is 20, so 16 to 24; with four it is 80, held at
    // 60, so 48 to 72. The variation comes after the ceiling and may exceed it. Without failures
    // the interval is used exactly. An interval of zero or less counts as 1 s, so -4 with one
    // failure gives 2, varied from 1.6 to 2.4.
    const std::vector<Case> cases = {
        {5, 60, 0, 5, 5},   {5, 60, 1, 8, 12},   {5, 60, 2, 16, 24}, {5, 60, 3, 32, 48},
        {5, 60, 4, 48, 72}, {5, 60, 40, 48, 72},  // far past 2^31: still the ceiling
        {0, 60, 0, 1, 1},   {-4, 60, 1, 1.6, 2.4},
        {10, 3, 2, 8, 12},  // a ceiling below the base interval caps at the base interval
    };
    // Scripted once for the whole test: the same answer serves each further request.
    collector.Script(CollectorAnswer::Reset());
    for (const auto& c : cases) {
        config.Update([&](OpenTelemetryTracesConfig& cfg) {
            cfg.DispatchIntervalSeconds = c.interval;
            cfg.MaxBackoffSeconds = c.maxBackoff;
        });
        auto& out = Make();
        // Failures can only be raised from outside by failing cycles, and a cycle needs a span, as
        // an empty queue sends nothing.
        for (int i = 0; i < c.failures; ++i) {
            Enqueue(1);
            Cycle();
        }
        ASSERT_EQ(out.ConsecutiveFailures(), c.failures);
        // The variation is random, so a single draw would say little about the bounds.
        for (int draw = 0; draw < 20; ++draw) {
            const double delay = out.NextDelaySeconds();
            EXPECT_GE(delay, c.low) << c.interval << "/" << c.maxBackoff << "/" << c.failures;
            if (c.low == c.high) {
                EXPECT_EQ(delay, c.low);
            } else {
                EXPECT_LT(delay, c.high) << c.interval << "/" << c.maxBackoff << "/" << c.failures;
            }
        }
    }
    EXPECT_TRUE(logger->Messages(LogLevel::Error).empty());
}

TEST_F(TracesOutputTest, UnreachedCollectorsGetTheSpansBackUpToTheCap) {
    struct Case {
        const char* name;
        CollectorAnswer answer;
        int32_t cap;
        int spans;
        size_t kept;
        std::vector<std::string> capLines;
    };
    // Spans that could not be delivered go back up to the cap: 5 spans with a cap of 2 keep 2 and
    // drop 3. A cap of zero or less counts as 1. The trace line is written just when spans are
    // dropped, which is why the first case expects none.
    const std::vector<Case> cases = {
        {"reset, room for all", CollectorAnswer::Reset(), 2048, 3, 3, {}},
        {"time-out over the cap", CollectorAnswer::Slow(2000ms), 2, 5, 2, {"Trace queue at cap (2); dropped 3 spans"}},
        {"no cap keeps one", CollectorAnswer::Reset(), 0, 3, 1, {"Trace queue at cap (1); dropped 2 spans"}},
        {"negative cap keeps one", CollectorAnswer::Reset(), -10, 2, 1, {"Trace queue at cap (1); dropped 1 spans"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logger->Clear();
        collector.Script(c.answer);
        config.Update([&](OpenTelemetryTracesConfig& cfg) { cfg.MaxSpanQueueSize = c.cap; });
        auto& out = Make();
        Enqueue(c.spans);
        Cycle();
        EXPECT_EQ(out.PendingSpanCount(), c.kept);
        EXPECT_EQ(out.ConsecutiveFailures(), 1);
        // The trace level also carries the "Sinking" line of each cycle, so the lines about the
        // cap are picked out first.
        std::vector<std::string> capLines;
        for (const auto& line : logger->Messages(LogLevel::Trace))
            if (line.rfind("Trace queue", 0) == 0) capLines.push_back(line);
        EXPECT_EQ(capLines, c.capLines);
        EXPECT_TRUE(logger->Messages(LogLevel::Error).empty());
    }
}

TEST_F(TracesOutputTest, OtherFailuresAreLoggedLoseTheSpansAndResetTheBackOff) {
    // The answers are used in this order: a reset that returns the spans, then a status 500 that
    // loses them.
    collector.Script({CollectorAnswer::Reset(), CollectorAnswer::Status(500), CollectorAnswer::Ok()});
    auto& out = Make();
    Enqueue(2);
    Cycle();
    EXPECT_EQ(out.ConsecutiveFailures(), 1);
    EXPECT_EQ(out.PendingSpanCount(), 2u);
    Cycle();
    // A status 500 proves that the collector can be reached, so the back-off, which is meant for
    // network failures, starts again from zero.
    EXPECT_EQ(out.ConsecutiveFailures(), 0);
    EXPECT_EQ(out.PendingSpanCount(), 0u);
    const auto errors = logger->Entries();
    ASSERT_EQ(std::count_if(errors.begin(), errors.end(), [](const auto& e) { return e.level == LogLevel::Error; }), 1);
    for (const auto& e : errors) {
        if (e.level != LogLevel::Error) continue;
        // The cause is in the exception part of the entry; the message itself stays empty.
        EXPECT_EQ(e.message, "");
        EXPECT_NE(e.exception, "");
    }
}

// The policy allows loopback but still demands https elsewhere, so nothing is sent.
TEST_F(TracesOutputTest, ARefusedEndpointKeepsTheSpansQueuedWithOneWarning) {
    config.Update([](OpenTelemetryTracesConfig& c) { c.Endpoint = "http://collector.example.com/v1/traces"; });
    auto& out = Make();
    Enqueue(2);
    Cycle();
    Cycle();
    EXPECT_EQ(collector.RequestCount(), 0u);
    EXPECT_EQ(out.PendingSpanCount(), 2u);
    // A refusal is a matter of configuration and not of the network, so it does not lengthen the
    // wait.
    EXPECT_EQ(out.ConsecutiveFailures(), 0);
    EXPECT_EQ(logger->Messages(LogLevel::Warning),
              (std::vector<std::string>{"Trace export to collector.example.com refused: only https is allowed."}));
}

TEST_F(TracesOutputTest, TheDispatcherWaitsFirstAndEndsQuietlyWhenCanceled) {
    config.Update([](OpenTelemetryTracesConfig& c) { c.DispatchIntervalSeconds = 2; });
    auto& out = Make();
    Enqueue(1);
    platform::CancellationTokenSource cancel;
    auto dispatcher = out.RunDispatcherThread(cancel.Token());
    // The dispatcher must be waiting on its timer before the clock moves, or the 2 s would pass
    // unnoticed.
    ASSERT_TRUE(outpost::test::PumpUntil([this] { return clock->PendingTimers() > 0; }));
    // The span was queued before the start, yet nothing has gone out: the first wait comes before
    // the first send.
    EXPECT_EQ(collector.RequestCount(), 0u);
    clock->Advance(2s);
    ASSERT_TRUE(collector.WaitForRequests(1));
    cancel.Cancel();
    Await(dispatcher);
    EXPECT_TRUE(logger->Messages(LogLevel::Error).empty());
}

TEST_F(TracesOutputTest, StopCancelsTheSendInFlightAndJoinsTheDispatcher) {
    collector.Script(CollectorAnswer::Slow(5000ms));
    config.Update([](OpenTelemetryTracesConfig& c) { c.DispatchIntervalSeconds = 1; });
    auto& out = Make();
    Enqueue(1);
    // The token is empty, so Stop alone can end this dispatcher.
    auto dispatcher = out.RunDispatcherThread({});
    ASSERT_TRUE(outpost::test::PumpUntil([this] { return clock->PendingTimers() > 0; }));
    clock->Advance(1s);
    ASSERT_TRUE(collector.WaitForRequests(1));
    out.Stop();
    // Stop returns after the dispatcher has finished, so its task can be checked without waiting.
    EXPECT_TRUE(dispatcher.IsCompleted());
    EXPECT_TRUE(logger->Messages(LogLevel::Error).empty());
    EXPECT_EQ(out.PendingSpanCount(), 0u);  // the spans of a canceled send are gone
}

}  // namespace
