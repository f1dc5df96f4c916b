/*
 * Sends requests from the builder to a loopback server and checks retries, timeouts, cancellation,
 * decoding, headers, metrics and name resolution. The traffic is real, but retry waits and
 * timeouts run on a manual clock. Tests therefore pump until a log line, request count or timer
 * count shows that the request has reached a known point, and only then advance the clock. Seams
 * puts the clock, logger and metrics into a builder before Build, which freezes it; Failure turns
 * a failed task into an exception to inspect.
 */
#include <gtest/gtest.h>


#include <nlohmann/json.hpp>

#include "platform/net/HttpError.h"
#include "platform/tasks/CancellationTokenSource.h"
#include "platform/tasks/ManualClock.h"
#include "sdk/foundation/Exceptions/InvalidOperationException.h"
#include "sdk/foundation/Http/BasicHttpAuthentication.h"
#include "sdk/foundation/Http/HttpRequestBuilder.h"
#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/foundation/Metrics/MetricsService.h"
#include "support/platform/LoopbackHttpServer.h"
#include "support/sdk/AwaitTask.h"
#include "support/sdk/RecordingLogger.h"
#include "support/sdk/RecordingMetricsOutput.h"

using namespace Nuvio::Sdk::Foundation;
using namespace Nuvio::Sdk::Testing;
using namespace std::chrono_literals;
using Nuvio::Sdk::InvalidOperationException;
using Nuvio::Sdk::Logging::LogLevel;
using Nuvio::Sdk::Metrics::MetricLabel;
using outpost::test::LoopbackHttpServer;
using outpost::test::PumpUntil;
using outpost::test::ScriptedResponse;
using Cause = HttpRequestFailureCause;

namespace HttpFixture {
struct Greeting {
    std::string text;
    int count = 0;
};
// The JSON library finds this pair by argument-dependent lookup, so both must stay in the
// namespace of Greeting. Absent keys take the defaults and unknown keys are ignored, but a value
// that is not an object throws.
inline void from_json(const nlohmann::json& j, Greeting& g) {
    g.text = j.value("text", std::string());
    g.count = j.value("count", 0);
}
inline void to_json(nlohmann::json& j, const Greeting& g) { j = nlohmann::json{{"text", g.text}, {"count", g.count}}; }
}  // namespace HttpFixture
using HttpFixture::Greeting;

namespace {

// The content type matters as much as the body: it decides whether a typed request will try to
// decode the answer.
ScriptedResponse Answer(int status, std::string body = "", std::string type = "text/plain") {
    ScriptedResponse r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(type);
    return r;
}

class HttpRequestBuilderTest : public ::testing::Test {
protected:
    // A template because plain, typed and raw requests use different builder types. It takes and
    // returns a reference to the caller's named builder, so the chain goes on changing that same
    // object.
    template <class Builder>
    Builder& Seams(Builder& builder) {
        return builder.UseClock(clock).UseLogger(logger).UseMetricRecorderFactory(metrics);
    }
    // Waits (pumping) for the failure of a request and gives it.
    template <class T>
    HttpRequestExecutionException Failure(const platform::Task<T>& task,
                                          std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        try {
            // Exceptions of other types pass through and fail the test with their own message; a
            // request that succeeds reaches the throw at the end.
            Await(task, limit);
        } catch (const HttpRequestExecutionException& e) {
            return e;
        }
        throw std::runtime_error("the request did not fail");
    }
    // Matches part of a message, so short texts such as ": 503" work, but one earlier match is
    // enough. Tests that wait for a later attempt compare the count instead.
    bool Logged(const std::string& text) const { return logger->Count(LogLevel::Trace, text) > 0; }

    outpost::test::MainThreadScope mainThread;
    LoopbackHttpServer server;
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<RecordingMetricsOutput> output = std::make_shared<RecordingMetricsOutput>();
    std::shared_ptr<Nuvio::Sdk::Metrics::MetricsService> metrics =
        std::make_shared<Nuvio::Sdk::Metrics::MetricsService>(Nuvio::Sdk::Metrics::MetricsService::Outputs{output},
                                                             logger);
};

}  // namespace

