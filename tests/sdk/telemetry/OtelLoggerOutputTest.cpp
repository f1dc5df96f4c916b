/*
 * Follows log entries from the exporter's input to the collector. The first group calls the static
 * payload builder directly and checks filtering, severity, text limits and attributes without a
 * network. The second group pushes batches through a running output, where each batch becomes its
 * own asynchronous post, and checks the counter of exported records, the handling of failures and
 * the stop. Because posts run in the background, these tests wait until none is in flight before
 * they count requests. Configuration is read while running, so a test can change it between two
 * batches.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "sdk/foundation/Http/BasicHttpAuthentication.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/foundation/Network/StaticNetworkInformation.h"
#include "sdk/telemetry/Logs/LogsData.h"
#include "sdk/telemetry/Logs/OtelLoggerOutput.h"
#include "sdk/telemetry/Logs/OtelResourceLabels.h"
#include "support/platform/MainThreadPump.h"
#include "support/sdk/ConfigBox.h"
#include "support/sdk/OtelCollector.h"
#include "support/sdk/RecordingLogger.h"

using namespace Nuvio::Sdk::OpenTelemetry;
using namespace Nuvio::Sdk::Testing;
using namespace std::chrono_literals;
using Nuvio::Sdk::Foundation::StaticNetworkInformation;
using Nuvio::Sdk::Logging::LogLevel;
using Nuvio::Sdk::Logging::LogMessage;
using outpost::test::CollectorAnswer;
using outpost::test::OtelCollector;
using Json = nlohmann::json;

namespace {

const std::chrono::system_clock::time_point c_T0{std::chrono::seconds(1700000000)};

// The fixed timestamp keeps the payload text predictable. Each entry gets one category; a test
// that wants none has to clear the list.
LogMessage Entry(LogLevel level, std::string message, std::string category = "Nuvio.Sdk.Ads") {
    LogMessage entry;
    entry.Level = level;
    entry.Message = std::move(message);
    entry.SourceCategories = {std::move(category)};
    entry.Timestamp = c_T0;
    return entry;
}

// The exception is stored as a pointer to a real thrown type, because the payload shows the type
// name as well as the text.
LogMessage WithException(LogMessage entry, const std::string& what) {
    entry.Exception = std::make_exception_ptr(std::runtime_error(what));
    return entry;
}

// The builder returns nothing when no entry passes the filters. That becomes a null Json here, so
// a test can tell it from a payload with an empty record list.
Json PayloadOf(const std::vector<LogMessage>& entries, const OtelLoggerConfig& config) {
    auto payload = OtelLoggerOutput::BuildPayload(entries, config);
    return payload ? Json::parse(payload->ToJson()) : Json();
}

// The level is lowered to Trace so that the filter does not hide the entry under test. The config
// is a copy, and the caller's stays unchanged.
Json RecordOf(const LogMessage& entry, OtelLoggerConfig config = {}) {
    config.MinimumLogLevel = LogLevel::Trace;
    Json payload = PayloadOf({entry}, config);
    // A null payload is returned as it is, since indexing a null Json value would quietly create
    // members in it.
    return payload.is_null() ? payload : payload["resourceLogs"][0]["scopeLogs"][0]["logRecords"][0];
}

TEST(OtelLoggerPayload, ARecordCarriesTimeSeverityBodyCategoryAndStack) {
    OtelLoggerConfig config;
    config.AppName = "outpost";
    LogMessage entry = Entry(LogLevel::Error, "Load failed");
    entry.StackTrace = "at Foo()\nat Bar()";
    // The last piece has a delimiter of its own because the stack text contains a closing bracket
    // followed by a quote, which would end a plain raw string. Its \n is the two-character JSON
    // escape, not a line break. The category attribute comes before the stack.
    EXPECT_EQ(OtelLoggerOutput::BuildPayload({entry}, config)->ToJson(),
              R"({"resourceLogs":[{"resource":{"attributes":[{"key":"app","value":{"stringValue":"outpost"}}]},)"
              R"("scopeLogs":[{"scope":{},"logRecords":[{"timeUnixNano":1700000000000000000,"severityNumber":17,)"
              R"("body":{"stringValue":"Load failed"},"attributes":[)"
              R"({"key":"log.category","value":{"stringValue":"Nuvio.Sdk.Ads"}},)"
              R"x({"key":"log.stack","value":{"stringValue":"at Foo()\nat Bar()"}}]}]}]}]})x");
}

TEST(OtelLoggerPayload, SeverityFollowsTheLevelAndAnErrorWithOnlyAnException) {
    struct Case {
        LogMessage entry;
        int severity;
        Json body;
    };
    // The level sets the severity, with one exception: an Error without a message but with an
    // exception gets 21 instead of 17. A level outside the known ones gives 0. The exception is
    // added to the message after a line break, which stays even when the message is empty. With
    // neither message nor exception the body is an empty object.
    const std::vector<Case> cases = {
        {Entry(LogLevel::Trace, "t"), 1, {{"stringValue", "t"}}},
        {Entry(LogLevel::Info, "i"), 9, {{"stringValue", "i"}}},
        {Entry(LogLevel::Warning, "w"), 13, {{"stringValue", "w"}}},
        {Entry(LogLevel::Error, "e"), 17, {{"stringValue", "e"}}},
        {Entry(static_cast<LogLevel>(2500), "odd"), 0, {{"stringValue", "odd"}}},
        {WithException(Entry(LogLevel::Error, ""), "boom"), 21, {{"stringValue", "\nstd.runtime_error: boom"}}},
        {WithException(Entry(LogLevel::Error, "failed"), "boom"), 17, {{"stringValue", "failed\nstd.runtime_error: boom"}}},
        {WithException(Entry(LogLevel::Warning, ""), "boom"), 13, {{"stringValue", "\nstd.runtime_error: boom"}}},
        {Entry(LogLevel::Error, ""), 17, Json::object()},
    };
    for (const auto& c : cases) {
        const Json record = RecordOf(c.entry);
        EXPECT_EQ(record["severityNumber"], c.severity) << c.entry.Message;
        EXPECT_EQ(record["body"], c.body) << c.entry.Message;
    }
}

TEST(OtelLoggerPayload, TextsAreCutToTheirLimitsWithoutSplittingACharacter) {
    // Lengths are counted as in UTF-16 and not in bytes: each accented letter is two bytes but one
    // unit, the emoji four bytes but two units.
    LogMessage entry = Entry(LogLevel::Error, "\xC3\xA9\xC3\xA9\xC3\xA9\xF0\x9F\x98\x80!");  // 3 + 2 + 1 units
    entry.StackTrace = "0123456789";
    struct Case {
        int message;
        int stack;
        Json body;
        std::optional<std::string> stackText;
    };
    // With a limit of 4, the three letters leave one unit, too little for the emoji, so the text
    // ends after 3. With 5 the emoji fits and just the exclamation mark is cut. Negative limits
    // act like 0.
    const std::vector<Case> cases = {
        {200, 200, {{"stringValue", "\xC3\xA9\xC3\xA9\xC3\xA9\xF0\x9F\x98\x80!"}}, "0123456789"},
        {4, 3, {{"stringValue", "\xC3\xA9\xC3\xA9\xC3\xA9"}}, "012"},  // the emoji is kept whole or not at all
        {5, 10, {{"stringValue", "\xC3\xA9\xC3\xA9\xC3\xA9\xF0\x9F\x98\x80"}}, "0123456789"},
        {0, 0, {{"stringValue", ""}}, std::nullopt},  // an empty body text, and no stack at all
        {-1, -5, {{"stringValue", ""}}, std::nullopt},
    };
    for (const auto& c : cases) {
        OtelLoggerConfig config;
        config.MaxMessageLength = c.message;
        config.MaxStackTraceLength = c.stack;
        const Json record = RecordOf(entry, config);
        EXPECT_EQ(record["body"], c.body) << c.message;
        // An optional keeps a missing stack attribute apart from one with an empty text.
        std::optional<std::string> stack;
        for (const auto& attribute : record["attributes"])
            if (attribute["key"] == "log.stack") stack = attribute["value"]["stringValue"];
        EXPECT_EQ(stack, c.stackText) << c.stack;
    }
}

TEST(OtelLoggerPayload, FiltersByLevelAndTheExportersOwnCategory) {
    OtelLoggerConfig config;  // errors only
    LogMessage uncategorised = Entry(LogLevel::Error, "no category");
    uncategorised.SourceCategories.clear();
    // The exporter reports its own failed posts as errors. If those entries were exported too,
    // each failure could cause another post and another failure.
    const Json payload = PayloadOf({Entry(LogLevel::Warning, "warn"), Entry(LogLevel::Error, "own", OtelLoggerOutput::OwnCategory),
                                    Entry(LogLevel::Error, "kept"), uncategorised},
                                   config);
    const Json records = payload["resourceLogs"][0]["scopeLogs"][0]["logRecords"];
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["body"]["stringValue"], "kept");
    EXPECT_EQ(records[1]["body"]["stringValue"], "no category");
    // Without a category the attribute is left out, but the list itself is still written, as an
    // empty array.
    EXPECT_EQ(records[1]["attributes"], Json::array());
    // When nothing passes, no payload is built at all, so there is nothing to post.
    EXPECT_TRUE(PayloadOf({Entry(LogLevel::Info, "below")}, config).is_null());

    config.MinimumLogLevel = LogLevel::Trace;
    EXPECT_EQ(PayloadOf({Entry(LogLevel::Trace, "t"), Entry(LogLevel::Info, "i")}, config)["resourceLogs"][0]["scopeLogs"][0]["logRecords"].size(), 2u);
}

TEST(OtelLoggerPayload, ResourceAttributesStartWithAppThenTheRegistry) {
    // The registry is static and shared by the whole process, so it is cleared as soon as the
    // payload exists; otherwise the label would show up in other tests.
    OtelResourceLabels::AddOrUpdate(Nuvio::Sdk::Metrics::MetricLabel::Make("device", "phone"));
    const Json payload = PayloadOf({Entry(LogLevel::Error, "e")}, OtelLoggerConfig{});
    OtelResourceLabels::Clear();
    // The app attribute is there even though the config was left at its defaults.
    EXPECT_EQ(payload["resourceLogs"][0]["resource"]["attributes"],
              Json::parse(R"([{"key":"app","value":{"stringValue":""}},{"key":"device","value":{"stringValue":"phone"}}])"));
    // The filter compares category names, so the constant has to match what the logger factory
    // derives from the type. Renaming the class or its namespace without the constant would let
    // the exporter's own entries through.
    EXPECT_EQ(Nuvio::Sdk::Logging::LoggerFactory::TypeCategory<OtelLoggerOutput>(), OtelLoggerOutput::OwnCategory);
}

// Export is switched on here because the default configuration sends nothing. The output comes
// last among the members, so it is destroyed before the things it uses.
class LoggerOutputTest : public ::testing::Test {
protected:
    LoggerOutputTest() {
        config.Update([this](OtelLoggerConfig& c) {
            c.RecordLogs = true;
            c.Endpoint = collector.Url("/v1/logs");
            c.AppName = "outpost";
        });
    }
    ~LoggerOutputTest() override {
        if (output) output->Stop();
    }
    // A policy brought by the test is kept; otherwise loopback is allowed, so that the collector
    // can be reached. An output from an earlier call is replaced.
    OtelLoggerOutput& Make(OtelLoggerOutput::Options options = {}) {
        if (!options.EndpointPolicy) {
            auto policy = std::make_shared<TelemetryEndpointPolicy>();
            policy->AllowLoopback = true;
            options.EndpointPolicy = policy;
        }
        output = std::make_unique<OtelLoggerOutput>(config.Reader(), logger, network, std::move(options));
        output->Initialize();
        return *output;
    }
    // Pumps the main thread while it waits, until no post is in flight. It returns at once if a
    // batch was dropped before a post began.
    void Drain() { ASSERT_TRUE(outpost::test::PumpUntil([this] { return output->PostsInFlight() == 0; })); }
    static std::vector<LogMessage> Errors(int count) {
        std::vector<LogMessage> batch;
        for (int i = 0; i < count; ++i) batch.push_back(Entry(LogLevel::Error, "e" + std::to_string(i)));
        return batch;
    }
    // Adds up the records of all requests, since each batch arrives as a request of its own.
    size_t RecordsReceived() const {
        size_t n = 0;
        for (const auto& request : collector.Requests())
            n += Json::parse(request.body)["resourceLogs"][0]["scopeLogs"][0]["logRecords"].size();
        return n;
    }

    outpost::test::MainThreadScope mainThread;
    OtelCollector collector;
    ConfigBox<OtelLoggerConfig> config;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<StaticNetworkInformation> network = std::make_shared<StaticNetworkInformation>(true);
    std::unique_ptr<OtelLoggerOutput> output;
};

TEST_F(LoggerOutputTest, TheDefaultsSendNothing) {
    // Undoes what the fixture's constructor has set.
    config.Update([](OtelLoggerConfig& c) { c = OtelLoggerConfig{}; });
    auto& out = Make();
    out.Push(Errors(3));
    EXPECT_EQ(out.SentLogsCount(), 0);
    EXPECT_EQ(out.PostsInFlight(), 0u);
    EXPECT_EQ(collector.RequestCount(), 0u);
}

TEST_F(LoggerOutputTest, ABatchPostsItsRecordsWithTheCredentials) {
    config.Update([](OtelLoggerConfig& c) {
        c.Credentials = std::make_shared<Nuvio::Sdk::Foundation::BasicHttpAuthentication>("user", "pass");
    });
    auto& out = Make();
    out.Push({Entry(LogLevel::Info, "skipped"), Entry(LogLevel::Error, "first"), Entry(LogLevel::Error, "second")});
    // The request is visible at the collector before the exporter has dealt with the answer, so
    // the test waits for the arrival first and for the end of the post second.
    ASSERT_TRUE(collector.WaitForRequests(1));
    Drain();
    const auto request = collector.LastRequest();
    EXPECT_EQ(request.path, "/v1/logs");
    EXPECT_EQ(request.Authorization(), "Basic dXNlcjpwYXNz");
    EXPECT_EQ(request.ContentType().rfind("application/json", 0), 0u);
    const Json records = Json::parse(request.body)["resourceLogs"][0]["scopeLogs"][0]["logRecords"];
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["body"]["stringValue"], "first");
    EXPECT_EQ(records[1]["severityNumber"], 17);
    // Entries filtered out by level do not use up the limit: three were pushed and two are
    // counted.
    EXPECT_EQ(out.SentLogsCount(), 2);
}

TEST_F(LoggerOutputTest, ARunExportsAtMostMaxLogsCountRecordsAndARefusedBatchStaysCounted) {
    auto& out = Make();
    out.Push(Errors(9));
    out.Push(Errors(3));  // 12 > 10: dropped whole
    out.Push(Errors(1));  // 13: dropped as well
    Drain();
    EXPECT_EQ(collector.RequestCount(), 1u);
    EXPECT_EQ(RecordsReceived(), 9u);
    // The count is 9 + 3 + 1, although just 9 records were sent. The refused batch of 3 had
    // already raised it to 12, which is why the single record was refused too, though 9 + 1 would
    // have fitted.
    EXPECT_EQ(out.SentLogsCount(), 13);

    // Raising the limit lets further batches through; lowering it stops them again.
    config.Update([](OtelLoggerConfig& c) { c.MaxLogsCount = 15; });
    // 13 + 2 makes 15, which equals the new limit and is still allowed.
    out.Push(Errors(2));
    Drain();
    EXPECT_EQ(collector.RequestCount(), 2u);
    config.Update([](OtelLoggerConfig& c) { c.MaxLogsCount = 0; });
    out.Push(Errors(1));
    Drain();
    EXPECT_EQ(collector.RequestCount(), 2u);
}

TEST_F(LoggerOutputTest, BatchesDroppedBeforeExportAreNotCounted) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // Each case stops a batch at a different check ahead of the counter. If such batches were
    // counted, time spent offline or switched off would use up the limit of the run.
    const std::vector<Case> cases = {
        {"not initialised", [this] { output = std::make_unique<OtelLoggerOutput>(config.Reader(), logger, network, OtelLoggerOutput::Options{}); }},
        {"export off", [this] { config.Update([](OtelLoggerConfig& c) { c.RecordLogs = false; }); }},
        {"no network", [this] { network->SetReachable(false); }},
        {"all below the level", [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so what an earlier one switched off is restored first.
        config.Update([this](OtelLoggerConfig& cfg) {
            cfg.RecordLogs = true;
            cfg.Endpoint = collector.Url("/v1/logs");
        });
        network->SetReachable(true);
        Make();
        // Has to follow Make: the first case replaces the initialised output with one on which
        // Initialize was never called.
        c.arrange();
        output->Push(std::string(c.name) == "all below the level" ? std::vector<LogMessage>{Entry(LogLevel::Warning, "w")}
                                                                  : Errors(2));
        EXPECT_EQ(output->SentLogsCount(), 0);
        EXPECT_EQ(output->PostsInFlight(), 0u);
    }
    EXPECT_EQ(collector.RequestCount(), 0u);
}

TEST_F(LoggerOutputTest, FailedPostsAreLoggedByCauseThroughTheExportersOwnLogger) {
    struct Case {
        CollectorAnswer answer;
        std::vector<std::string> errors;
    };
    // A bad status is logged as an error, while a reset or a time-out is not, as both are common
    // on a mobile network.
    const std::vector<Case> cases = {
        {CollectorAnswer::Status(500), {"HTTP request exception when sinking logs."}},
        {CollectorAnswer::Reset(), {}},
        {CollectorAnswer::Slow(2000ms), {}},
    };
    OtelLoggerOutput::Options options;
    // Well below the 2000 ms of the slow answer, so that post ends by time-out.
    options.SinkTimeout = 300ms;
    for (const auto& c : cases) {
        logger->Clear();
        collector.Script(c.answer);
        Make(options).Push(Errors(1));
        Drain();
        EXPECT_EQ(logger->Messages(LogLevel::Error), c.errors);
    }
    logger->Clear();
    // With no endpoint the post fails for a reason other than HTTP or the network, which has its
    // own message.
    config.Update([](OtelLoggerConfig& c) { c.Endpoint = ""; });
    Make(options).Push(Errors(1));
    Drain();
    EXPECT_EQ(logger->Messages(LogLevel::Error), (std::vector<std::string>{"Exception sinking logs."}));
}

TEST_F(LoggerOutputTest, ASlowCollectorDoesNotHoldUpPushAndStopCancelsThePosts) {
    collector.Script(CollectorAnswer::Slow(5000ms));
    auto& out = Make();
    out.Push(Errors(1));
    out.Push(Errors(1));
    // Both requests arrive although neither has been answered, so posts run side by side and a
    // batch does not wait for the one before it.
    ASSERT_TRUE(collector.WaitForRequests(2));
    EXPECT_EQ(out.PostsInFlight(), 2u);
    // Measured in real time, as the collector's 5 s are real. Less than 3 s means the posts were
    // canceled and not waited for.
    const auto started = std::chrono::steady_clock::now();
    out.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_EQ(out.PostsInFlight(), 0u);
    EXPECT_TRUE(logger->Messages(LogLevel::Error).empty());
    // After Stop a batch is dropped without starting a post, so a late log entry cannot revive the
    // exporter.
    out.Push(Errors(1));
    EXPECT_EQ(out.PostsInFlight(), 0u);
}

TEST_F(LoggerOutputTest, ARefusedEndpointDropsTheBatchUncountedWithOneWarning) {
    // The address uses https, so the scheme is accepted and it is the host list that refuses it.
    config.Update([](OtelLoggerConfig& c) { c.Endpoint = "https://collector.elsewhere.example/v1/logs"; });
    auto policy = std::make_shared<TelemetryEndpointPolicy>();
    policy->AllowedHosts = {"collector.example.com"};
    OtelLoggerOutput::Options options;
    options.EndpointPolicy = policy;
    auto& out = Make(options);
    out.Push(Errors(1));
    out.Push(Errors(1));
    // The check comes before the counter, so refused batches leave the run's limit untouched. The
    // second batch is dropped without a second warning.
    EXPECT_EQ(out.SentLogsCount(), 0);
    EXPECT_EQ(logger->Messages(LogLevel::Warning),
              (std::vector<std::string>{"Log export to collector.elsewhere.example refused: the host is not in the allowed list."}));
}

}  // namespace
