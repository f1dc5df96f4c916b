/*
 * Runs a frozen request to a final answer or a single kind of exception. The constructor fills in
 * defaults, encodes the body and creates the gauges once; Execute then checks the credentials'
 * transport, optionally resolves the host, and loops over attempts with growing waits. An attempt
 * reports failure as a value, so the loop alone decides whether to retry, and whatever escapes is
 * translated by MapFailure. Time limits are nested: an attempt's token is linked to the
 * execution's token, which is linked to the caller's.
 */
#include "sdk/foundation/Http/HttpRequestCore.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/culture/TimeSpan.h"
#include "platform/net/Dns.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpError.h"
#include "platform/tasks/CancellationTokenSource.h"
#include "platform/tasks/Delay.h"
#include "platform/tasks/WhenAll.h"
#include "platform/text/Gzip.h"
#include "platform/text/TextUtil.h"
#include "sdk/foundation/Http/HttpClients.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/foundation/Reflection/TypeName.h"
#include "sdk/foundation/Stopwatch/ForegroundOnlyStopwatchSource.h"

namespace Nuvio::Sdk::Foundation {

namespace {

using Metrics::MetricLabel;
using Metrics::MetricLabels;

// An exception_ptr reveals its type only when rethrown, so the test is a throw and a catch. The
// pointer must not be null.
bool IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::string Format(std::string pattern, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string token = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted text, so an argument that contains its own token
        // is not expanded again and cannot loop for ever.
        for (auto pos = pattern.find(token); pos != std::string::npos; pos = pattern.find(token, pos + args[i].size()))
            pattern.replace(pos, token.size(), args[i]);
    }
    return pattern;
}

std::string DnsStartedMessage(const std::string& host, platform::Duration timeout) {
    return Format("DNS resolution for {0} started. Timeout: {1}", {host, platform::TimeSpan::FromDuration(timeout).ToString()});
}
std::string DnsFinishedMessage(const std::string& host) { return "DNS resolution for " + host + " finished."; }
std::string AttemptMessage(const Uri& uri, int32_t attempt, int32_t attempts) {
    return Format("HTTP request to {0}{1}. Attempt {2} of {3}",
                  {uri.Host(), uri.LocalPath(), std::to_string(attempt), std::to_string(attempts)});
}
std::string ResponseMessage(const Uri& uri, int32_t status) {
    return Format("HTTP response from {0}{1}: {2}", {uri.Host(), uri.LocalPath(), std::to_string(status)});
}
std::string AttemptFailedMessage(const Uri& uri, const std::exception_ptr& error) {
    return "HTTP request to " + uri.Host() + uri.LocalPath() + " failed. " + TypeName::OfException(error);
}
std::string NonSuccessMessage(int32_t status) {
    return Format("Response finished with status code other than 2xx. Status code: {0} ({1})",
                  {std::to_string(status), platform::HttpStatusName(status)});
}
std::string NoDeserializerMessage(const std::string& contentTypes) {
    return "Could not find a suitable deserializer for content type '" + contentTypes + "'";
}
[[noreturn]] void ThrowDnsTimedOut() {
    throw HttpRequestExecutionException("DNS resolution timed out.", HttpRequestFailureCause::Timeout, 0);
}
[[noreturn]] void ThrowDnsFailed(std::exception_ptr error) {
    throw HttpRequestExecutionException("Failed to resolve DNS.", HttpRequestFailureCause::ConnectionError, 0, nullptr,
                                        std::move(error));
}
void RecordAttemptFailure(const Metrics::MetricRecorderPtr& recorder, double seconds, const std::string& cause,
                          const std::exception_ptr& error) {
    recorder->Record(seconds, {MetricLabel::Make("cause", cause), MetricLabel::Make("exception", TypeName::OfException(error))});
}
// Joins every Content-Type value into the second argument for the error message, and accepts the
// answer if one of them contains "json" in any case, so "application/problem+json" passes. Without
// the header the joined text stays empty and the result is false.
bool IsJsonContent(const HttpResponseMessage& message, std::string& joined) {
    bool json = false;
    for (const auto& type : message.HeaderValues("Content-Type")) {
        if (!joined.empty()) joined += ";";
        joined += type;
        if (platform::ToLowerInvariant(type).find("json") != std::string::npos) json = true;
    }
    return json;
}
// Prefers the declared length. A Content-Length that does not parse as a number is swallowed here
// and the size of the text is used instead.
double ResponseSize(const HttpResponseMessage& message, const std::string& text) {
    if (message.HasHeader("Content-Length")) {
        try {
            return std::stod(message.Header("Content-Length"));
        } catch (...) {
        }
    }
    return static_cast<double>(text.size());
}

// Yields the index of the task that finished first: 0 for the first argument, 1 for the second.
// ResolveDns relies on that order.
platform::Task<size_t> FirstOf(const platform::Task<void>& a, const platform::Task<void>& b) {
    return platform::WhenAny(std::vector<platform::Task<void>>{a, b});
}

platform::Task<void> ResolveWithPlatform(std::string host, platform::CancellationToken cancellation) {
    co_await platform::Dns::ResolveAsync(std::move(host), std::move(cancellation));
}

bool IsLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

Metrics::MetricLabelPtr StatusLabel(int32_t status) {
    auto label = std::make_shared<MetricLabel>("status_code");
    label->m_IntValue = status;
    return label;
}

// A task that completes with `task`, or as canceled as soon as `token` is: the work
// behind `task` is then abandoned and its later outcome ignored.
template <class T>
platform::Task<T> WithCancellation(platform::Task<T> task, platform::CancellationToken token) {
    struct Race {
        platform::TaskCompletionSource<T> completion;
        platform::CancellationRegistration registration;
    };
    auto race = std::make_shared<Race>();
    auto result = race->completion.GetTask();
    // The callback holds the race weakly because the race owns the registration; a strong pointer
    // would form a cycle. The task's continuation below is what keeps the race alive.
    race->registration = token.Register([weak = std::weak_ptr<Race>(race)] {
        if (auto r = weak.lock()) r->completion.TrySetCanceled();
    });
    // The producer keeps the state alive while it runs its continuations.
    auto* state = task.StatePtr().get();
    // Both sides use the TrySet forms, so the first outcome wins and the later one has no effect.
    state->OnDone([race, state] {
        if (auto error = state->Exception()) {
            race->completion.TrySetException(error);
        } else if constexpr (std::is_void_v<T>) {
            race->completion.TrySetResult();
        } else {
            race->completion.TrySetResult(state->Copy());
        }
    });
    return result;
}

}  // namespace

