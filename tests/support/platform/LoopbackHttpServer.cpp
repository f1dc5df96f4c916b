/*
 * Runs an HTTP server on the loopback interface that records requests and gives the answers a test
 * has prepared. The constructor starts a listening thread; each request is copied into a
 * RecordedRequest, passed to Answer, and answered after any scripted delay. The server's threads
 * and the test share the recorded requests, scripts, handlers and stopping flag under m_mutex.
 * Script or Handle must come before the request they answer, which otherwise gets a 404.
 */
#include "support/platform/LoopbackHttpServer.h"

#include <httplib.h>

#include <stdexcept>

#include "platform/text/TextUtil.h"

namespace outpost::test {

// Returns the first match in the recorded list, ignoring ASCII case; an absent header and an empty
// one both give an empty string, which HasHeader tells apart.
std::string RecordedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (platform::EqualsIgnoreCaseAscii(key, name)) return value;
    }
    return {};
}

bool RecordedRequest::HasHeader(const std::string& name) const {
    for (const auto& header : headers) {
        if (platform::EqualsIgnoreCaseAscii(header.first, name)) return true;
    }
    return false;
}

struct LoopbackHttpServer::Impl {
    httplib::Server server;
};

LoopbackHttpServer::LoopbackHttpServer() : m_impl(std::make_unique<Impl>()) {
    auto& server = m_impl->server;
    // One request per connection, so that stopping never waits on an idle keep-alive.
    server.set_keep_alive_max_count(1);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest record;
        record.method = req.method;
        record.path = req.path;
        auto q = req.target.find('?');
        if (q != std::string::npos) record.query = req.target.substr(q + 1);
        for (const auto& [name, value] : req.headers) record.headers.emplace_back(name, value);
        record.body = req.body;
        ScriptedResponse answer = Answer(record);
        if (answer.delay.count() > 0) {
            std::unique_lock lock(m_mutex);
            // Wakes early when Stop sets m_stopping, so a long delay does not hold up the join.
            // The notification of a new request also wakes it, but the predicate sends it back to
            // waiting.
            m_cv.wait_for(lock, answer.delay, [this] { return m_stopping; });
        }
        res.status = answer.status;
        for (const auto& [name, value] : answer.headers) res.set_header(name, value);
        res.set_content(answer.body, answer.contentType);
    };
    const std::string any = ".*";
    server.Get(any, handler);
    server.Post(any, handler);
    server.Put(any, handler);
    server.Patch(any, handler);
    server.Delete(any, handler);
    server.Options(any, handler);
    // Binding happens before the thread starts, so the port the system picked is known to BaseUrl
    // as soon as construction ends.
    m_port = server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    m_thread = std::thread([this] { m_impl->server.listen_after_bind(); });
    while (!m_impl->server.is_running()) std::this_thread::yield();
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

void LoopbackHttpServer::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // Delayed handlers are released first, then the listener is stopped and its thread joined; a
    // second call, such as the destructor's, finds nothing to join.
    m_cv.notify_all();
    m_impl->server.stop();
    if (m_thread.joinable()) m_thread.join();
}

std::string LoopbackHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }
std::string LoopbackHttpServer::Url(const std::string& path) const { return BaseUrl() + path; }

void LoopbackHttpServer::Script(const std::string& method, const std::string& path,
                                std::vector<ScriptedResponse> answers) {
    std::lock_guard lock(m_mutex);
    m_scripts[{method, path}] = std::move(answers);
    m_scriptPosition[{method, path}] = 0;
}

void LoopbackHttpServer::Handle(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(m_mutex);
    m_handlers[{method, path}] = std::move(handler);
}

ScriptedResponse LoopbackHttpServer::Answer(const RecordedRequest& request) {
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        m_cv.notify_all();
        // HEAD is answered from what was set up for GET, though it is recorded as HEAD and counted
        // so by RequestCount.
        auto key = std::make_pair(request.method == "HEAD" ? std::string("GET") : request.method, request.path);
        if (auto h = m_handlers.find(key); h != m_handlers.end()) {
            handler = h->second;
        } else if (auto s = m_scripts.find(key); s != m_scripts.end() && !s->second.empty()) {
            size_t& position = m_scriptPosition[key];
            // The last answer repeats: with two answers, successive requests get index 0, 1, 1 and
            // so on.
            ScriptedResponse answer = s->second[std::min(position, s->second.size() - 1)];
            ++position;
            return answer;
        } else {
            ScriptedResponse missing;
            missing.status = 404;
            missing.body = "not scripted: " + request.method + " " + request.path;
            return missing;
        }
    }
    // Called without m_mutex held, so a handler may itself use Script, Requests or RequestCount
    // without deadlocking.
    return handler(request);
}

size_t LoopbackHttpServer::RequestCount() const {
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

size_t LoopbackHttpServer::RequestCount(const std::string& method, const std::string& path) const {
    std::lock_guard lock(m_mutex);
    size_t n = 0;
    for (const auto& r : m_requests) n += (r.method == method && r.path == path) ? 1 : 0;
    return n;
}

std::vector<RecordedRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

RecordedRequest LoopbackHttpServer::LastRequest() const {
    std::lock_guard lock(m_mutex);
    return m_requests.empty() ? RecordedRequest{} : m_requests.back();
}

bool LoopbackHttpServer::WaitForRequests(size_t count, std::chrono::milliseconds limit) const {
    // The count includes requests recorded before this call, not just new ones; false means the
    // limit passed first.
    std::unique_lock lock(m_mutex);
    return m_cv.wait_for(lock, limit, [&] { return m_requests.size() >= count; });
}

}  // namespace outpost::test