TEST_F(HttpRequestBuilderTest, RetriesServerErrorsAfterTheScheduledWaits) {
    // The answers are given in order, one per attempt. Two retries mean three attempts, so the
    // third answer is the last one that can be reached.
    server.Script("POST", "/config", {Answer(503), Answer(503), Answer(200, "ok")});
    auto builder = HttpRequestBuilder::Post(server.Url("/config"));
    auto task = Seams(builder).SetRetries(2).Build()->ExecuteAsync();

    // Both conditions are needed. The log line shows that the first answer was handled, and the
    // single timer shows that the wait has begun; advancing before the timer exists would not
    // count towards it.
    ASSERT_TRUE(PumpUntil([&] { return Logged("HTTP response from 127.0.0.1/config: 503") && clock->PendingTimers() == 1; }));
    // One millisecond short of the wait, so 3249 ms must not start the second attempt. Pumping
    // gives an early retry the chance to show itself.
    clock->Advance(3250ms - 1ms);
    engine::MainThreadQueue::Instance().Pump();
    EXPECT_FALSE(Logged("Attempt 2 of 3"));
    clock->Advance(1ms);
    // The first 503 is still in the log, so two are required to know that the second answer was
    // handled.
    ASSERT_TRUE(PumpUntil([&] { return server.RequestCount() == 2 && clock->PendingTimers() == 1 &&
                                       logger->Count(LogLevel::Trace, ": 503") == 2; }));
    clock->Advance(4500ms - 1ms);
    engine::MainThreadQueue::Instance().Pump();
    EXPECT_FALSE(Logged("Attempt 3 of 3"));
    clock->Advance(1ms);

    auto response = Await(task);
    EXPECT_EQ(response.StatusCode, 200);
    EXPECT_EQ(response.ContentString, "ok");
    EXPECT_EQ(server.RequestCount(), 3u);
    EXPECT_TRUE(Logged("HTTP request to 127.0.0.1/config. Attempt 1 of 3"));
    EXPECT_TRUE(Logged("HTTP request to 127.0.0.1/config. Attempt 3 of 3"));
    EXPECT_TRUE(Logged("HTTP response from 127.0.0.1/config: 200"));
    // Each wait is 1250 ms longer than the one before: 3250, 4500, 5750. The third is asked for
    // directly because this request has only two retries.
    EXPECT_EQ(HttpRequestCore::RetryWait(3), 5750ms);
}

TEST_F(HttpRequestBuilderTest, TheLastServerErrorFailsWithItsStatus) {
    // A single scripted answer is served again for each attempt, so the retry also gets 503.
    server.Script("POST", "/x", Answer(503));
    auto builder = HttpRequestBuilder::Post(server.Url("/x"));
    auto task = Seams(builder).SetRetries(1).Build()->ExecuteAsync();
    ASSERT_TRUE(PumpUntil([&] { return server.RequestCount() == 1 && clock->PendingTimers() == 1 && Logged(": 503"); }));
    clock->Advance(3250ms);
    auto e = Failure(task);
    EXPECT_STREQ(e.what(), "Response finished with status code other than 2xx. Status code: 503 (ServiceUnavailable)");
    EXPECT_EQ(e.Cause(), Cause::NonSuccessStatusCode);
    // One first try plus one retry; the failure carries the status and message of the last answer.
    EXPECT_EQ(e.AttemptsMade(), 2);
    EXPECT_EQ(e.StatusCode(), 503);
    // A failure caused by a status keeps the server's answer, unlike a timeout, where this is
    // null.
    ASSERT_NE(e.HttpResponseMessage(), nullptr);
}