// Every optional collaborator is filled in here, so the rest of the class uses logger, clock,
// factory and resolver without testing for null.
HttpRequestCore::HttpRequestCore(HttpRequestDefinition _spec) : m_Definition(std::move(_spec)) {
    if (!m_Definition.Logger) m_Definition.Logger = Logging::LoggerFactory::Create("Nuvio.Sdk.Foundation.HttpRequestBuilder");
    if (!m_Definition.Clock) m_Definition.Clock = platform::IClock::Default();
    if (!m_Definition.MetricRecorderFactory) m_Definition.MetricRecorderFactory = Metrics::IMetricRecorderFactory::Default();
    if (!m_Definition.DnsResolver) m_Definition.DnsResolver = ResolveWithPlatform;
    // The body is encoded once and the same bytes serve every attempt. A request without a body
    // keeps an empty buffer and is not compressed.
    if (m_Definition.Body) {
        m_Body.assign(m_Definition.Body->begin(), m_Definition.Body->end());
        if (m_Definition.Compression == HttpCompression::Gzip) m_Body = platform::GzipCompress(m_Body.data(), m_Body.size());
    }

    const auto& options = m_Definition.MetricsOptions;
    // Leaving here keeps all three gauges null, as does switching one off below; each place that
    // records tests its gauge first.
    if (!options.SendMetrics) return;
    MetricLabels labels{MetricLabel::Make("hostname", m_Definition.Uri.Host()), MetricLabel::Make("method", m_Definition.Method)};
    for (const auto& label : options.CustomLabels)
        if (label) labels.push_back(label);
    if (options.IncludePathLabel) labels.push_back(MetricLabel::Make("path", m_Definition.Uri.LocalPath()));
    auto& factory = *m_Definition.MetricRecorderFactory;
    if (options.SendResponseTimeMetric) m_ResponseTime = factory.CreateGauge("sdk.http.response_time", "s", labels);
    if (options.SendResponseSizeMetric) m_ResponseSize = factory.CreateGauge("sdk.http.response_size", "b", labels);
    if (options.SendRequestSizeMetric) m_RequestSize = factory.CreateGauge("sdk.http.request_size", "b", labels);
}

