#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/foundation/Http/HttpRequestCore.h"
#include "sdk/foundation/Http/HttpResponse.h"
#include "sdk/foundation/Http/IHttpAuthentication.h"
#include "sdk/foundation/Http/IHttpRequest.h"

namespace Nuvio::Sdk::Foundation {

// How a built request turns a successful answer into its response type.
template <class TResponse>
struct HttpResponseReading;

// Status and text; no type to read into.
template <>
struct HttpResponseReading<HttpResponse<void>> {
    static constexpr HttpBodyKind c_Kind = HttpBodyKind::Text;
    static void Read(HttpResponse<void>& _out, const HttpResponseMessage& _message, const std::string& _text) {
        _out.StatusCode = _message.status;
        _out.ContentString = _text;
    }
};

// A text body is the text itself; any other type is read from JSON (a JSON content type
// is required), leniently as the type's from_json allows.
template <class T>
struct HttpResponseReading<HttpResponse<T>> {
    static constexpr HttpBodyKind c_Kind = std::is_same_v<T, std::string> ? HttpBodyKind::Text : HttpBodyKind::Json;
    static void Read(HttpResponse<T>& _out, const HttpResponseMessage& _message, const std::string& _text) {
        _out.StatusCode = _message.status;
        _out.ContentString = _text;
        if constexpr (std::is_same_v<T, std::string>) {
            _out.Response = _text;
        } else {
            _out.Response = nlohmann::json::parse(_text).template get<T>();
        }
    }
};

// The answer as it came (status, headers, body bytes).
template <>
struct HttpResponseReading<HttpResponseMessage> {
    static constexpr HttpBodyKind c_Kind = HttpBodyKind::Raw;
    static void Read(HttpResponseMessage& _out, const HttpResponseMessage& _message, const std::string&) {
        _out = _message;
    }
};

template <class TResponse>
class HttpRequest final : public IHttpRequest<TResponse> {
public:
    explicit HttpRequest(std::shared_ptr<const HttpRequestCore> _core) : m_Core(std::move(_core)) {}

    platform::Task<TResponse> ExecuteAsync(platform::CancellationToken _cancellation = {}) override {
        return Run(m_Core, std::move(_cancellation));
    }
    const HttpRequestDefinition& Definition() const { return m_Core->Definition(); }

private:
    // Not a coroutine itself (one inside this class template trips a compiler bug under
    // the undefined-behaviour sanitizer); the awaiter still resumes on its own context.
    static platform::Task<TResponse> Run(std::shared_ptr<const HttpRequestCore> _core,
                                         platform::CancellationToken _cancellation) {
        auto result = std::make_shared<TResponse>();
        auto inner = HttpRequestCore::Execute(std::move(_core), HttpResponseReading<TResponse>::c_Kind,
                                              ReaderInto(result), std::move(_cancellation));
        auto completion = std::make_shared<platform::TaskCompletionSource<TResponse>>();
        // The producer keeps the state alive while it runs its continuations.
        auto* state = inner.StatePtr().get();
        state->OnDone([completion, result, state] {
            if (auto error = state->Exception()) {
                completion->TrySetException(error);
            } else {
                completion->TrySetResult(std::move(*result));
            }
        });
        return completion->GetTask();
    }
    static HttpRequestCore::BodyReader ReaderInto(std::shared_ptr<TResponse> _result) {
        return [_result](const HttpResponseMessage& _message, const std::string& _text) {
            HttpResponseReading<TResponse>::Read(*_result, _message, _text);
        };
    }

    std::shared_ptr<const HttpRequestCore> m_Core;
};

// Serialiser settings of a JSON request body.
struct JsonSerializerSettings {
    // Spaces of indentation; negative writes the compact form.
    int32_t Indent = -1;
};

// The state shared by every builder: one builder per request. After Build every setter
// throws InvalidOperationException "The builder has already been built!".
class HttpRequestBuilderState {
public:
    const HttpRequestDefinition& Definition() const { return m_Definition; }
    bool IsBuilt() const { return m_Built; }

protected:
    HttpRequestBuilderState(std::string _method, Uri _uri);
    void EnsureNotBuilt() const;
    void SetJsonBody(const std::string& _json);
    void AddHeaderChecked(std::string _name, std::string _value);
    void AddQuery(std::string _name, std::string _value);
    std::shared_ptr<const HttpRequestCore> Freeze();

    HttpRequestDefinition m_Definition;

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> m_QueryParams;
    bool m_Built = false;
};

// The builder of a request whose answer is TResponse. Each operation returns the builder.
template <class TResponse>
class TypedHttpRequestBuilder final : public HttpRequestBuilderState {
public:
    using Self = TypedHttpRequestBuilder;

    TypedHttpRequestBuilder(std::string _method, Uri _uri) : HttpRequestBuilderState(std::move(_method), std::move(_uri)) {}

