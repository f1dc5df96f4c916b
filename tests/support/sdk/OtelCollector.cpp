/*
 * Runs a small HTTP server on the loopback interface that records complete requests and answers
 * them from a script. One thread accepts connections and gives each its own thread, which reads a
 * single request, stores it, picks the next answer and closes the socket. Requests, script
 * position and connection threads share m_Mutex, while m_Changed wakes tests waiting for requests
 * as well as delayed answers. Stop ends the acceptor before the connection threads, and the
 * destructor calls it too.
 */
#include "support/sdk/OtelCollector.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/text/TextUtil.h"

namespace outpost::test {

namespace {

// Bounds each wait on a socket, and thereby how long an idle loop takes to notice m_Stopping.
constexpr int c_PollMilliseconds = 20;

std::string Trim(const std::string& _text) {
    size_t begin = 0;
    size_t end = _text.size();
    while (begin < end && (_text[begin] == ' ' || _text[begin] == '\t')) ++begin;
    while (end > begin && (_text[end - 1] == ' ' || _text[end - 1] == '\t' || _text[end - 1] == '\r')) --end;
    return _text.substr(begin, end - begin);
}

void SendAll(int _socket, const std::string& _data) {
    size_t sent = 0;
    while (sent < _data.size()) {
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns writing to a
        // closed connection into an error instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(_socket, _data.data() + sent, _data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

const char* Reason(int _status) {
    switch (_status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

}  // namespace

// Gives the first match without regard to ASCII case, and an empty string when the header is
// absent; HasHeader tells an absent header from an empty one.
std::string CollectedRequest::Header(const std::string& _name) const {
    for (const auto& [name, value] : headers) {
        if (platform::EqualsIgnoreCaseAscii(name, _name)) return value;
    }
    return {};
}

bool CollectedRequest::HasHeader(const std::string& _name) const {
    for (const auto& header : headers) {
        if (platform::EqualsIgnoreCaseAscii(header.first, _name)) return true;
    }
    return false;
}

OtelCollector::OtelCollector() {
    m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_Listener < 0) throw std::runtime_error("collector: no socket");
    int yes = 1;
    ::setsockopt(m_Listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so parallel tests do not compete for a fixed one;
    // getsockname below reads the choice.
    address.sin_port = 0;
    if (::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_Listener, 64) != 0) {
        ::close(m_Listener);
        throw std::runtime_error("collector: cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof(address);
    ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_Port = ntohs(address.sin_port);
    // Started last, because the loop uses the listening socket at once and a constructor that
    // throws must not leave a running thread behind.
    m_Acceptor = std::thread([this] { AcceptLoop(); });
}

OtelCollector::~OtelCollector() { Stop(); }

std::string OtelCollector::Url(const std::string& _path) const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + _path;
}

// Replaces the former script and starts again at its first answer, also in the middle of a test.
void OtelCollector::Script(std::vector<CollectorAnswer> _answers) {
    std::lock_guard lock(m_Mutex);
    m_Script = std::move(_answers);
    m_ScriptPosition = 0;
}

CollectorAnswer OtelCollector::NextAnswer() {
    std::lock_guard lock(m_Mutex);
    if (m_Script.empty()) return CollectorAnswer::Ok();
    // The index stops at the last entry, which then repeats: with three answers, five requests get
    // entries 0, 1, 2, 2 and 2.
    CollectorAnswer answer = m_Script[std::min(m_ScriptPosition, m_Script.size() - 1)];
    ++m_ScriptPosition;
    return answer;
}

size_t OtelCollector::RequestCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Requests.size();
}

std::vector<CollectedRequest> OtelCollector::Requests() const {
    std::lock_guard lock(m_Mutex);
    return m_Requests;
}

CollectedRequest OtelCollector::LastRequest() const {
    std::lock_guard lock(m_Mutex);
    return m_Requests.empty() ? CollectedRequest{} : m_Requests.back();
}

bool OtelCollector::WaitForRequests(size_t _count, std::chrono::milliseconds _limit) const {
    std::unique_lock lock(m_Mutex);
    // The predicate is checked before waiting and once more at the limit, so requests that have
    // already arrived count and the result reflects the final state.
    return m_Changed.wait_for(lock, _limit, [&] { return m_Requests.size() >= _count; });
}

void OtelCollector::Stop() {
    // Only the first call does the work, so the destructor may follow an explicit Stop.
    if (m_Stopping.exchange(true)) return;
    m_Changed.notify_all();
    // Once the acceptor has ended, no further connection thread can be added, so the list taken
    // below is complete.
    if (m_Acceptor.joinable()) m_Acceptor.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(m_Mutex);
        // Takes the threads out under the lock but joins them without it, because a connection
        // thread needs the same mutex to record its request and would otherwise never finish.
        connections.swap(m_Connections);
    }
    m_Changed.notify_all();
    for (auto& connection : connections) connection.join();
    if (m_Listener >= 0) ::close(m_Listener);
    m_Listener = -1;
}

void OtelCollector::AcceptLoop() {
    while (!m_Stopping.load()) {
        pollfd waiting{m_Listener, POLLIN, 0};
        // A timeout or an error leads back to the loop condition, so m_Stopping is checked
        // regularly even when no client connects.
        if (::poll(&waiting, 1, c_PollMilliseconds) <= 0) continue;
        const int connection = ::accept(m_Listener, nullptr, nullptr);
        if (connection < 0) continue;
        std::lock_guard lock(m_Mutex);
        // The thread object is added under the lock because Stop swaps the list out; it stays
        // there until then, even after its connection has ended.
        m_Connections.emplace_back([this, connection] { Serve(connection); });
    }
}

void OtelCollector::Serve(int _socket) {
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    bool continued = false;
    CollectedRequest request;
    char buffer[8192];
    // Reads until the whole request is there (or the client or the collector gives up).
    for (;;) {
        // The 4 is the length of the blank-line separator: with headers ending at offset 120 and a
        // content length of 10, the request is complete at 134 bytes.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
        pollfd waiting{_socket, POLLIN, 0};
        if (m_Stopping.load()) break;
        if (::poll(&waiting, 1, c_PollMilliseconds) <= 0) continue;
        const ssize_t n = ::recv(_socket, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        data.append(buffer, static_cast<size_t>(n));
        // Searches all data received so far, because the separator can be split between two reads.
        // The headers are parsed once, in the pass that finds it.
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            size_t lineEnd = data.find("\r\n");
            const std::string requestLine = data.substr(0, lineEnd);
            const size_t space = requestLine.find(' ');
            const size_t secondSpace = requestLine.find(' ', space + 1);
            request.method = requestLine.substr(0, space);
            // For "POST /v1/traces HTTP/1.1" the spaces are at 4 and 15, so the path is the 10
            // characters from offset 5. A query string would stay part of it.
            request.path = requestLine.substr(space + 1, secondSpace - space - 1);
            size_t position = lineEnd + 2;
            while (position < headerEnd) {
                // The separator starts with the line break of the last header, so this search
                // finds an end for that line too.
                const size_t end = data.find("\r\n", position);
                const std::string line = data.substr(position, end - position);
                const size_t colon = line.find(':');
                if (colon != std::string::npos)
                    request.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
                position = end + 2;
            }
            // A missing header gives an empty string, which strtoull turns into 0: the request
            // then counts as having no body.
            contentLength = static_cast<size_t>(std::strtoull(request.Header("Content-Length").c_str(), nullptr, 10));
            // A client that sent this header may hold its body back until it gets the interim
            // response, so the loop answers before reading on.
            if (!continued && platform::EqualsIgnoreCaseAscii(request.Header("Expect"), "100-continue")) {
                continued = true;
                SendAll(_socket, "HTTP/1.1 100 Continue\r\n\r\n");
            }
        }
    }
    // Reached when the client closed early or the collector is stopping. Such a request is counted
    // separately, gets no answer and uses up no script entry.
    if (headerEnd == std::string::npos || data.size() < headerEnd + 4 + contentLength) {
        ++m_Incomplete;
        ::close(_socket);
        return;
    }
    request.body = data.substr(headerEnd + 4, contentLength);
    {
        // Recorded before the answer is chosen and sent, so a client that has its response can
        // rely on the request being visible to the test. This holds for connections that are then
        // reset as well.
        std::lock_guard lock(m_Mutex);
        m_Requests.push_back(request);
    }
    m_Changed.notify_all();

    const CollectorAnswer answer = NextAnswer();
    if (answer.kind == CollectorAnswer::Kind::Reset) {
        linger abort{1, 0};  // close with a reset, not a polite shutdown
        ::setsockopt(_socket, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
        ::close(_socket);
        return;
    }
    if (answer.delay.count() > 0) {
        std::unique_lock lock(m_Mutex);
        // New requests notify the same condition variable; the predicate makes the delay continue
        // through those wake-ups and end early only when the collector stops.
        m_Changed.wait_for(lock, answer.delay, [this] { return m_Stopping.load(); });
    }
    std::string response = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) + "\r\n";
    // Announces the close because each connection serves just one request; a client has to
    // reconnect for the next.
    response += "Content-Type: application/json\r\nContent-Length: " + std::to_string(answer.body.size()) +
                "\r\nConnection: close\r\n\r\n" + answer.body;
    SendAll(_socket, response);
    ::shutdown(_socket, SHUT_WR);
    ::close(_socket);
}

}  // namespace outpost::test
