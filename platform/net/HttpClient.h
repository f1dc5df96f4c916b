#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/HttpError.h"
#include "platform/net/HttpRequest.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace platform {

// An HTTP/HTTPS client over libcurl. Transfers run on the client's own transfer thread
// (never on the main thread, never holding a pool thread while waiting); each request's
// task completes there and its awaiter resumes on its own context.
//
// Only http and https are spoken (also on redirects), TLS peers and host names are always
// verified, and connections are reused between requests to the same host.
//
// A request fails with HttpError when no answer came (time-out, connection, TLS, ...),
// with OperationCanceledException when `cancellation` was requested; any status the
// server sends, 4xx and 5xx included, is an answer.
class HttpClient {
public:
    HttpClient();
    // Cancels what is still running and stops the transfer thread.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client (never destroyed).
    static HttpClient& Default();

    Task<HttpResponse> SendAsync(HttpRequest request, CancellationToken cancellation = {});
    size_t InFlight() const;

private:
    struct Transfer;
    void TransferLoop();
    void Wake();

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Transfer>> m_incoming;
    size_t m_inFlight = 0;
    bool m_stopping = false;
    void* m_multi = nullptr;  // CURLM*
    std::thread m_thread;
};

}  // namespace platform