TEST_F(HttpRequestBuilderTest, ClientErrorsAreNotRetried) {
    struct Case {
        int status;
        Cause cause;
        const char* message;
    } cases[] = {
        {404, Cause::NonSuccessStatusCode, "Response finished with status code other than 2xx. Status code: 404 (NotFound)"},
        {408, Cause::Timeout, "Response finished with status code other than 2xx. Status code: 408 (RequestTimeout)"},
    };
    for (const auto& c : cases) {
        std::string path = "/status" + std::to_string(c.status);
        server.Script("POST", path, Answer(c.status));
        auto builder = HttpRequestBuilder::Post(server.Url(path));
        // The manual clock is not advanced here, so a request that wrongly went into a retry wait
        // would not finish.
        auto e = Failure(Seams(builder).SetRetries(3).Build()->ExecuteAsync());
        EXPECT_STREQ(e.what(), c.message);
        EXPECT_EQ(e.Cause(), c.cause);
        EXPECT_EQ(e.AttemptsMade(), 1);
        EXPECT_EQ(server.RequestCount("POST", path), 1u);
    }
}

TEST_F(HttpRequestBuilderTest, AnAttemptThatTakesTooLongIsAbandonedAsATimeout) {
    auto slow = Answer(200, "late");
    // The server holds its answer back long enough for the client's own timeout to come first.
    slow.delay = 3s;
    server.Script("POST", "/slow", slow);
    auto builder = HttpRequestBuilder::Post(server.Url("/slow"));
    auto task = Seams(builder).SetSingleRequestTimeout(1s).Build()->ExecuteAsync();
    // The request has to be under way before the clock moves, so that the second is spent within
    // the attempt.
    ASSERT_TRUE(server.WaitForRequests(1));
    clock->Advance(1s);
    auto e = Failure(task);
    EXPECT_STREQ(e.what(), "Client side timeout.");
    EXPECT_EQ(e.Cause(), Cause::Timeout);
    EXPECT_EQ(e.AttemptsMade(), 1);
    EXPECT_EQ(e.HttpResponseMessage(), nullptr);
    auto times = output->EventsOf("sdk.http.response_time");
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0].Value(), 1.0);  // foreground time on the request's clock
    auto labels = RecordingMetricsOutput::LabelTexts(times[0]);
    // Only the two leading labels are compared. They name the cause and the exception type, in the
    // place where an answered request has its status code.
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 2),
              (std::vector<std::string>{"cause=Timeout", "exception=platform.TaskCanceledException"}));
    server.Stop();
}

TEST_F(HttpRequestBuilderTest, TotalTimeoutCoversTheRetryWaits) {
    server.Script("POST", "/x", Answer(500));
    auto builder = HttpRequestBuilder::Post(server.Url("/x"));
    auto task = Seams(builder).SetRetries(5).SetTotalTimeout(5s).Build()->ExecuteAsync();
    // The total timeout runs beside each retry wait, hence two timers where the earlier retry
    // tests had one.
    ASSERT_TRUE(PumpUntil([&] { return Logged(": 500") && clock->PendingTimers() == 2; }));  // total + wait
    clock->Advance(3250ms);
    ASSERT_TRUE(PumpUntil([&] { return logger->Count(LogLevel::Trace, ": 500") == 2 && clock->PendingTimers() == 2; }));
    // The clock stands at 3250 + 1750 = 5000 ms, while the second wait would end at 3250 + 4500 =
    // 7750 ms, so the total limit is what ends the request.
    clock->Advance(1750ms);  // five seconds in all, during the second wait
    auto e = Failure(task);
    EXPECT_STREQ(e.what(), "Client side timeout.");
    EXPECT_EQ(e.Cause(), Cause::Timeout);
    EXPECT_EQ(server.RequestCount(), 2u);  // the wait of 3.25 s passed, the second wait did not
}

