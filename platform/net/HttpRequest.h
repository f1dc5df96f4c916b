#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/tasks/IClock.h"

namespace platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One HTTP exchange to send. Headers go out in the order given.
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::vector<uint8_t> body;
    // Sends the body gzip-compressed with "Content-Encoding: gzip".
    bool gzipBody = false;
    // Limit of the whole exchange (zero: none).
    Duration timeout = std::chrono::seconds(100);
    // Limit of name resolution and connection (zero: bounded by `timeout` only).
    Duration connectTimeout = Duration::zero();
    // Asks for a compressed answer and hands back the decoded body.
    bool decompressResponse = false;
    // An answer body larger than this fails the request (zero: no cap).
    size_t maxResponseBytes = 0;
    bool followRedirects = true;

    void SetBody(std::string_view text) { body.assign(text.begin(), text.end()); }
    void AddHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
};

// The answer of the server: the last response when redirects were followed.
struct HttpResponse {
    int32_t status = 0;
    std::string reason;   // "OK", "Service Unavailable", ... as the server wrote it
    std::string version;  // "1.1", "2", ...
    HttpHeaders headers;  // in the order received
    std::vector<uint8_t> body;

    std::string Text() const { return std::string(body.begin(), body.end()); }
    bool IsSuccess() const { return status >= 200 && status <= 299; }
    // First header of that name (compared without case), or empty when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
    std::vector<std::string> HeaderValues(std::string_view name) const;
};

// The name of a status as .NET's HttpStatusCode spells it ("ServiceUnavailable"), or the
// number as text when the code has none.
std::string HttpStatusName(int32_t status);

}  // namespace platform
