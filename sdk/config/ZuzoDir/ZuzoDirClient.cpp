/*
 * Sends the two ZuzoDir requests and gives their failures one common exception type. GetConfig
 * posts the serialized payload, lets the reader below parse the answer, keeps either the answer or
 * the failure, raises RequestCompleted and only then returns or rethrows. GetRawCdnFile downloads
 * bytes under a size limit and raises no event. Failures they catch reach the caller as
 * ZuzoDirRequestException with the original as its inner exception. The static helpers build the
 * event's error text and pick the richest exception the answer allows.
 */
#include "sdk/config/ZuzoDir/ZuzoDirClient.h"

#include <chrono>

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"
#include "sdk/foundation/Http/HttpRequestBuilder.h"

// The answer is read with this module's own parser: it keeps the members of every group
// in their order and refuses malformed segment bit arrays.
template <>
struct Nuvio::Sdk::Foundation::HttpResponseReading<
    Nuvio::Sdk::Foundation::HttpResponse<Nuvio::Sdk::ZuzoDir::ZuzoDirConfigResponse>> {
    // The specialization has to stand before GetConfig, since C++ forbids specializing a template
    // after its first implicit instantiation.
    static constexpr HttpBodyKind c_Kind = HttpBodyKind::Json;
    static void Read(HttpResponse<Nuvio::Sdk::ZuzoDir::ZuzoDirConfigResponse>& _out,
                     const HttpResponseMessage& _message, const std::string& _text) {
        // Status and text are stored before parsing, so both are already in place if Parse throws.
        _out.StatusCode = _message.status;
        _out.ContentString = _text;
        _out.Response = Nuvio::Sdk::ZuzoDir::ZuzoDirConfigResponse::Parse(_text);
    }
};