    Self& UseHttpClient(std::string _name) {
        EnsureNotBuilt();
        m_Definition.HttpClientName = std::move(_name);
        return *this;
    }
    // The time limit of one attempt (100 s unless set).
    Self& SetSingleRequestTimeout(platform::Duration _timeout) {
        EnsureNotBuilt();
        m_Definition.SingleRequestTimeout = _timeout;
        return *this;
    }
    // The largest answer body accepted; a larger one fails the attempt while it arrives.
    Self& SetMaxResponseBytes(size_t _maxBytes) {
        EnsureNotBuilt();
        m_Definition.MaxResponseBytes = _maxBytes;
        return *this;
    }
    // The limit of the whole execution, every attempt and wait included.
    Self& SetTotalTimeout(platform::Duration _timeout) {
        EnsureNotBuilt();
        m_Definition.TotalTimeout = _timeout;
        return *this;
    }
    // Resolves the host name first, waiting at most this long.
    Self& SetDnsTimeout(platform::Duration _timeout) {
        EnsureNotBuilt();
        m_Definition.DnsTimeout = _timeout;
        return *this;
    }
    // Further attempts after a failed one (0 unless set).
    Self& SetRetries(int32_t _amountOfRetries) {
        EnsureNotBuilt();
        m_Definition.Retries = _amountOfRetries;
        return *this;
    }
    Self& SetMetricsOptions(HttpRequestMetricsOptions _options) {
        EnsureNotBuilt();
        m_Definition.MetricsOptions = std::move(_options);
        return *this;
    }
    // gzip.
    Self& SetCompression() { return SetCompression(HttpCompression::Gzip); }
    Self& SetCompression(HttpCompression _compression) {
        EnsureNotBuilt();
        m_Definition.Compression = _compression;
        return *this;
    }
    // The "Authorization" header with the authentication's value; none adds nothing.
    Self& AddAuthorization(const IHttpAuthentication* _authentication) {
        EnsureNotBuilt();
        if (!_authentication) return *this;
        if (auto value = _authentication->GetAuthorizationHeaderValue()) AddHeaderChecked("Authorization", *value);
        return *this;
    }
    Self& AddAuthorization(const std::shared_ptr<IHttpAuthentication>& _authentication) {
        return AddAuthorization(_authentication.get());
    }
    Self& AddHeader(std::string _name, std::string _value) {
        AddHeaderChecked(std::move(_name), std::move(_value));
        return *this;
    }
    // Appended to the URI, encoded, at Build.
    Self& AddQueryParameter(std::string _name, std::string _value) {
        AddQuery(std::move(_name), std::move(_value));
        return *this;
    }
    // The JSON text is the body, sent as "application/json".
    Self& SetJsonRequestBody(const std::string& _json) {
        SetJsonBody(_json);
        return *this;
    }
    Self& SetJsonRequestBody(const char* _json) { return SetJsonRequestBody(std::string(_json ? _json : "")); }
    // The payload serialised (by its to_json: JSON member names, absent values as null).
    template <class T>
    Self& SetJsonRequestBody(const T& _payload, const JsonSerializerSettings& _settings = {}) {
        EnsureNotBuilt();
        return SetJsonRequestBody(nlohmann::json(_payload).dump(_settings.Indent));
    }
    template <class T>
    Self& SetJsonPayload(const T& _payload, const JsonSerializerSettings& _settings) {
        return SetJsonRequestBody(_payload, _settings);
    }

    // Seams: the clock of time-outs and waits, the metrics factory, the logger and the
    // host-name resolver of the DNS phase (defaults: the installed ones, the system resolver).
    Self& UseClock(std::shared_ptr<platform::IClock> _clock) {
        EnsureNotBuilt();
        m_Definition.Clock = std::move(_clock);
        return *this;
    }
    Self& UseMetricRecorderFactory(std::shared_ptr<Metrics::IMetricRecorderFactory> _factory) {
        EnsureNotBuilt();
        m_Definition.MetricRecorderFactory = std::move(_factory);
        return *this;
    }
    Self& UseLogger(std::shared_ptr<Logging::ILogger> _logger) {
        EnsureNotBuilt();
        m_Definition.Logger = std::move(_logger);
        return *this;
    }
    Self& UseDnsResolver(std::function<platform::Task<void>(std::string, platform::CancellationToken)> _resolver) {
        EnsureNotBuilt();
        m_Definition.DnsResolver = std::move(_resolver);
        return *this;
    }

    // Freezes the builder.
    std::shared_ptr<IHttpRequest<TResponse>> Build() { return std::make_shared<HttpRequest<TResponse>>(Freeze()); }
};

// Entry points: one builder per request.
class HttpRequestBuilder {
public:
    // POST; a successful answer's JSON body is read into T.
    template <class T>
    static TypedHttpRequestBuilder<HttpResponse<T>> Post(const Uri& _uri) {
        return TypedHttpRequestBuilder<HttpResponse<T>>("POST", _uri);
    }
    // POST; the answer's status. The text form throws UriFormatException at once for a
    // text that is not a valid absolute URI (the empty text included).
    static TypedHttpRequestBuilder<HttpResponse<>> Post(const std::string& _url) { return Post(Uri(_url)); }
    static TypedHttpRequestBuilder<HttpResponse<>> Post(const Uri& _uri) {
        return TypedHttpRequestBuilder<HttpResponse<>>("POST", _uri);
    }
    // GET; the raw answer (status, headers, body bytes).
    static TypedHttpRequestBuilder<HttpResponseMessage> GetRaw(const std::string& _url) { return GetRaw(Uri(_url)); }
    static TypedHttpRequestBuilder<HttpResponseMessage> GetRaw(const Uri& _uri) {
        return TypedHttpRequestBuilder<HttpResponseMessage>("GET", _uri);
    }
};

}  // namespace Nuvio::Sdk::Foundation