TEST_F(HttpRequestBuilderTest, CallerCancellationIsReportedAsSuch) {
    auto slow = Answer(200);
    slow.delay = 3s;
    server.Script("POST", "/slow", slow);
    platform::CancellationTokenSource caller;
    auto builder = HttpRequestBuilder::Post(server.Url("/slow"));
    auto task = Seams(builder).SetRetries(3).Build()->ExecuteAsync(caller.Token());
    // Cancelling only after the server has the request tests an attempt in flight, not one that
    // never began.
    ASSERT_TRUE(server.WaitForRequests(1));
    caller.Cancel();
    auto e = Failure(task);
    EXPECT_STREQ(e.what(), "Request was cancelled by the caller.");
    EXPECT_EQ(e.Cause(), Cause::Cancellation);
    // Three retries were allowed, but a cancellation ends the request at once and keeps its own
    // cause, apart from Timeout.
    EXPECT_EQ(server.RequestCount(), 1u);
    server.Stop();
}

TEST_F(HttpRequestBuilderTest, ConnectionFailuresCarryTheWebErrorStatusName) {
    // Starting and stopping a separate server gives a port on which nothing listens, so the
    // connection is refused while the fixture's server is left alone.
    LoopbackHttpServer closed;
    std::string url = closed.Url("/x");
    closed.Stop();
    auto builder = HttpRequestBuilder::Post(url);
    auto e = Failure(Seams(builder).Build()->ExecuteAsync());
    EXPECT_EQ(e.Cause(), Cause::ConnectionError);
    // The message is just the name of the connection status; the host and the exception type are
    // found in the log.
    EXPECT_STREQ(e.what(), "ConnectFailure");
    EXPECT_TRUE(Logged("HTTP request to 127.0.0.1/x failed. platform.HttpError"));
    auto times = output->EventsOf("sdk.http.response_time");
    ASSERT_EQ(times.size(), 1u);
    auto labels = RecordingMetricsOutput::LabelTexts(times[0]);
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 2),
              (std::vector<std::string>{"cause=ConnectionError", "exception=platform.HttpError"}));
}

TEST_F(HttpRequestBuilderTest, JsonBodiesNeedAJsonContentType) {
    server.Script("POST", "/json", Answer(200, R"({"text":"hi","count":2,"extra":true})", "application/json"));
    // The body is valid JSON on purpose: the content type alone makes the typed request refuse it.
    server.Script("POST", "/plain", Answer(200, R"({"text":"hi"})", "text/plain"));
    // Here the type is right but the text is cut off, so the failure comes from parsing. Both
    // cases end with the same cause and differ in their message.
    server.Script("POST", "/broken", Answer(200, R"({"text":)", "application/json"));
    auto ok = HttpRequestBuilder::Post<Greeting>(Uri(server.Url("/json")));
    auto response = Await(Seams(ok).Build()->ExecuteAsync());
    EXPECT_EQ(response.StatusCode, 200);
    EXPECT_EQ(response.Response.text, "hi");
    EXPECT_EQ(response.Response.count, 2);

    auto plain = HttpRequestBuilder::Post<Greeting>(Uri(server.Url("/plain")));
    auto e = Failure(Seams(plain).Build()->ExecuteAsync());
    EXPECT_EQ(e.Cause(), Cause::UnsupportedResponsePayload);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the message may vary.
    EXPECT_EQ(std::string(e.what()).rfind("Could not find a suitable deserializer for content type 'text/plain", 0), 0u)
        << e.what();

    auto broken = HttpRequestBuilder::Post<Greeting>(Uri(server.Url("/broken")));
    e = Failure(Seams(broken).Build()->ExecuteAsync());
    EXPECT_EQ(e.Cause(), Cause::UnsupportedResponsePayload);
    EXPECT_EQ(std::string(e.what()).rfind("Payload deserialization error: ", 0), 0u) << e.what();

    // a text body type takes any content type
    auto text = HttpRequestBuilder::Post<std::string>(Uri(server.Url("/plain")));
    EXPECT_EQ(Await(Seams(text).Build()->ExecuteAsync()).Response, R"({"text":"hi"})");
}