namespace Nuvio::Sdk::ZuzoDir {

using Foundation::HttpRequestBuilder;
using Foundation::HttpRequestExecutionException;
using Foundation::HttpResponseMessage;

namespace {

// Matches by substring on an ASCII-lowered copy, so the parts in the list must be lower case.
// "Set-Cookie" becomes "set-cookie" and matches "cookie"; "WWW-Authenticate" matches
// "authenticat", which also covers "authentication".
bool IsSensitiveHeader(const std::string& name) {
    std::string lower;
    for (char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    for (const char* part : {"cookie", "authorization", "authenticat", "token", "api-key", "apikey", "secret"}) {
        if (lower.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

ZuzoDirClient::ZuzoDirClient(ZuzoDirClientConfig config, std::shared_ptr<Logging::ILogger> logger,
                             std::shared_ptr<platform::IClock> clock)
    : _config(std::move(config)), _logger(std::move(logger)), _clock(std::move(clock)) {}

// The body is left out, and a withheld header vanishes entirely, name included.
std::string ZuzoDirClient::DescribeResponse(const HttpResponseMessage& response) {
    std::string text = "StatusCode: " + std::to_string(response.status) + ", ReasonPhrase: '" + response.reason +
                       "', Version: " + response.version + ", Headers:\n{\n";
    for (const auto& [name, value] : response.headers) {
        if (IsSensitiveHeader(name)) continue;
        text += "  " + name + ": " + value + "\n";
    }
    return text + "}";
}

// Without a response the text ends after the colon, as in "Error code 503: ".
std::string ZuzoDirClient::ErrorText(const HttpRequestExecutionException& failure) {
    const auto& response = failure.HttpResponseMessage();
    return "Error code " + std::to_string(failure.StatusCode()) + ": " + (response ? DescribeResponse(*response) : "");
}

// Falls back in steps: no response or an empty body gives the plain status exception, and so does
// a body that TryParse refuses, such as an HTML page from a proxy. Only a strict error body adds
// its status and message.
ZuzoDirRequestException ZuzoDirClient::ToRequestException(const HttpRequestExecutionException& failure) {
    const auto& response = failure.HttpResponseMessage();
    if (!response || response->body.empty()) return ZuzoDirRequestException(failure);
    if (auto error = ZuzoDirErrorResponse::TryParse(response->Text())) {
        return ZuzoDirRequestException(std::move(*error), failure);
    }
    return ZuzoDirRequestException(failure);
}

platform::Task<ZuzoDirConfigResponse> ZuzoDirClient::GetConfig(PostConfigRequestBody payload,
                                                               platform::CancellationToken cancellationToken) {
    // Measured on the steady clock, not on _clock, so the duration is real elapsed time even when
    // an injected clock drives the request.
    const auto started = std::chrono::steady_clock::now();
    OptionalString error;
    std::exception_ptr failure;
    std::optional<ZuzoDirConfigResponse> answer;
    _logger->LogTrace("Fetching ZuzoDir config");
    try {
        auto builder = HttpRequestBuilder::Post<ZuzoDirConfigResponse>(Foundation::Uri(_config.ConfigRequestUrl()));
        builder.SetRetries(_config.RequestRetryCount())
            .SetJsonRequestBody(payload.Serialize())
            .UseHttpClient(c_ConfigHttpClientName)
            .SetSingleRequestTimeout(_config.SingleRequestTimeout());
        if (_clock) builder.UseClock(_clock);
        auto request = builder.Build();
        auto response = co_await request->ExecuteAsync(cancellationToken);
        answer = std::move(response.Response);
    } catch (const HttpRequestExecutionException& e) {
        error = ErrorText(e);
        failure = std::make_exception_ptr(ToRequestException(e));
    } catch (const std::exception& e) {
        error = Configuration::FullTypeName(typeid(e)) + ": " + e.what();
        failure = std::make_exception_ptr(ZuzoDirRequestException(std::current_exception()));
    }
    const auto duration = std::chrono::steady_clock::now() - started;
    // Both outcomes pass here, so handlers run before the caller sees the result; error is none on
    // success. The payload is the coroutine's own copy, so UserId is still valid after the await.
    RaiseRequestCompleted(CompletedRequestInfo(_config.ConfigRequestPath(), payload.UserId, duration, error));
    if (failure) std::rethrow_exception(failure);
    // With no failure stored the try block ran to its end, so answer holds a value.
    co_return std::move(*answer);
}

platform::Task<std::shared_ptr<const ByteBuffer>> ZuzoDirClient::GetRawCdnFile(
    std::string cdnFileUrl, platform::CancellationToken cancellationToken) {
    _logger->LogTrace("Fetching ZuzoDir CDN file");
    std::exception_ptr failure;
    try {
        // Checked inside the try block, so a bad address also surfaces as ZuzoDirRequestException,
        // with the ArgumentException as its inner exception.
        if (!ZuzoDirClientConfig::IsHttpUrl(cdnFileUrl)) {
            throw Configuration::ArgumentException("The segmentation file address must be an http or https URL.",
                                                   "cdnFileUrl");
        }
        auto builder = HttpRequestBuilder::GetRaw(cdnFileUrl);
        builder.SetRetries(_config.RequestRetryCount())
            .SetSingleRequestTimeout(_config.SingleRequestTimeout())
            .UseHttpClient(c_CdnHttpClientName)
            .SetMaxResponseBytes(static_cast<size_t>(_config.MaxCdnFileBytes()));
        if (_clock) builder.UseClock(_clock);
        auto request = builder.Build();
        HttpResponseMessage response = co_await request->ExecuteAsync(cancellationToken);
        if (static_cast<int64_t>(response.body.size()) > _config.MaxCdnFileBytes()) {  // belt and braces
            throw InvalidDataException("The segmentation file is larger than " +
                                       std::to_string(_config.MaxCdnFileBytes()) + " bytes.");
        }
        // The body is moved into the shared buffer, so a file of several megabytes isn't copied.
        co_return std::make_shared<const ByteBuffer>(std::move(response.body));
    } catch (...) {
        failure = std::current_exception();
    }
    // This constructor gives the general message even for an HTTP failure; callers find the status
    // through HttpInnerException and a time-out through HttpRequestTimeout.
    throw ZuzoDirRequestException(failure);
}

void ZuzoDirClient::RaiseRequestCompleted(const CompletedRequestInfo& info) const {
    RequestCompleted.InvokeEach([&](const auto& handler) {
        // The try block sits inside the loop body, so one throwing handler neither stops the rest
        // nor changes the outcome of GetConfig.
        try {
            handler(info);
        } catch (...) {
            _logger->LogError("Error while invoking RequestCompleted", std::current_exception());
        }
    });
}

}  // namespace Nuvio::Sdk::ZuzoDir
