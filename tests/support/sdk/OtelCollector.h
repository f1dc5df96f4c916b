#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace outpost::test {

// What the collector does with one request.
struct CollectorAnswer {
    enum class Kind {
        Status,  // answers with `status` (after `delay`)
        Reset,   // reads the request, then resets the connection without answering
    };
    Kind kind = Kind::Status;
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};

    static CollectorAnswer Status(int _status) { return {Kind::Status, _status, {}, {}}; }
    static CollectorAnswer Ok() { return Status(200); }
    // Held back for `_delay` (cut short when the collector stops).
    static CollectorAnswer Slow(std::chrono::milliseconds _delay, int _status = 200) {
        return {Kind::Status, _status, {}, _delay};
    }
    static CollectorAnswer Reset() { return {Kind::Reset, 0, {}, {}}; }
};

// One request as the collector read it.
struct CollectedRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // First header of that name (compared without case); "" when absent.
    std::string Header(const std::string& _name) const;
    bool HasHeader(const std::string& _name) const;
    std::string Authorization() const { return Header("Authorization"); }
    std::string ContentType() const { return Header("Content-Type"); }
};

// A telemetry collector on 127.0.0.1 (a free port) for tests, over plain sockets so that it
// can also misbehave: every request (any method and path) is read whole and recorded, then
// answered from the script (answers in turn, the last one repeating; 200 when unscripted),
// each connection on its own thread so that a slow answer holds up no other request.
class OtelCollector {
public:
    OtelCollector();
    ~OtelCollector();
    OtelCollector(const OtelCollector&) = delete;
    OtelCollector& operator=(const OtelCollector&) = delete;

    int Port() const { return m_Port; }
    std::string Url(const std::string& _path = "/v1/metrics") const;

    void Script(std::vector<CollectorAnswer> _answers);
    void Script(CollectorAnswer _answer) { Script(std::vector<CollectorAnswer>{std::move(_answer)}); }

    size_t RequestCount() const;
    std::vector<CollectedRequest> Requests() const;
    CollectedRequest LastRequest() const;
    // Waits (really) until `_count` requests were read; false after `_limit`.
    bool WaitForRequests(size_t _count, std::chrono::milliseconds _limit = std::chrono::milliseconds(5000)) const;
    // Connections that were accepted but whose request never arrived whole.
    size_t IncompleteConnections() const { return m_Incomplete.load(); }

    void Stop();

private:
    void AcceptLoop();
    void Serve(int _socket);
    CollectorAnswer NextAnswer();

    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stopping{false};
    std::atomic<size_t> m_Incomplete{0};
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Changed;
    std::vector<CollectorAnswer> m_Script;
    size_t m_ScriptPosition = 0;
    std::vector<CollectedRequest> m_Requests;
    std::vector<std::thread> m_Connections;
    std::thread m_Acceptor;
};

}  // namespace outpost::test
