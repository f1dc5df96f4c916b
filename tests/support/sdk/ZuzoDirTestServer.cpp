/*
 * Builds the scripted answers of the fake ZuzoDir server and provides two ways for a connection to
 * fail. The answer builders only assemble data; nothing is served until the result is scripted on
 * the server, which ServeCdnFile does itself. ResettingListener accepts connections on its own
 * thread and drops them with a reset, while RefusingUrl gives an address with no listener behind
 * it. Both get their port from the same bind helper.
 */
#include "support/sdk/ZuzoDirTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/text/Md5.h"

#include <stdexcept>

namespace outpost::test {

using Nuvio::Sdk::ZuzoDir::Json;

ScriptedResponse ZuzoDirTestServer::Json(const std::string& body, int status) {
    ScriptedResponse answer;
    answer.status = status;
    answer.body = body;
    answer.contentType = "application/json; charset=utf-8";
    return answer;
}

ScriptedResponse ZuzoDirTestServer::Error(int status, const std::string& statusText, const std::string& message) {
    // Inside this class's members plain `Json` means the static function above, not the alias, so
    // the JSON type is spelled out in full.
    Nuvio::Sdk::ZuzoDir::Json body = Nuvio::Sdk::ZuzoDir::Json::object();
    body["status"] = statusText;
    body["message"] = message;
    return ZuzoDirTestServer::Json(body.dump(), status);
}

Nuvio::Sdk::ZuzoDir::Json ZuzoDirTestServer::Answer(Nuvio::Sdk::ZuzoDir::Json groups, const std::string& fileUrl,
                                                    const std::string& fileMd5) {
    auto answer = Nuvio::Sdk::ZuzoDir::Json::object();
    // "file" is left out altogether when there is no address; a digest without an address is
    // dropped.
    if (!fileUrl.empty()) answer["file"] = {{"url", fileUrl}, {"md5", fileMd5}};
    answer["variant_ids"] = Nuvio::Sdk::ZuzoDir::Json::array();
    answer["warnings"] = Nuvio::Sdk::ZuzoDir::Json::array();
    answer["config_groups"] = std::move(groups);
    return answer;
}

void ZuzoDirTestServer::ServeCdnFile(const std::string& name, const std::vector<uint8_t>& bytes, int status) {
    ScriptedResponse answer;
    answer.status = status;
    answer.body.assign(bytes.begin(), bytes.end());
    answer.contentType = "application/octet-stream";
    ScriptCdn(name, {answer});
}

std::vector<Nuvio::Sdk::ZuzoDir::Json> ZuzoDirTestServer::ConfigRequestBodies() const {
    std::vector<Nuvio::Sdk::ZuzoDir::Json> bodies;
    for (const auto& request : m_server.Requests()) {
        // The server logs segmentation file requests too, so only POSTs to the configuration path
        // are kept.
        if (request.method == "POST" && request.path == c_ConfigPath) {
            bodies.push_back(Nuvio::Sdk::ZuzoDir::Json::parse(request.body));
        }
    }
    return bodies;
}

std::string ZuzoDirTestServer::Md5Hex(const std::vector<uint8_t>& bytes) {
    return platform::Md5::ToHex(platform::Md5::Hash(bytes));
}

namespace {
// Binds a loopback socket and reports its port, but doesn't call listen(): ResettingListener does
// that itself, and RefusingUrl relies on it not being done. The caller owns the returned
// descriptor.
int Listen(int* port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) throw std::runtime_error("cannot open a socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so parallel test runs don't collide. getsockname()
    // then writes the chosen port back into `address`.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(s);
        throw std::runtime_error("cannot bind 127.0.0.1");
    }
    *port = ntohs(address.sin_port);
    return s;
}
}  // namespace

ResettingListener::ResettingListener() {
    m_socket = Listen(&m_port);
    if (::listen(m_socket, 16) != 0) throw std::runtime_error("cannot listen on 127.0.0.1");
    m_thread = std::thread([this] {
        while (!m_stopping.load()) {
            pollfd poll{m_socket, POLLIN, 0};
            // The 20 ms timeout lets the loop look at m_stopping regularly; a bare accept() would
            // block the destructor's join until another client came.
            if (::poll(&poll, 1, 20) <= 0) continue;
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0) continue;
            // Counted before the close, so a client that has seen its reset finds itself included
            // in Accepted().
            ++m_accepted;
            linger reset{1, 0};  // close with RST instead of FIN
            ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
            ::close(client);
        }
    });
}

ResettingListener::~ResettingListener() {
    // The thread must have ended before the socket is closed, since it still polls and accepts on
    // that descriptor.
    m_stopping = true;
    if (m_thread.joinable()) m_thread.join();
    ::close(m_socket);
}

std::string RefusingUrl() {
    int port = 0;
    const int s = Listen(&port);  // bound, never listening: connections are refused
    ::close(s);
    return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace outpost::test
