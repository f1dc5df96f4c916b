#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace outpost::test {

// One scripted answer of the loopback server.
struct ScriptedResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    // Held back this long before answering (cut short when the server stops).
    std::chrono::milliseconds delay{0};
};

// What the server received. A gzip request body is already decoded in `body`; the
// "Content-Encoding" header tells that it came compressed.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;  // without "?"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::string Header(const std::string& name) const;  // first of that name, no case; "" when absent
    bool HasHeader(const std::string& name) const;
};

// An HTTP server on 127.0.0.1 (a free port) for tests: answers come from scripts per method
// and path, every request is recorded and counted. Unscripted paths answer 404.
class LoopbackHttpServer {
public:
    using Handler = std::function<ScriptedResponse(const RecordedRequest&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return m_port; }
    std::string BaseUrl() const;                  // "http://127.0.0.1:<port>"
    std::string Url(const std::string& path) const;  // BaseUrl() + path

    // Answers of `method` `path` in turn; the last one repeats once the others are used.
    void Script(const std::string& method, const std::string& path, std::vector<ScriptedResponse> answers);
    void Script(const std::string& method, const std::string& path, ScriptedResponse answer) {
        Script(method, path, std::vector<ScriptedResponse>{std::move(answer)});
    }
    // A computed answer; takes precedence over a script of the same method and path.
    void Handle(const std::string& method, const std::string& path, Handler handler);

    size_t RequestCount() const;
    size_t RequestCount(const std::string& method, const std::string& path) const;
    std::vector<RecordedRequest> Requests() const;
    RecordedRequest LastRequest() const;
    // Waits (really) until `count` requests arrived; false after `limit`.
    bool WaitForRequests(size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) const;

    void Stop();

private:
    struct Impl;
    ScriptedResponse Answer(const RecordedRequest& request);

    std::unique_ptr<Impl> m_impl;
    int m_port = 0;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cv;
    bool m_stopping = false;
    std::map<std::pair<std::string, std::string>, std::vector<ScriptedResponse>> m_scripts;
    std::map<std::pair<std::string, std::string>, size_t> m_scriptPosition;
    std::map<std::pair<std::string, std::string>, Handler> m_handlers;
    std::vector<RecordedRequest> m_requests;
    std::thread m_thread;
};

}  // namespace outpost::test
