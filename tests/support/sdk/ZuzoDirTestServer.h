#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "sdk/config/ZuzoDir/ZuzoDirJson.h"
#include "support/platform/LoopbackHttpServer.h"

namespace outpost::test {

// A ZuzoDir server on 127.0.0.1 for tests: scripted answers of "POST /api/v4/config"
// (status, body, content type, delay), segmentation files served under "/cdn/", and
// every request recorded.
class ZuzoDirTestServer {
public:
    static constexpr const char* c_ConfigPath = "/api/v4/config";

    // The host to configure the client with.
    std::string Host() const { return m_server.BaseUrl(); }
    std::string CdnUrl(const std::string& name) const { return m_server.Url("/cdn/" + name); }

    // Answers of the configuration request in turn (the last one repeats).
    void ScriptConfig(std::vector<ScriptedResponse> answers) { m_server.Script("POST", c_ConfigPath, std::move(answers)); }
    void ScriptConfig(ScriptedResponse answer) { ScriptConfig(std::vector<ScriptedResponse>{std::move(answer)}); }

    // A JSON answer ("application/json").
    static ScriptedResponse Json(const std::string& body, int status = 200);
    // A strict error body {"status":…,"message":…}.
    static ScriptedResponse Error(int status, const std::string& statusText, const std::string& message);
    static ScriptedResponse Delayed(ScriptedResponse answer, std::chrono::milliseconds delay) {
        answer.delay = delay;
        return answer;
    }
    // A sound answer with the given groups ({"id","type","hash","conf"} objects) and,
    // when given, the segmentation file's address and digest.
    static Nuvio::Sdk::ZuzoDir::Json Answer(Nuvio::Sdk::ZuzoDir::Json groups, const std::string& fileUrl = {},
                                            const std::string& fileMd5 = {});

    // Serves the bytes at CdnUrl(name).
    void ServeCdnFile(const std::string& name, const std::vector<uint8_t>& bytes, int status = 200);
    void ScriptCdn(const std::string& name, std::vector<ScriptedResponse> answers) {
        m_server.Script("GET", "/cdn/" + name, std::move(answers));
    }

    size_t ConfigRequestCount() const { return m_server.RequestCount("POST", c_ConfigPath); }
    size_t CdnRequestCount(const std::string& name) const { return m_server.RequestCount("GET", "/cdn/" + name); }
    // The bodies of the configuration requests, parsed, in arrival order.
    std::vector<Nuvio::Sdk::ZuzoDir::Json> ConfigRequestBodies() const;
    std::vector<RecordedRequest> Requests() const { return m_server.Requests(); }

    LoopbackHttpServer& Server() { return m_server; }

    // Lowercase hexadecimal MD5 of bytes.
    static std::string Md5Hex(const std::vector<uint8_t>& bytes);

private:
    LoopbackHttpServer m_server;
};

// A listener on 127.0.0.1 that accepts every connection and resets it at once, before
// any answer: a "connection reset by peer" for the client.
class ResettingListener {
public:
    ResettingListener();
    ~ResettingListener();
    ResettingListener(const ResettingListener&) = delete;
    ResettingListener& operator=(const ResettingListener&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    size_t Accepted() const { return m_accepted.load(); }

private:
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<size_t> m_accepted{0};
    std::thread m_thread;
};

// An address on 127.0.0.1 where nothing listens (the connection is refused).
std::string RefusingUrl();

}  // namespace outpost::test