// The wait grows linearly with the number of the retry, which starts at 1: 3.25 s before the
// second attempt, 4.5 s before the third, 5.75 s before the fourth.
platform::Duration HttpRequestCore::RetryWait(int32_t _retry) {
    return std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(2.0 + 1.25 * _retry));
}

platform::HttpRequest HttpRequestCore::MakeRequest() const {
    platform::HttpRequest request;
    request.method = m_Definition.Method;
    request.url = m_Definition.Uri.ToString();
    request.headers = m_Definition.Headers;
    request.body = m_Body;
    // Added to this attempt's copy of the headers, so retries do not pile it up. It needs the same
    // two conditions under which the constructor compressed the body, or the header would
    // misdescribe the bytes.
    if (m_Definition.Compression == HttpCompression::Gzip && m_Definition.Body) request.AddHeader("Content-Encoding", "gzip");
    // The attempt's own time-out runs on the request's clock; this is a backstop in real time.
    request.timeout = m_Definition.SingleRequestTimeout;
    request.maxResponseBytes = m_Definition.MaxResponseBytes;
    return request;
}

// Throws when an Authorization header, matched in any case, would travel by a scheme other than
// https to a host that is not loopback. Execute calls it before the lookup and the first attempt,
// hence the attempt count of 0.
void HttpRequestCore::CheckCredentialsTransport() const {
    bool hasCredentials = false;
    for (const auto& [name, value] : m_Definition.Headers)
        if (platform::EqualsIgnoreCaseAscii(name, "Authorization")) hasCredentials = true;
    if (hasCredentials && m_Definition.Uri.Scheme() != "https" && !IsLoopbackHost(m_Definition.Uri.Host()))
        throw HttpRequestExecutionException(
            "Refusing to send credentials to " + m_Definition.Uri.Host() + " over an unencrypted connection.",
            HttpRequestFailureCause::Other, 0);
}

// Needs DnsTimeout to be set, as it is dereferenced unchecked. The shared pointer is taken by
// value so that the coroutine keeps the core, and the reference into it, alive across suspension.
platform::Task<void> HttpRequestCore::ResolveDns(std::shared_ptr<const HttpRequestCore> _self,
                                                 platform::CancellationToken _execution) {
    const auto& spec = _self->m_Definition;
    const std::string host = spec.Uri.Host();
    spec.Logger->LogTrace(DnsStartedMessage(host, *spec.DnsTimeout));

    // The lookup and the time-out race; whichever loses is stopped.
    auto stopLookup = platform::CancellationTokenSource::CreateLinked({_execution});
    // Two sources, so that either side can be stopped without the other, while cancelling the
    // execution stops both.
    auto stopDelay = platform::CancellationTokenSource::CreateLinked({_execution});
    auto resolution = spec.DnsResolver(host, stopLookup->Token());
    auto timeout = platform::Delay(*spec.DnsTimeout, stopDelay->Token(), spec.Clock);
    size_t first = co_await FirstOf(resolution, timeout);
    // Releases the timer when the lookup won. If the delay finished first, its state is already
    // settled and the check on it below still tells expiry from cancellation.
    stopDelay->Cancel();
    // A lookup that completed in the meantime is still used, even though the delay was reported
    // first.
    if (first == 1 && !resolution.IsCompleted()) {
        stopLookup->Cancel();
        // The delay ended because the execution was cancelled, not because the DNS limit ran out,
        // so Execute must see a cancellation.
        if (timeout.IsCanceled()) throw platform::TaskCanceledException();
        ThrowDnsTimedOut();
    }
    if (auto error = resolution.Exception()) {
        // A cancellation counts as one only if the execution asked for it; a resolver that cancels
        // by itself is reported as a failed lookup.
        if (IsCancellation(error) && _execution.IsCancellationRequested()) std::rethrow_exception(error);
        ThrowDnsFailed(error);
    }
    spec.Logger->LogTrace(DnsFinishedMessage(host));
}

