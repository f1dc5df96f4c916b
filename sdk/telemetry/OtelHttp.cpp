/*
 * Sends one telemetry payload over HTTP and sorts the failures of such sends. PostJson builds the
 * request on the calling thread and hands it to the coroutine Execute, so build errors and send
 * errors both reach the caller through the returned task. The exporter awaits that task and passes
 * a caught exception to Classify to decide what happens to its data.
 */
#include "sdk/telemetry/OtelHttp.h"

#include "platform/tasks/OperationCanceledException.h"
#include "sdk/foundation/Http/HttpRequestBuilder.h"
#include "sdk/foundation/Http/HttpRequestExecutionException.h"

namespace Nuvio::Sdk::OpenTelemetry {

namespace {

// Takes the request by value so that the coroutine frame keeps it alive until the send has ended,
// after PostJson has returned.
platform::Task<void> Execute(std::shared_ptr<Foundation::IHttpRequest<Foundation::HttpResponse<>>> _request,
                             platform::CancellationToken _cancellation) {
    co_await _request->ExecuteAsync(std::move(_cancellation));
}

}  // namespace

platform::Task<void> OtelHttp::PostJson(std::string _endpoint,
                                        std::shared_ptr<const Foundation::IHttpAuthentication> _credentials,
                                        std::string _body, platform::Duration _timeout,
                                        platform::CancellationToken _cancellation) {
    std::shared_ptr<Foundation::IHttpRequest<Foundation::HttpResponse<>>> request;
    try {
        Foundation::HttpRequestMetricsOptions metrics;
        metrics.SendMetrics = false;
        request = Foundation::HttpRequestBuilder::Post(_endpoint)
                      .AddAuthorization(_credentials.get())
                      .SetJsonRequestBody(_body)
                      .SetSingleRequestTimeout(_timeout)
                      .UseHttpClient(c_HttpClientName)
                      .SetMetricsOptions(std::move(metrics))
                      .Build();
    } catch (...) {
        // An endpoint that is no valid URL: the failure belongs to the task.
        return platform::Task<void>::FromException(std::current_exception());
    }
    return Execute(std::move(request), std::move(_cancellation));
}

OtelHttp::Failure OtelHttp::Classify(const std::exception_ptr& _error) {
    try {
        // Rethrowing is how the stored exception's type is recovered, so the pointer must not be
        // null.
        std::rethrow_exception(_error);
    } catch (const platform::OperationCanceledException&) {
        return Failure::Cancellation;
    } catch (const Foundation::HttpRequestExecutionException& e) {
        switch (e.Cause()) {
            case Foundation::HttpRequestFailureCause::Timeout:
            case Foundation::HttpRequestFailureCause::ConnectionError: return Failure::Unreached;
            // Cancellation can also arrive wrapped as a request failure; both forms give the same
            // result.
            case Foundation::HttpRequestFailureCause::Cancellation: return Failure::Cancellation;
            default: return Failure::Request;
        }
    } catch (...) {
        return Failure::Other;
    }
}

}  // namespace Nuvio::Sdk::OpenTelemetry
