/*
 * Runs HTTP transfers through one curl multi handle driven by a single thread. SendAsync builds a
 * Transfer on the caller's thread, queues it under m_mutex and wakes that thread. TransferLoop
 * then adds it to the multi handle, lets curl call OnHeader and OnBody to fill the response, and
 * completes the task through Finish or as canceled. Other threads reach a queued transfer through
 * its cancelRequested flag alone, so the response needs no lock. An easy handle must leave the
 * multi handle before its Transfer is destroyed.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <string>

#include "platform/text/Gzip.h"
#include "platform/text/TextUtil.h"

namespace platform {

namespace {

void GlobalInitOnce() {
    // The initializer of a static local runs once even when several threads build clients at the
    // same time; later calls find it done.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return EqualsIgnoreCaseAscii(h.first, name); });
}

// Sorts curl's result codes into the kinds callers act on. Handshake problems become Tls, while a
// certificate that fails its checks becomes TrustFailure. CURLE_PARTIAL_FILE, a body shorter than
// announced, counts as Receive. A code not listed, such as CURLE_WRITE_ERROR, falls to Other.
HttpErrorKind KindOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return HttpErrorKind::Timeout;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpErrorKind::NameResolution;
        case CURLE_COULDNT_CONNECT: return HttpErrorKind::Connect;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_CIPHER:
        case CURLE_USE_SSL_FAILED: return HttpErrorKind::Tls;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS: return HttpErrorKind::TrustFailure;
        case CURLE_SEND_ERROR: return HttpErrorKind::Send;
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE: return HttpErrorKind::Receive;
        case CURLE_GOT_NOTHING: return HttpErrorKind::ConnectionClosed;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_TOO_MANY_REDIRECTS: return HttpErrorKind::ProtocolViolation;
        case CURLE_FILESIZE_EXCEEDED: return HttpErrorKind::ResponseTooLarge;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL: return HttpErrorKind::InvalidRequest;
        default: return HttpErrorKind::Other;
    }
}

// Truncates toward zero: 1.9 ms gives 1 and 0.5 ms gives 0, which is why Prepare raises its
// time-outs to at least 1.
long ToMillis(Duration d) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

}  // namespace

// State of one request from SendAsync to completion. Curl keeps raw pointers into it (this,
// errorBuffer, sentBody, headerList), so it must stay at one address while the easy handle exists;
// it is therefore held by shared_ptr and not moved.
struct HttpClient::Transfer {
    std::atomic<bool> cancelRequested{false};
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest request;
    // The bytes that go on the wire, compressed or not. Curl does not copy them, so they have to
    // live as long as the transfer.
    std::vector<uint8_t> sentBody;
    HttpResponse response;
    TaskCompletionSource<HttpResponse> completion;
    CancellationRegistration registration;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Set by OnBody when it aborts over the cap, so that Finish can tell this from other write
    // errors.
    bool tooLarge = false;

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list. Both checks
        // matter when Prepare stopped early.
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        size_t n = size * count;
        size_t cap = self->request.maxResponseBytes;
        // A cap of 0 means no limit, and a body of exactly the cap passes. With a cap of 10 and 8
        // bytes held, a chunk of 2 is kept but a chunk of 3 makes 11 and aborts. Curl delivers
        // decoded data here, so the cap bounds the decompressed size.
        if (cap != 0 && self->response.body.size() + n > cap) {
            self->tooLarge = true;
            return 0;  // aborts the transfer
        }
        self->response.body.insert(self->response.body.end(), data, data + n);
        return n;
    }

    // Curl calls this once per header line, status lines included. "HTTP/1.1 404 Not Found" gives
    // version "1.1" and reason "Not Found"; "HTTP/2 200" gives version "2" and an empty reason.
    // The status number is not parsed here, since Finish asks curl for it.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        size_t n = size * count;
        std::string_view line = TrimAsciiWhitespace(std::string_view(data, n));
        if (line.substr(0, 5) == "HTTP/") {
            // A new response starts (after a redirect or an interim answer): forget the last one.
            self->response.headers.clear();
            // A redirect's body must not be joined to the final one or count toward its cap.
            self->response.body.clear();
            std::string_view rest = line.substr(5);
            size_t space = rest.find(' ');
            self->response.version = std::string(rest.substr(0, space));
            self->response.reason.clear();
            if (space != std::string_view::npos) {
                std::string_view afterVersion = rest.substr(space + 1);
                size_t reasonAt = afterVersion.find(' ');
                if (reasonAt != std::string_view::npos) {
                    self->response.reason = std::string(TrimAsciiWhitespace(afterVersion.substr(reasonAt + 1)));
                }
            }
        } else if (!line.empty()) {
            size_t colon = line.find(':');
            if (colon != std::string_view::npos) {
                self->response.headers.emplace_back(std::string(TrimAsciiWhitespace(line.substr(0, colon))),
                                                    std::string(TrimAsciiWhitespace(line.substr(colon + 1))));
            }
        }
        return n;
    }

    // Builds the easy handle; an error is returned as an exception to fail the task.
    std::exception_ptr Prepare() {
        // When a later step returns an error, the destructor releases this handle and any header
        // list built so far.
        easy = curl_easy_init();
        if (!easy) return std::make_exception_ptr(HttpError(HttpErrorKind::Other, "Cannot create a transfer"));
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for time-outs, which do not work in a process with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        // Curl reads 0 as no time-out, so a positive time under a millisecond is rounded up to 1.
        // A zero or negative request value leaves the option unset.
        if (request.timeout > Duration::zero()) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, ToMillis(request.timeout)));
        if (request.connectTimeout > Duration::zero()) {
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, ToMillis(request.connectTimeout)));
        }
        if (request.decompressResponse) curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        if (request.maxResponseBytes != 0) {
            // Lets curl refuse early when the server announces a larger length; OnBody enforces
            // the cap on what really arrives.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
        }

        std::string method = ToUpperInvariant(request.method);
        // A space or line break would break up the request line, so the method is refused before
        // anything is sent.
        if (method.empty() || method.find_first_of(" \r\n\t") != std::string::npos) {
            return std::make_exception_ptr(HttpError(HttpErrorKind::InvalidRequest, "Invalid HTTP method"));
        }
        sentBody = request.gzipBody ? GzipCompress(request.body.data(), request.body.size()) : request.body;
        // POST, PUT and PATCH count as having a body even when it is empty, so that a length of 0
        // is sent.
        bool hasBody = !sentBody.empty() || method == "POST" || method == "PUT" || method == "PATCH";
        if (method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (method == "GET" && !hasBody) {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else {
            if (hasBody) {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sentBody.size()));
                // An empty vector's data() may be null, and a null pointer would make curl fetch
                // the body through its read callback.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, sentBody.empty() ? "" : reinterpret_cast<const char*>(sentBody.data()));
            }
            // Setting the post fields turned the request into a POST, so any other method has to
            // replace the verb. A GET with a body takes this path too, as does a DELETE without
            // one.
            if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }

        for (const auto& [name, value] : request.headers) {
            // A line break would end the header early and start another; a colon in the name would
            // move the split between name and value.
            if (name.find_first_of(":\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
                return std::make_exception_ptr(HttpError(HttpErrorKind::InvalidRequest, "Invalid header " + name));
            }
            // Curl takes "Name:" as an order to drop a header, so one with an empty value is
            // written "Name;" to be sent as such. The list copies the text, so this local may go.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            headerList = curl_slist_append(headerList, line.c_str());
        }
        if (request.gzipBody && !HasHeader(request.headers, "Content-Encoding")) {
            headerList = curl_slist_append(headerList, "Content-Encoding: gzip");
        }
        // No form type of curl's own for bodies without one, and no 100-continue round trip.
        if (hasBody && !HasHeader(request.headers, "Content-Type")) headerList = curl_slist_append(headerList, "Content-Type:");
        if (!HasHeader(request.headers, "Expect")) headerList = curl_slist_append(headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        return nullptr;
    }

    // Runs on the transfer thread after the easy handle has left the multi handle. The
    // cancellation registration is dropped before the task completes. Any HTTP status counts as a
    // result here, so a 404 completes the task normally; an exception is set just for curl errors.
    void Finish(CURLcode code) {
        registration = CancellationRegistration();
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = static_cast<int32_t>(status);
            completion.TrySetResult(std::move(response));
            return;
        }
        // An abort from OnBody reaches here as a write error; swapping the code makes KindOf
        // answer ResponseTooLarge.
        if (tooLarge) code = CURLE_FILESIZE_EXCEEDED;
        std::string detail = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        completion.TrySetException(std::make_exception_ptr(HttpError(KindOf(code), detail, static_cast<int>(code))));
    }
};

HttpClient::HttpClient() {
    GlobalInitOnce();
    // The multi handle must exist before the thread starts, because TransferLoop reads it at once.
    m_multi = curl_multi_init();
    m_thread = std::thread([this] { TransferLoop(); });
}

HttpClient::~HttpClient() {
    {
        // The order matters: set the flag, wake the thread, join it, then free the multi handle.
        // TransferLoop has removed its easy handles by the time the join returns.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    Wake();
    if (m_thread.joinable()) m_thread.join();
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

HttpClient& HttpClient::Default() {
    // The pointer is never deleted, so no static destructor joins the transfer thread at process
    // exit.
    static HttpClient* client = new HttpClient();
    return *client;
}

// Counts queued and running requests. One that fails in Prepare is never counted.
size_t HttpClient::InFlight() const {
    std::lock_guard lock(m_mutex);
    return m_inFlight;
}

// The one multi call made while the transfer thread may be polling. A wake-up that comes between
// polls is kept and ends the next one at once, so new work is not left waiting.
void HttpClient::Wake() { curl_multi_wakeup(static_cast<CURLM*>(m_multi)); }

Task<HttpResponse> HttpClient::SendAsync(HttpRequest request, CancellationToken cancellation) {
    if (cancellation.IsCancellationRequested()) return Task<HttpResponse>::FromCanceled();
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::move(request);
    Task<HttpResponse> task = transfer->completion.GetTask();
    if (auto error = transfer->Prepare()) {
        transfer->completion.TrySetException(error);
        return task;
    }
    // Disposed on the transfer thread before the transfer is freed, so `this` outlives it.
    std::weak_ptr<Transfer> weak = transfer;
    // If cancellation comes before the transfer is queued, the flag is already set when
    // TransferLoop picks it up, and it is removed before any bytes are sent.
    transfer->registration = cancellation.Register([this, weak] {
        if (auto alive = weak.lock()) {
            alive->cancelRequested = true;
            Wake();
        }
    });
    {
        std::lock_guard lock(m_mutex);
        // Checked under the same lock as the push. TransferLoop reads the flag and takes the queue
        // together, so a transfer queued before the stop is still seen and canceled in its last
        // round.
        if (m_stopping) {
            transfer->registration = CancellationRegistration();
            transfer->completion.TrySetCanceled();
            return task;
        }
        ++m_inFlight;
        m_incoming.push_back(std::move(transfer));
    }
    Wake();
    return task;
}

// Each round takes new transfers, drops canceled ones, lets curl move data, completes what is done
// and then waits. Apart from the wake-up, the multi handle is used on this thread alone while the
// loop runs.
void HttpClient::TransferLoop() {
    auto* multi = static_cast<CURLM*>(m_multi);
    std::vector<std::shared_ptr<Transfer>> active;
    // Called before a task completes, so that code resumed by the task no longer finds its own
    // request in InFlight.
    auto finished = [this] {
        std::lock_guard lock(m_mutex);
        --m_inFlight;
    };
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> incoming;
        bool stopping;
        {
            std::lock_guard lock(m_mutex);
            incoming.swap(m_incoming);
            stopping = m_stopping;
        }
        for (auto& transfer : incoming) {
            curl_multi_add_handle(multi, transfer->easy);
            active.push_back(std::move(transfer));
        }
        for (auto it = active.begin(); it != active.end();) {
            if (stopping || (*it)->cancelRequested) {
                std::shared_ptr<Transfer> canceled = std::move(*it);
                it = active.erase(it);
                curl_multi_remove_handle(multi, canceled->easy);
                finished();
                canceled->registration = CancellationRegistration();
                canceled->completion.TrySetCanceled();
            } else {
                ++it;
            }
        }
        if (stopping) return;

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The message belongs to curl and becomes invalid once the handle is removed, so both
            // values are copied first.
            CURL* easy = message->easy_handle;
            CURLcode code = message->data.result;
            curl_multi_remove_handle(multi, easy);
            auto it = std::find_if(active.begin(), active.end(), [easy](const auto& t) { return t->easy == easy; });
            if (it == active.end()) continue;
            // This pointer keeps the transfer alive through Finish after its entry in the active
            // list is gone.
            std::shared_ptr<Transfer> done = std::move(*it);
            active.erase(it);
            finished();
            done->Finish(code);
        }
        // Sleeps until there is socket activity, a curl timer, a wake-up or one second has passed.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace platform