TEST_F(HttpRequestBuilderTest, ABuiltBuilderRefusesChanges) {
    auto builder = HttpRequestBuilder::Post(server.Url("/x"));
    builder.Build();
    // ADD_FAILURE records the problem and goes on, so one setter that wrongly accepts a change
    // does not hide the others.
    auto expectRefused = [](const std::function<void()>& change) {
        try {
            change();
            ADD_FAILURE() << "no exception";
        } catch (const InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "The builder has already been built!");
        }
    };
    expectRefused([&] { builder.SetRetries(1); });
    expectRefused([&] { builder.AddHeader("A", "b"); });
    expectRefused([&] { builder.SetJsonRequestBody("{}"); });
    expectRefused([&] { builder.SetCompression(); });
    expectRefused([&] { builder.UseHttpClient("other"); });
    // A null authorization is ignored before Build, yet it is refused here, so the check for a
    // built builder comes first.
    expectRefused([&] { builder.AddAuthorization(nullptr); });
    // Build itself counts as a change, which limits a builder to one request.
    expectRefused([&] { builder.Build(); });
    // The address is checked when the builder is made, so empty, malformed and relative ones fail
    // before anything is set or sent.
    EXPECT_THROW(HttpRequestBuilder::Post(""), UriFormatException);
    EXPECT_THROW(HttpRequestBuilder::Post("not a url"), UriFormatException);
    EXPECT_THROW(HttpRequestBuilder::GetRaw("/relative/path"), UriFormatException);
}

TEST_F(HttpRequestBuilderTest, MetricsNamesUnitsAndLabels) {
    server.Script("POST", "/v1/metrics", Answer(200, "12345"));
    HttpRequestMetricsOptions options;
    // Custom labels come between the method and the path in the recorded order, as the expected
    // list below shows.
    options.CustomLabels = {MetricLabel::Make("exporter", "otel")};
    auto builder = HttpRequestBuilder::Post(server.Url("/v1/metrics"));
    Seams(builder).SetMetricsOptions(options).SetJsonRequestBody(R"({"a":1})");
    using Nuvio::Sdk::Metrics::Metric;
    EXPECT_TRUE(output->Gauges().empty());  // made when the request is built
    auto request = builder.Build();
    EXPECT_EQ(output->Gauges(), (std::vector<Metric>{Metric("sdk.http.response_time", "s"),
                                                     Metric("sdk.http.response_size", "b"),
                                                     Metric("sdk.http.request_size", "b")}));
    Await(request->ExecuteAsync());
    std::vector<std::string> creation{"hostname=127.0.0.1", "method=POST", "exporter=otel", "path=/v1/metrics"};
    auto withStatus = creation;
    // The status goes in front of the labels known at creation. Response time and response size
    // have it; request size is recorded without it.
    withStatus.insert(withStatus.begin(), "status_code=200");

    auto time = output->EventsOf("sdk.http.response_time");
    auto size = output->EventsOf("sdk.http.response_size");
    auto sent = output->EventsOf("sdk.http.request_size");
    ASSERT_EQ(time.size(), 1u);
    ASSERT_EQ(size.size(), 1u);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(RecordingMetricsOutput::LabelTexts(time[0]), withStatus);
    EXPECT_EQ(RecordingMetricsOutput::LabelTexts(size[0]), withStatus);
    EXPECT_EQ(RecordingMetricsOutput::LabelTexts(sent[0]), creation);
    // The sizes are body lengths: "12345" has 5 bytes and {"a":1} has 7.
    EXPECT_EQ(size[0].Value(), 5.0);
    EXPECT_EQ(sent[0].Value(), 7.0);

    // without the path label, and with metrics off
    HttpRequestMetricsOptions noPath;
    noPath.IncludePathLabel = false;
    noPath.SendResponseSizeMetric = false;
    auto second = HttpRequestBuilder::Post(server.Url("/v1/metrics"));
    Await(Seams(second).SetMetricsOptions(noPath).Build()->ExecuteAsync());
    time = output->EventsOf("sdk.http.response_time");
    ASSERT_EQ(time.size(), 2u);
    EXPECT_EQ(RecordingMetricsOutput::LabelTexts(time[1]),
              (std::vector<std::string>{"status_code=200", "hostname=127.0.0.1", "method=POST"}));
    // Still the one event of the first request, because the second had its response size switched
    // off.
    EXPECT_EQ(output->EventsOf("sdk.http.response_size").size(), 1u);
    // Comparing the total of all events catches a metric of any name, not just the three known
    // ones.
    size_t before = output->Events().size();
    HttpRequestMetricsOptions off;
    off.SendMetrics = false;
    auto third = HttpRequestBuilder::Post(server.Url("/v1/metrics"));
    Await(Seams(third).SetMetricsOptions(off).Build()->ExecuteAsync());
    EXPECT_EQ(output->Events().size(), before);
}