// Sends once and returns either a response or an error, never both. Any status counts as a
// response here; judging it is left to Execute.
platform::Task<HttpRequestCore::AttemptOutcome> HttpRequestCore::Attempt(std::shared_ptr<const HttpRequestCore> _self,
                                                                         int32_t _attempt, int32_t _attempts,
                                                                         platform::CancellationToken _execution) {
    const auto& spec = _self->m_Definition;
    spec.Logger->LogTrace(AttemptMessage(spec.Uri, _attempt, _attempts));
    // Expiry of the single-request limit cancels this source alone. The execution's token stays
    // untouched, which is how Execute recognises a time-out that may be retried.
    auto attemptSource = platform::CancellationTokenSource::CreateLinked({_execution});
    attemptSource->CancelAfter(spec.SingleRequestTimeout, spec.Clock);
    auto token = attemptSource->Token();
    // Recorded per attempt, and after compression: the size is that of the bytes handed to the
    // client, 0 without a body.
    if (_self->m_RequestSize) _self->m_RequestSize->Record(static_cast<double>(_self->m_Body.size()));
    auto stopwatch = ForegroundOnlyStopwatchSource::SharedInstance().StartNewStopwatch(spec.Clock);

    AttemptOutcome outcome;
    try {
        auto send = HttpClients::Get(spec.HttpClientName).SendAsync(_self->MakeRequest(), token);
        // The race ends the wait as soon as the token is cancelled, even if the client is slow to
        // react to it.
        auto response = co_await WithCancellation(std::move(send), token);
        outcome.response = std::make_shared<const HttpResponseMessage>(std::move(response));
    } catch (...) {
        // Kept as a value so that the elapsed time and the cause are recorded for failures too.
        outcome.error = std::current_exception();
    }
    stopwatch->Stop();
    double seconds = std::chrono::duration<double>(stopwatch->Elapsed()).count();
    if (outcome.response) {
        if (_self->m_ResponseTime) _self->m_ResponseTime->Record(seconds, {StatusLabel(outcome.response->status)});
        spec.Logger->LogTrace(ResponseMessage(spec.Uri, outcome.response->status));
    } else if (_self->m_ResponseTime) {
        RecordAttemptFailure(_self->m_ResponseTime, seconds, _self->CauseOf(outcome.error), outcome.error);
    }
    co_return outcome;
}

// Attempts are counted from 1, and the count goes into the exception; it stays 0 if the transport
// check or the lookup fails. The by-value core pointer keeps the definition alive for the whole
// coroutine.
platform::Task<std::shared_ptr<const HttpResponseMessage>> HttpRequestCore::Execute(
    std::shared_ptr<const HttpRequestCore> _self, HttpBodyKind _kind, BodyReader _reader,
    platform::CancellationToken _cancellation) {
    const auto& spec = _self->m_Definition;
    std::shared_ptr<platform::CancellationTokenSource> execution =
        platform::CancellationTokenSource::CreateLinked({_cancellation});
    // Started before the lookup, so the total limit covers DNS, every attempt and the waits
    // between them.
    if (spec.TotalTimeout) execution->CancelAfter(*spec.TotalTimeout, spec.Clock);
    const auto executionToken = execution->Token();

    int32_t attempts = 0;
    std::shared_ptr<const HttpResponseMessage> last;
    std::exception_ptr failure;
    try {
        _self->CheckCredentialsTransport();
        if (spec.DnsTimeout) co_await ResolveDns(_self, executionToken);

        // Negative retries count as none, so at least one attempt is made; 2 retries give 3
        // attempts.
        const int32_t total = std::max(spec.Retries, 0) + 1;
        for (int32_t attempt = 1; attempt <= total; ++attempt) {
            if (attempt > 1) co_await platform::Delay(RetryWait(attempt - 1), executionToken, spec.Clock);
            attempts = attempt;
            AttemptOutcome outcome = co_await Attempt(_self, attempt, total, executionToken);
            if (outcome.response) {
                last = outcome.response;
                // Only statuses from 500 up are retried. A 404 leaves the loop at once, and a 503
                // on the last attempt leaves it too and is reported below as a non-success status.
                if (last->status >= 500 && attempt < total) continue;
                break;
            }
            // Cancellation by the caller or the total limit ends everything without another
            // attempt. An attempt's own time-out fails the second test and goes on to the retry
            // logic.
            if (IsCancellation(outcome.error) && executionToken.IsCancellationRequested())
                std::rethrow_exception(outcome.error);
            spec.Logger->LogTrace(AttemptFailedMessage(spec.Uri, outcome.error));
            if (attempt == total) std::rethrow_exception(outcome.error);
        }

        // A response is certain to exist here: the loop is left only by the break after storing
        // one, or by an exception.
        if (!last->IsSuccess()) {
            auto message = NonSuccessMessage(last->status);
            // A 408 answer is classed with the client's own time-outs, though it keeps its status
            // message and response.
            auto cause = last->status == 408 ? HttpRequestFailureCause::Timeout
                                             : HttpRequestFailureCause::NonSuccessStatusCode;
            throw HttpRequestExecutionException(message, cause, attempts, last);
        }
        const std::string text = last->Text();
        // Recorded only for successful answers, and before the content type is checked, so an
        // answer rejected for its type is still measured.
        if (_self->m_ResponseSize) _self->m_ResponseSize->Record(ResponseSize(*last, text), {StatusLabel(last->status)});
        if (_kind == HttpBodyKind::Json) {
            std::string joined;
            if (!IsJsonContent(*last, joined))
                throw HttpRequestExecutionException(NoDeserializerMessage(joined),
                                                    HttpRequestFailureCause::UnsupportedResponsePayload, attempts, last);
        }
        // Runs at most once, on the final successful answer. A JSON exception from it is not
        // retried; MapFailure turns it into an unsupported payload.
        if (_reader) _reader(*last, text);
        co_return last;
    } catch (...) {
        failure = std::current_exception();
    }
    // The caller's own token is asked, not the execution's, because the latter is also cancelled
    // by the total limit; this separates "cancelled by the caller" from a time-out.
    std::rethrow_exception(_self->MapFailure(failure, attempts, _cancellation.IsCancellationRequested(), last));
}

