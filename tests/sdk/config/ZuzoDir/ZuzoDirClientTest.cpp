/*
 * Runs ZuzoDirClient against a local scripted HTTP server and checks its requests, retries,
 * failures, completion reports and log messages. The client works on the thread pool while the
 * test thread advances a manual clock, so time-outs pass quickly in real time. A test scripts the
 * server, creates a client, drives one request to its end and then looks at the server's counts
 * and the recorded reports. A config request files one report for the whole call, however many
 * attempts it took, and a CDN download files none.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/tasks/ManualClock.h"
#include "platform/tasks/ThreadPool.h"
#include "sdk/config/ZuzoDir/ZuzoDirClient.h"
#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"
#include "support/sdk/OverridesBuilder.h"
#include "support/sdk/RecordingLogger.h"
#include "support/sdk/ZuzoDirTestServer.h"

using namespace Nuvio::Sdk::ZuzoDir;
using Nuvio::Sdk::Foundation::HttpRequestExecutionException;
using Nuvio::Sdk::Foundation::HttpRequestFailureCause;
using Nuvio::Sdk::Logging::LogLevel;
using Nuvio::Sdk::Testing::RecordingLogger;
using outpost::test::ScriptedResponse;
using outpost::test::ZuzoDirTestServer;
namespace F = OverridesFixture;
using namespace std::chrono_literals;

namespace {

// Runs the client on the pool with virtual time: the clock moves on while the task runs.
class ZuzoDirClientTest : public ::testing::Test {
protected:
    // A long attempt limit keeps quick answers from ever timing out while time runs fast.
    std::unique_ptr<ZuzoDirClient> Client(std::string host, std::chrono::milliseconds attemptTimeout = 3600s) {
        // The client gets the same clock that Drive advances, so its attempt limit is measured in
        // virtual time.
        auto client = std::make_unique<ZuzoDirClient>(ZuzoDirClientConfig(std::move(host), attemptTimeout), logger, clock);
        // A new list for each client keeps reports apart in the tests that loop over several
        // clients. Reports() depends on this step, because the pointer is null until then.
        reports = std::make_shared<std::vector<CompletedRequestInfo>>();
        // The handler holds shares of the list and the mutex instead of the fixture, so when
        // reports is replaced, an older handler still writes to its own list.
        subscription = client->RequestCompleted.Subscribe([r = reports, m = reportsMutex](const CompletedRequestInfo& info) {
            std::lock_guard lock(*m);
            r->push_back(info);
        });
        return client;
    }

    template <class T>
    T Drive(platform::Task<T> task) {
        // Each pass adds 100 ms of virtual time for at least 200 us of real time. The 20000 passes
        // make 2000 s, which stays below the default attempt limit of 3600 s, so with that limit
        // the loop cannot cause a time-out. A limit of 2 s is used up after about 20 passes.
        for (int i = 0; i < 20000 && !task.IsCompleted(); ++i) {
            clock->Advance(100ms);
            std::this_thread::sleep_for(200us);
        }
        // Blocks in real time if the passes ran out before the task was done. The failure of a
        // task surfaces from here on, and ConfigFailure and the download test rely on catching it.
        task.Wait();
        return task.Get();
    }
    ZuzoDirConfigResponse GetConfig(ZuzoDirClient& client, PostConfigRequestBody body = Body()) {
        // The raw client pointer suffices because Drive waits for the task before it returns. The
        // lambda is mutable so that the body can be moved out of it, which suits a single run.
        return Drive(platform::ThreadPool::Default().Run(
            [c = &client, b = std::move(body)]() mutable { return c->GetConfig(std::move(b), {}); }));
    }
    std::shared_ptr<const ByteBuffer> GetCdn(ZuzoDirClient& client, std::string url) {
        return Drive(platform::ThreadPool::Default().Run(
            [c = &client, u = std::move(url)]() mutable { return c->GetRawCdnFile(std::move(u), {}); }));
    }
    // The failure of a configuration request.
    ZuzoDirRequestException ConfigFailure(ZuzoDirClient& client) {
        // An exception of another type is not caught here and fails the calling test.
        try {
            GetConfig(client);
        } catch (const ZuzoDirRequestException& e) {
            return e;
        }
        // ADD_FAILURE records the failure without leaving the function, so an exception without an
        // inner one is returned to satisfy the return type.
        ADD_FAILURE() << "the request succeeded";
        return ZuzoDirRequestException(nullptr);
    }
    // Gives equal content at each call, so a test can serialize a second copy and compare it with
    // what the server received.
    static PostConfigRequestBody Body() {
        PostConfigRequestBody body("OTHER", "1.2.3");
        body.TokenId = "tok";
        body.UserId = "user-1";
        body.Attributes["country"] = "FR";
        body.CurrentConfigGroups = {{"general", "h1"}};
        return body;
    }
    std::vector<CompletedRequestInfo> Reports() const {
        // Takes the lock that the handler takes and returns a copy, since reports may be added
        // from a pool thread.
        std::lock_guard lock(*reportsMutex);
        return *reports;
    }
    static const HttpRequestExecutionException& Http(const ZuzoDirRequestException& e) {
        const auto* http = e.HttpInnerException();
        // Throwing ends the test with a clear message instead of dereferencing null. Callers keep
        // the exception they pass in a local variable while they use the returned reference.
        if (!http) throw std::logic_error("no HTTP failure inside");
        return *http;
    }

    ZuzoDirTestServer server;
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<std::vector<CompletedRequestInfo>> reports;
    std::shared_ptr<std::mutex> reportsMutex = std::make_shared<std::mutex>();
    engine::Subscription subscription;
};

// Z stands before A, so a reader that sorted the members would be noticed.
const char* c_Answer =
    R"({"variant_ids":["12"],"segmentation":{"segment_bit_array":"oA"},"warnings":[],)"
    R"("config_groups":[{"id":"general","type":"general","hash":"h1","conf":{"Z":1,"A":2}}]})";

}  // namespace

TEST_F(ZuzoDirClientTest, PostsTheBodyAndReadsTheAnswer) {
    server.ScriptConfig(ZuzoDirTestServer::Json(c_Answer));
    // The path given with the host must not reach the server, as the request path checked below
    // shows.
    auto client = Client(server.Host() + "/ignored/path");
    const ZuzoDirConfigResponse answer = GetConfig(*client);
    ASSERT_TRUE(answer.ConfigurationGroups);
    // Members keep their order.
    EXPECT_EQ((*answer.ConfigurationGroups)[0].Configuration->dump(), R"({"Z":1,"A":2})");

    ASSERT_EQ(server.ConfigRequestCount(), 1u);
    const auto request = server.Requests().at(0);
    EXPECT_EQ(request.path, "/api/v4/config");
    EXPECT_NE(request.Header("Content-Type").find("application/json"), std::string::npos);
    EXPECT_EQ(request.body, Body().Serialize());
    const auto report = Reports();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].RequestPath(), "/api/v4/config");
    EXPECT_EQ(report[0].UserId(), "user-1");
    EXPECT_FALSE(report[0].Error());
    EXPECT_EQ(logger->Messages(LogLevel::Trace).at(0), "Fetching ZuzoDir config");
}

TEST_F(ZuzoDirClientTest, RetriesServerErrorsTwice) {
    server.ScriptConfig(std::vector<ScriptedResponse>{ZuzoDirTestServer::Error(503, "unavailable", "busy"),
                         ZuzoDirTestServer::Error(503, "unavailable", "busy"), ZuzoDirTestServer::Json(c_Answer)});
    auto client = Client(server.Host());
    EXPECT_TRUE(GetConfig(*client).ConfigurationGroups);
    // Two scripted 503 answers use up the two retries and the third attempt succeeds. The failed
    // attempts leave no trace in the reports: there is one, and it carries no error.
    EXPECT_EQ(server.ConfigRequestCount(), 3u);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_FALSE(Reports()[0].Error());
}

TEST_F(ZuzoDirClientTest, AServerErrorAfterTheRetriesCarriesTheErrorBody) {
    ScriptedResponse answer = ZuzoDirTestServer::Error(503, "unavailable", "try later");
    // The two values to be kept out of the report both contain the word "secret", so one search
    // below covers them. X-Trace shows that other headers are still written.
    answer.headers = {{"Set-Cookie", "session=secret-cookie"}, {"X-Auth-Token", "secret-token"}, {"X-Trace", "t1"}};
    server.ScriptConfig(answer);
    auto client = Client(server.Host());
    const ZuzoDirRequestException e = ConfigFailure(*client);
    EXPECT_STREQ(e.what(), "Server returned code: ServiceUnavailable, Status unavailable Message: try later.");
    EXPECT_EQ(server.ConfigRequestCount(), 3u);
    EXPECT_EQ(Http(e).Cause(), HttpRequestFailureCause::NonSuccessStatusCode);
    EXPECT_FALSE(e.HttpRequestTimeout());
    const auto report = Reports();
    ASSERT_EQ(report.size(), 1u);
    ASSERT_TRUE(report[0].Error());
    const std::string& text = *report[0].Error();
    // With position 0, rfind can match at the start alone, which makes this a prefix check.
    EXPECT_EQ(text.rfind("Error code 503: ", 0), 0u) << text;
    EXPECT_NE(text.find("X-Trace: t1"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
}

TEST_F(ZuzoDirClientTest, ErrorBodiesAreReadStrictly) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* message;
        size_t attempts;
    };
    // Codes 503 and 500 are tried three times, 404 and 400 once. Status and message enter the text
    // when the body passes the strict reading; otherwise the text ends after the code.
    const Case cases[] = {
        {"no retry on 404", 404, R"({"status":"missing","message":"no app"})",
         "Server returned code: NotFound, Status missing Message: no app.", 1},
        {"extra member", 503, R"({"status":"s","message":"m","extra":1})", "Server returned code: ServiceUnavailable.", 3},
        {"status missing", 503, R"({"message":"m"})", "Server returned code: ServiceUnavailable.", 3},
        {"empty body", 400, "", "Server returned code: BadRequest.", 1},
        {"not JSON", 500, "<html>oops</html>", "Server returned code: InternalServerError.", 3},
    };
    for (const auto& c : cases) {
        // A server of its own for each row starts the request count at zero.
        ZuzoDirTestServer local;
        local.ScriptConfig(ZuzoDirTestServer::Json(c.body, c.status));
        auto client = Client(local.Host());
        const ZuzoDirRequestException e = ConfigFailure(*client);
        EXPECT_STREQ(e.what(), c.message) << c.name;
        EXPECT_EQ(local.ConfigRequestCount(), c.attempts) << c.name;
    }
}

TEST_F(ZuzoDirClientTest, UnreadableAnswersFailWithoutRetry) {
    struct Case {
        const char* name;
        ScriptedResponse answer;
        HttpRequestFailureCause cause;
    };
    // The body is a good answer, so the content type is what makes this row fail.
    ScriptedResponse textPlain = ZuzoDirTestServer::Json(c_Answer);
    textPlain.contentType = "text/plain";
    // The answers arrive with code 200, so it is the reading that fails, and no retry follows.
    // Broken JSON counts as an unsupported payload, while well-formed JSON with an undecodable bit
    // array falls under Other.
    const Case cases[] = {
        {"unsupported content type", textPlain, HttpRequestFailureCause::UnsupportedResponsePayload},
        {"malformed JSON", ZuzoDirTestServer::Json(R"({"config_groups":[)"), HttpRequestFailureCause::UnsupportedResponsePayload},
        {"undecodable bit array", ZuzoDirTestServer::Json(R"({"segmentation":{"segment_bit_array":"A"},"config_groups":[]})"),
         HttpRequestFailureCause::Other},
    };
    for (const auto& c : cases) {
        ZuzoDirTestServer local;
        local.ScriptConfig(c.answer);
        auto client = Client(local.Host());
        const ZuzoDirRequestException e = ConfigFailure(*client);
        EXPECT_EQ(Http(e).Cause(), c.cause) << c.name;
        EXPECT_STREQ(e.what(), "Server returned code: OK.") << c.name;
        EXPECT_EQ(local.ConfigRequestCount(), 1u) << c.name;
        ASSERT_EQ(Reports().size(), 1u) << c.name;
        EXPECT_EQ(Reports()[0].Error()->rfind("Error code 200: ", 0), 0u) << c.name;
    }
}

TEST_F(ZuzoDirClientTest, AnAnswerWithoutGroupsIsForTheCallerToRefuse) {
    server.ScriptConfig(ZuzoDirTestServer::Json(R"({"variant_ids":[]})"));
    auto client = Client(server.Host());
    EXPECT_FALSE(GetConfig(*client).ConfigurationGroups);
}

TEST_F(ZuzoDirClientTest, TimesOutAfterThreeAttempts) {
    // The answer is held back for 60 s against an attempt limit of 2 s, so the first try and both
    // retries run out.
    server.ScriptConfig(ZuzoDirTestServer::Delayed(ZuzoDirTestServer::Json(c_Answer), 60s));
    auto client = Client(server.Host(), 2s);
    const ZuzoDirRequestException e = ConfigFailure(*client);
    EXPECT_TRUE(e.HttpRequestTimeout());
    EXPECT_EQ(Http(e).Cause(), HttpRequestFailureCause::Timeout);
    // Counted by the client: in fast virtual time every attempt can be cut before the server
    // has accepted its connection, so the server's own count may be anything from 0 to 3.
    EXPECT_EQ(Http(e).AttemptsMade(), 3);
    EXPECT_LE(server.ConfigRequestCount(), 3u);
    // No status arrived, so the code is 0, and the report has nothing after its prefix.
    EXPECT_STREQ(e.what(), "Server returned code: 0.");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(*Reports()[0].Error(), "Error code 0: ");
    // Attempts that were cut short may have left delayed answers pending, so the server is stopped
    // explicitly.
    server.Server().Stop();
}

TEST_F(ZuzoDirClientTest, ConnectionFailuresAreNoTimeouts) {
    outpost::test::ResettingListener resetting;
    // One address refuses the connection and the other resets it. Both count as connection errors,
    // are retried twice and are not flagged as time-outs.
    for (const std::string& host : {outpost::test::RefusingUrl(), resetting.BaseUrl()}) {
        auto client = Client(host);
        const ZuzoDirRequestException e = ConfigFailure(*client);
        EXPECT_FALSE(e.HttpRequestTimeout()) << host;
        EXPECT_EQ(Http(e).Cause(), HttpRequestFailureCause::ConnectionError) << host;
        EXPECT_EQ(Http(e).AttemptsMade(), 3) << host;
        ASSERT_EQ(Reports().size(), 1u);
    }
    EXPECT_EQ(resetting.Accepted(), 3u);
}

TEST_F(ZuzoDirClientTest, AThrowingReportHandlerIsLoggedAndTheOthersStillRun) {
    server.ScriptConfig(ZuzoDirTestServer::Json(c_Answer));
    auto client = Client(server.Host());
    // Client() has already subscribed the recorder, so two handlers receive the event. The
    // exception must neither fail GetConfig nor cost the recorder its entry, and it is logged
    // once.
    auto first = client->RequestCompleted.Subscribe([](const CompletedRequestInfo&) { throw std::runtime_error("boom"); });
    EXPECT_TRUE(GetConfig(*client).ConfigurationGroups);
    EXPECT_EQ(Reports().size(), 1u);
    EXPECT_EQ(logger->Messages(LogLevel::Error), std::vector<std::string>{"Error while invoking RequestCompleted"});
}

TEST_F(ZuzoDirClientTest, DownloadsTheSegmentationFileWithoutAReport) {
    F::File file;
    file.Segments = {{0, {{"general", "general", {F::Str("A", "x")}, {}}}}};
    const ByteBuffer bytes = F::Build(file);
    server.ServeCdnFile("ovrd-1.bin", bytes);
    auto client = Client(server.Host());
    EXPECT_EQ(*GetCdn(*client, server.CdnUrl("ovrd-1.bin")), bytes);
    // Client() did subscribe a recorder, so the empty list means that no report was raised, not
    // that nobody listened.
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(logger->Messages(LogLevel::Trace).at(0), "Fetching ZuzoDir CDN file");
}

TEST_F(ZuzoDirClientTest, DownloadFailures) {
    server.ServeCdnFile("gone.bin", {}, 404);
    // These 4096 bytes exceed the cap of 1024 that the clients below are given.
    server.ServeCdnFile("big.bin", ByteBuffer(4096, 7));
    server.ScriptCdn("slow.bin", {ZuzoDirTestServer::Delayed(ZuzoDirTestServer::Json("{}"), 60s)});
    struct Case {
        const char* name;
        std::string url;
        int32_t attempts;  // 0: refused before any request
        std::chrono::milliseconds attemptTimeout = 3600s;  // quick answers never time out in fast virtual time
    };
    // The refused addresses come first: an attempt cut by its time-out may still reach the
    // server later, which would spoil their "no request was made" count.
    const Case cases[] = {
        {"not http", "file:///etc/passwd", 0},
        {"another scheme", "ftp://127.0.0.1/x", 0},
        {"not found", server.CdnUrl("gone.bin"), 1},
        {"larger than the cap (stopped while it arrives, and retried like any failed transfer)", server.CdnUrl("big.bin"), 3},
        {"timed out", server.CdnUrl("slow.bin"), 3, 2s},
    };
    for (const auto& c : cases) {
        // Built directly instead of through Client() in order to pass the retry count of 2 and the
        // cap of 1024 bytes. No recorder is subscribed this way, so Reports() cannot be used here.
        auto client = std::make_unique<ZuzoDirClient>(ZuzoDirClientConfig(server.Host(), c.attemptTimeout, 2, 1024), logger,
                                                     clock);
        // The rows share one server, so the check compares with a count taken just before the call
        // instead of with zero.
        const size_t before = server.Requests().size();
        try {
            GetCdn(*client, c.url);
            ADD_FAILURE() << c.name << ": downloaded";
        } catch (const ZuzoDirRequestException& e) {
            EXPECT_STREQ(e.what(), "Internal operation failed.") << c.name;
            EXPECT_TRUE(e.InnerException()) << c.name;
            const auto* http = e.HttpInnerException();
            // A refused address leaves an inner exception that is not an HTTP failure, which is
            // read as zero attempts.
            EXPECT_EQ(http ? http->AttemptsMade() : 0, c.attempts) << c.name;
        }
        if (c.attempts == 0) {
            EXPECT_EQ(server.Requests().size(), before) << c.name;
        }
    }
    server.Server().Stop();
}