TEST_F(HttpRequestBuilderTest, HeadersBodyQueryAndCompressionGoOut) {
    server.Script("POST", "/in", Answer(200));
    // The builder gets a plain pointer, so this object is kept in scope until the request has
    // finished.
    BasicHttpAuthentication auth("user", "pass", logger);
    auto builder = HttpRequestBuilder::Post(server.Url("/in"));
    // Two details to keep: a null authorization leaves the earlier one in place, and repeating a
    // query name adds a second pair instead of replacing the first.
    Seams(builder)
        .AddHeader("X-Trace", "1")
        .AddAuthorization(&auth)
        .AddAuthorization(nullptr)
        .AddQueryParameter("a b", "c&d")
        .AddQueryParameter("a b", "e")
        .SetJsonRequestBody(Greeting{"hi", 3})
        .SetCompression();
    Await(builder.Build()->ExecuteAsync());
    auto request = server.LastRequest();
    EXPECT_EQ(request.Header("X-Trace"), "1");
    EXPECT_EQ(request.Header("Authorization"), "Basic dXNlcjpwYXNz");
    EXPECT_EQ(request.Header("Content-Encoding"), "gzip");
    EXPECT_EQ(request.Header("Content-Type"), "application/json; charset=utf-8");
    // Comparing parsed values makes key order irrelevant. The body can be parsed directly although
    // it was sent as gzip, so the server hands it over unpacked.
    EXPECT_EQ(nlohmann::json::parse(request.body), (nlohmann::json{{"text", "hi"}, {"count", 3}}));
    // Names and values are both escaped, the space as %20 and the ampersand as %26, so a value
    // cannot split into another parameter. The pairs keep the order in which they were added.
    EXPECT_EQ(request.query, "a%20b=c%26d&a%20b=e");
    // nothing secret is logged
    for (const auto& entry : logger->Entries()) {
        EXPECT_EQ(entry.message.find("dXNlcjpwYXNz"), std::string::npos);
        EXPECT_EQ(entry.message.find("c%26d"), std::string::npos);
    }
}

TEST_F(HttpRequestBuilderTest, CredentialsAreNeverSentInTheClearToARemoteHost) {
    BasicHttpAuthentication auth("user", "pass", logger);
    // Names under .invalid are reserved and do not resolve, so a request that got past the check
    // would end in another failure.
    auto builder = HttpRequestBuilder::Post("http://telemetry.example.invalid/v1/logs");
    auto e = Failure(Seams(builder).AddAuthorization(&auth).Build()->ExecuteAsync());
    EXPECT_EQ(e.Cause(), Cause::Other);
    // The refusal comes before the first attempt, so nothing has been sent. The previous test
    // shows that the same credentials do go out to the loopback address.
    EXPECT_EQ(e.AttemptsMade(), 0);
    EXPECT_STREQ(e.what(),
                 "Refusing to send credentials to telemetry.example.invalid over an unencrypted connection.");
}

