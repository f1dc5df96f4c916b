/*
 * Runs the HTTP client against a scripted server on the loopback address and checks both ends:
 * what the client hands back and what the server recorded. Any status code counts as an answer,
 * while timeouts, refused connections and bad requests arrive as HttpError with a kind, and
 * cancellation as a canceled task. BlockingWait turns the asynchronous result into a return value
 * or an exception; one test awaits on the main thread instead. Name resolution is covered at the
 * end with the same cancellation rule.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/net/Dns.h"
#include "platform/net/HttpClient.h"
#include "platform/tasks/BlockingWait.h"
#include "platform/tasks/CancellationTokenSource.h"
#include "platform/text/Gzip.h"
#include "support/platform/LoopbackHttpServer.h"
#include "support/platform/MainThreadPump.h"

namespace {

using namespace std::chrono_literals;
using outpost::test::LoopbackHttpServer;
using outpost::test::ScriptedResponse;
using platform::BlockingWait;
using platform::HttpClient;
using platform::HttpError;
using platform::HttpErrorKind;
using platform::HttpRequest;
using platform::HttpResponse;

// Leaves the method at its default, which must be GET to match the scripted answers.
HttpRequest Get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return request;
}

// Takes the request by value so that it can be moved into the client without touching the caller's
// copy. Exceptions other than HttpError, such as a cancellation, pass through.
HttpErrorKind FailureKind(HttpClient& client, HttpRequest request) {
    try {
        BlockingWait(client.SendAsync(std::move(request)));
    } catch (const HttpError& e) {
        return e.Kind();
    }
    ADD_FAILURE() << "the request did not fail";
    return HttpErrorKind::Other;
}

class HttpClientTest : public ::testing::Test {
protected:
    // Declared before the client and therefore destroyed after it, so the server is still there
    // while the client shuts down. Each test gets a fresh pair, and scripts and request counts do
    // not carry over.
    LoopbackHttpServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, HandsBackStatusReasonHeadersAndBody) {
    ScriptedResponse answer;
    answer.status = 201;
    answer.body = "{\"ok\":true}";
    answer.contentType = "application/json";
    answer.headers = {{"X-Trace", "abc"}, {"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}};
    server.Script("GET", "/config", answer);

    // The script is registered for the path alone; the query does not take part in the match and
    // must arrive undecoded, with %20 intact.
    HttpResponse response = BlockingWait(client.SendAsync(Get(server.Url("/config?x=1&y=%20"))));
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.reason, "Created");
    EXPECT_EQ(response.version, "1.1");
    EXPECT_TRUE(response.IsSuccess());
    EXPECT_EQ(response.Text(), "{\"ok\":true}");
    // Header names are looked up without regard to case.
    EXPECT_EQ(response.Header("content-type"), "application/json");
    EXPECT_EQ(response.Header("x-trace"), "abc");
    // A header that occurs twice keeps both values in order instead of being merged.
    EXPECT_EQ(response.HeaderValues("Set-Cookie"), (std::vector<std::string>{"a=1", "b=2"}));
    EXPECT_EQ(response.Header("Content-Length"), "11");
    EXPECT_EQ(server.LastRequest().query, "x=1&y=%20");
}

TEST_F(HttpClientTest, ErrorStatusesAreAnswersNotFailures) {
    ScriptedResponse unavailable;
    unavailable.status = 503;
    unavailable.body = "later";
    ScriptedResponse fine;
    fine.body = "now";
    // Answers are handed out in order, one per request.
    server.Script("POST", "/api", {unavailable, fine});

    HttpRequest request;
    request.method = "POST";
    request.url = server.Url("/api");
    request.SetBody("{}");
    // The request is passed as a copy, so the same object can be sent three times.
    HttpResponse first = BlockingWait(client.SendAsync(request));
    EXPECT_EQ(first.status, 503);
    EXPECT_EQ(first.reason, "Service Unavailable");
    EXPECT_EQ(platform::HttpStatusName(first.status), "ServiceUnavailable");
    EXPECT_EQ(BlockingWait(client.SendAsync(request)).Text(), "now");
    EXPECT_EQ(BlockingWait(client.SendAsync(request)).Text(), "now");  // the last answer repeats
    EXPECT_EQ(server.RequestCount("POST", "/api"), 3u);
    // A path without a script answers 404, which is again a normal response and not an exception.
    EXPECT_EQ(BlockingWait(client.SendAsync(Get(server.Url("/missing")))).status, 404);
}

TEST_F(HttpClientTest, SendsMethodHeadersAndBodyAsGivenWithoutAddedFormType) {
    HttpRequest request;
    request.method = "PUT";
    request.url = server.Url("/put");
    request.AddHeader("Authorization", "Basic dTpw");
    request.AddHeader("X-Order", "1");
    std::string big(5000, 'x');  // large enough for curl to ask for 100-continue by default
    request.SetBody(big);
    server.Script("PUT", "/put", ScriptedResponse{});
    BlockingWait(client.SendAsync(request));

    auto recorded = server.LastRequest();
    EXPECT_EQ(recorded.method, "PUT");
    EXPECT_EQ(recorded.body, big);
    EXPECT_EQ(recorded.Header("Authorization"), "Basic dTpw");
    EXPECT_EQ(recorded.Header("X-Order"), "1");
    // By default curl labels a posted body as form data. The client must send only the headers the
    // caller gave.
    EXPECT_FALSE(recorded.HasHeader("Content-Type"));
    EXPECT_FALSE(recorded.HasHeader("Expect"));
}

TEST_F(HttpClientTest, GzipBodyGoesOutCompressedAndCompressedAnswersAreDecoded) {
    server.Script("POST", "/logs", ScriptedResponse{});
    std::string payload;
    // The repetitive text comes to 2290 bytes and compresses well, which the length comparison
    // below depends on.
    for (int i = 0; i < 200; ++i) payload += "{\"line\":" + std::to_string(i) + "}";
    HttpRequest request;
    request.method = "POST";
    request.url = server.Url("/logs");
    request.AddHeader("Content-Type", "application/json");
    request.SetBody(payload);
    request.gzipBody = true;
    BlockingWait(client.SendAsync(request));
    auto recorded = server.LastRequest();
    EXPECT_EQ(recorded.Header("Content-Encoding"), "gzip");
    EXPECT_EQ(recorded.body, payload);  // the server could decode it
    // Content-Length gives the size on the wire, so it must be smaller than the payload, while the
    // recorded body is already decoded.
    EXPECT_LT(std::stoul(recorded.Header("Content-Length")), payload.size());

    ScriptedResponse text;
    text.body = payload;
    server.Script("GET", "/big", text);
    HttpRequest get = Get(server.Url("/big"));
    // The text comes back decoded, yet the Content-Encoding header stays visible in the response.
    get.decompressResponse = true;
    HttpResponse response = BlockingWait(client.SendAsync(get));
    EXPECT_FALSE(response.Header("Content-Encoding").empty());  // gzip or br, as the server picks
    EXPECT_EQ(response.Text(), payload);
}

TEST_F(HttpClientTest, TimeoutFailsTheRequestWithATimeout) {
    ScriptedResponse slow;
    slow.delay = 5000ms;
    server.Script("GET", "/slow", slow);
    HttpRequest request = Get(server.Url("/slow"));
    // The server waits fifty times longer than this limit, so the timeout is certain to come
    // first.
    request.timeout = 100ms;
    try {
        BlockingWait(client.SendAsync(request));
        FAIL();
    } catch (const HttpError& e) {
        EXPECT_EQ(e.Kind(), HttpErrorKind::Timeout);
        EXPECT_EQ(e.StatusName(), "Timeout");
    }
}

TEST_F(HttpClientTest, CancellationEndsARunningRequest) {
    ScriptedResponse slow;
    slow.delay = 5000ms;
    server.Script("GET", "/slow", slow);
    platform::CancellationTokenSource source;
    auto task = client.SendAsync(Get(server.Url("/slow")), source.Token());
    // Waiting until the server has the request makes sure that the cancellation hits one in
    // progress and not one still to be sent.
    ASSERT_TRUE(server.WaitForRequests(1));
    source.Cancel();
    EXPECT_THROW(BlockingWait(task), platform::OperationCanceledException);
    EXPECT_TRUE(task.IsCanceled());
    // By the time the wait has ended, the client must have let go of the request.
    EXPECT_EQ(client.InFlight(), 0u);

    platform::CancellationTokenSource already;
    already.Cancel();
    // A token canceled beforehand yields a task that is already canceled on return, without any
    // waiting.
    EXPECT_TRUE(client.SendAsync(Get(server.Url("/slow")), already.Token()).IsCanceled());
}

TEST_F(HttpClientTest, TransportFailuresHaveTheirKind) {
    int closedPort;
    {
        // Starting and destroying a server yields a port number on which nothing listens any more.
        LoopbackHttpServer gone;
        closedPort = gone.Port();
    }
    EXPECT_EQ(FailureKind(client, Get("http://127.0.0.1:" + std::to_string(closedPort) + "/")), HttpErrorKind::Connect);
    // Schemes other than HTTP are turned down as invalid requests, so a URL cannot be used to read
    // local files.
    EXPECT_EQ(FailureKind(client, Get("ftp://127.0.0.1/file")), HttpErrorKind::InvalidRequest);
    EXPECT_EQ(FailureKind(client, Get("file:///etc/hostname")), HttpErrorKind::InvalidRequest);

    ScriptedResponse big;
    big.body = std::string(10000, 'b');
    server.Script("GET", "/huge", big);
    HttpRequest capped = Get(server.Url("/huge"));
    // The body has 10000 bytes, ten times the limit. Exceeding it is an error and not a silent
    // cut.
    capped.maxResponseBytes = 1000;
    EXPECT_EQ(FailureKind(client, capped), HttpErrorKind::ResponseTooLarge);

    HttpRequest badHeader = Get(server.Url("/x"));
    // A line break inside a value would start a second header line, so the request is refused.
    badHeader.AddHeader("X-Bad", "a\r\nInjected: 1");
    EXPECT_EQ(FailureKind(client, badHeader), HttpErrorKind::InvalidRequest);
}

// Result slot filled by the coroutine below. The flag done is set last, since the pump loop takes
// it as the sign that the other fields are ready.
struct Seen {
    int status = 0;
    std::thread::id thread;
    bool done = false;
};

// The URL is taken by value because a coroutine copies its parameters into its frame; a reference
// to the caller's temporary would dangle after the first suspension. Both pointers must stay valid
// until the coroutine has finished.
platform::Task<void> FetchOnMain(HttpClient* client, std::string url, Seen* seen) {
    HttpResponse response = co_await client->SendAsync(Get(url));
    seen->status = response.status;
    seen->thread = std::this_thread::get_id();
    seen->done = true;
}

TEST_F(HttpClientTest, AwaitOnTheMainThreadResumesThereAtAPump) {
    // Must exist before the coroutine starts, so that the await finds a main thread to return to.
    outpost::test::MainThreadScope scope;
    server.Script("GET", "/ping", ScriptedResponse{});
    Seen seen;
    auto task = FetchOnMain(&client, server.Url("/ping"), &seen);
    // The continuation runs only when this thread pumps. A plain blocking wait here would keep it
    // from ever resuming.
    EXPECT_TRUE(outpost::test::PumpUntil([&] { return seen.done; }));
    EXPECT_EQ(seen.status, 200);
    EXPECT_EQ(seen.thread, std::this_thread::get_id());
}

TEST(HttpClientLifetimeTest, DestroyingTheClientCancelsWhatRuns) {
    LoopbackHttpServer server;
    ScriptedResponse slow;
    slow.delay = 5000ms;
    server.Script("GET", "/slow", slow);
    // Declared outside the block so that the task outlives the client that produced it.
    platform::Task<HttpResponse> task;
    {
        HttpClient client;
        task = client.SendAsync(Get(server.Url("/slow")));
        ASSERT_TRUE(server.WaitForRequests(1));
    }
    // There is no wait before this check: the client's destructor must have finished the
    // cancellation by the time it returns.
    EXPECT_TRUE(task.IsCanceled());
}

}  // namespace

namespace {

TEST(DnsTest, ResolvesLocalNamesAndHonoursCancellation) {
    auto addresses = platform::BlockingWait(platform::Dns::ResolveAsync("localhost"));
    ASSERT_FALSE(addresses.empty());
    bool loopback = false;
    // Either address family is accepted, since the machine's configuration decides which one
    // localhost yields.
    for (const auto& a : addresses) loopback |= (a == "127.0.0.1" || a == "::1");
    EXPECT_TRUE(loopback);
    // A literal address resolves to itself as the only result.
    EXPECT_EQ(platform::BlockingWait(platform::Dns::ResolveAsync("127.0.0.1")), std::vector<std::string>{"127.0.0.1"});

    platform::CancellationTokenSource canceled;
    canceled.Cancel();
    EXPECT_TRUE(platform::Dns::ResolveAsync("localhost", canceled.Token()).IsCanceled());
}

}  // namespace