// Reuses the mapping so that metric labels and thrown exceptions share one classification. The
// attempt count and response are dummies, since only the cause is read, and with the caller flag
// false a cancellation is labelled as a time-out.
std::string HttpRequestCore::CauseOf(const std::exception_ptr& _attemptFailure) const {
    try {
        std::rethrow_exception(MapFailure(_attemptFailure, 0, false, nullptr));
    } catch (const HttpRequestExecutionException& e) {
        return ToString(e.Cause());
    } catch (...) {
        return ToString(HttpRequestFailureCause::Other);
    }
}

// Translates a failure into HttpRequestExecutionException, keeping the original as the inner one.
// The order of handlers matters: the specific types must stand before std::exception, which would
// otherwise catch the JSON errors.
std::exception_ptr HttpRequestCore::MapFailure(std::exception_ptr _failure, int32_t _attemptsMade,
                                               bool _callerCancelled,
                                               std::shared_ptr<const HttpResponseMessage> _last) const {
    using Cause = HttpRequestFailureCause;
    auto make = [&](const std::string& message, Cause cause) {
        return std::make_exception_ptr(HttpRequestExecutionException(message, cause, _attemptsMade, _last, _failure));
    };
    try {
        std::rethrow_exception(_failure);
    } catch (const HttpRequestExecutionException&) {
        // Already in final form, with its own cause and attempt count, so it is passed on without
        // a second wrapping.
        return _failure;
    } catch (const platform::OperationCanceledException&) {
        if (_callerCancelled) return make("Request was cancelled by the caller.", Cause::Cancellation);
        return make("Client side timeout.", Cause::Timeout);
    } catch (const platform::HttpError& e) {
        if (e.Kind() == platform::HttpErrorKind::Timeout) return make("Client side timeout.", Cause::Timeout);
        std::string status = e.StatusName();
        // The status name is preferred as the message; the exception's own text stands in when
        // that name is empty.
        return make(status.empty() ? std::string(e.what()) : status, Cause::ConnectionError);
    } catch (const nlohmann::json::exception& e) {
        return make(std::string("Payload deserialization error: ") + e.what() + ".", Cause::UnsupportedResponsePayload);
    } catch (const std::exception& e) {
        return make("Unexpected error: " + TypeName::ShortName(TypeName::OfException(_failure)) + " " + e.what(),
                    Cause::Other);
    } catch (...) {
        // Catches thrown values that do not derive from std::exception and so have no text to
        // quote.
        return make("Unexpected error: unknown", Cause::Other);
    }
}

}  // namespace Nuvio::Sdk::Foundation
