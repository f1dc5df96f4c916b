#pragma once

#include <exception>
#include <memory>
#include <string>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/IClock.h"
#include "platform/tasks/Task.h"
#include "sdk/foundation/Http/IHttpAuthentication.h"

namespace Nuvio::Sdk::OpenTelemetry {

// The request of every telemetry export: a POST of the JSON payload to the endpoint with
// the credentials' "Authorization" header (none without credentials), one attempt with
// its own time-out, on the shared client "sdk.nuvio_open_telemetry", without the HTTP
// layer's own request metrics. The answer is not examined: a success status completes
// the task; anything else fails it.
class OtelHttp {
public:
    static constexpr const char* c_HttpClientName = "sdk.nuvio_open_telemetry";

    // The task owns everything it sends, so the caller may go away while it runs.
    static platform::Task<void> PostJson(std::string _endpoint,
                                         std::shared_ptr<const Foundation::IHttpAuthentication> _credentials,
                                         std::string _body, platform::Duration _timeout,
                                         platform::CancellationToken _cancellation);

    // How a send failed, as the exporters tell failures apart.
    enum class Failure {
        // A time-out or a connection error: the collector was not reached.
        Unreached,
        // A request failure of another cause (an error status, an unreadable answer, ...).
        Request,
        Cancellation,
        // Anything else (an endpoint that is no valid URL, ...).
        Other,
    };
    static Failure Classify(const std::exception_ptr& _error);
};

}  // namespace Nuvio::Sdk::OpenTelemetry