TEST_F(HttpRequestBuilderTest, DnsPhaseWithItsOwnTimeout) {
    server.Script("POST", "/x", Answer(200));
    auto resolvedFine = HttpRequestBuilder::Post(server.Url("/x"));
    Await(Seams(resolvedFine).SetDnsTimeout(2s).Build()->ExecuteAsync());
    EXPECT_TRUE(Logged("DNS resolution for 127.0.0.1 started. Timeout: 00:00:02"));
    EXPECT_TRUE(Logged("DNS resolution for 127.0.0.1 finished."));

    // a lookup that never answers (and ignores its cancellation)
    auto never = std::make_shared<platform::TaskCompletionSource<void>>();
    auto hanging = HttpRequestBuilder::Post(server.Url("/x"));
    auto task = Seams(hanging)
                    .SetDnsTimeout(1500ms)
                    .UseDnsResolver([never](std::string, platform::CancellationToken) { return never->GetTask(); })
                    .Build()
                    ->ExecuteAsync();
    // The only timer is the one for name resolution; its presence shows that the lookup has begun
    // and that the clock may move.
    ASSERT_TRUE(PumpUntil([&] { return clock->PendingTimers() == 1; }));
    clock->Advance(1500ms);
    auto e = Failure(task);
    EXPECT_STREQ(e.what(), "DNS resolution timed out.");
    EXPECT_EQ(e.Cause(), Cause::Timeout);
    // Resolution comes before the first attempt, so a failure there reports none.
    EXPECT_EQ(e.AttemptsMade(), 0);
    // Whole seconds are logged without a fraction, as in 00:00:02 above, while 1500 ms is written
    // with seven decimals.
    EXPECT_TRUE(Logged("Timeout: 00:00:01.5000000"));

    auto failing = HttpRequestBuilder::Post(server.Url("/x"));
    e = Failure(Seams(failing)
                    .SetDnsTimeout(1s)
                    .UseDnsResolver([](std::string, platform::CancellationToken) {
                        // The lookup fails at once, without any clock movement. That counts as a
                        // connection error, in contrast to the timeout above.
                        return platform::Task<void>::FromException(std::make_exception_ptr(std::runtime_error("NXDOMAIN")));
                    })
                    .Build()
                    ->ExecuteAsync());
    EXPECT_STREQ(e.what(), "Failed to resolve DNS.");
    EXPECT_EQ(e.Cause(), Cause::ConnectionError);

    // Only the first of the three requests got as far as the server.
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(HttpRequestBuilderTest, GetRawGivesTheAnswerWithItsBytes) {
    // The length is given explicitly, so the string is built from exactly three bytes and not by
    // looking for a terminator.
    ScriptedResponse bytes = Answer(200, std::string("\x01\x02\x03", 3), "application/octet-stream");
    server.Script("GET", "/blob", bytes);
    auto builder = HttpRequestBuilder::GetRaw(server.Url("/blob"));
    // A raw request returns the HTTP message itself, with the body as bytes, where the other
    // builders give a response holding text or a decoded object.
    auto message = Await(Seams(builder).Build()->ExecuteAsync());
    EXPECT_EQ(message.status, 200);
    EXPECT_EQ(message.body, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(BasicHttpAuthentication, AColonInTheUserNameIsLoggedAndUsed) {
    auto logger = std::make_shared<RecordingLogger>();
    BasicHttpAuthentication auth("a:b", "secret", logger);
    // The bad name is reported but not refused: the header is still made. In Basic authentication
    // the first colon ends the user name, so a server would read user "a" and password "b:secret".
    EXPECT_EQ(auth.GetAuthorizationHeaderValue(), std::optional<std::string>("Basic YTpiOnNlY3JldA=="));
    // The message quotes the user name but not the password, and it is the only error logged.
    EXPECT_EQ(logger->Messages(LogLevel::Error),
              std::vector<std::string>{"Invalid username \"a:b\": Usernames cannot contain ':'."});
}
