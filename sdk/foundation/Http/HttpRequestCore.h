#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "sdk/foundation/Http/HttpRequestExecutionException.h"
#include "sdk/foundation/Http/HttpRequestDefinition.h"

namespace Nuvio::Sdk::Foundation {

// How a successful answer's body is read.
enum class HttpBodyKind {
    Text,  // the text itself
    Json,  // requires a JSON content type
    Raw,   // the message as it came
};

// Runs one built request: the total and DNS time-outs, the attempts with their per-attempt
// time-out and retry waits, the reading of the answer, the mapping of failures and the
// request's metrics. Shared by the typed requests.
class HttpRequestCore {
public:
    using BodyReader = std::function<void(const HttpResponseMessage& _message, const std::string& _text)>;

    explicit HttpRequestCore(HttpRequestDefinition _spec);

    const HttpRequestDefinition& Definition() const { return m_Definition; }

    // Completes with the successful answer after `_reader` has read it (a throwing reader
    // fails the request as an unreadable payload).
    static platform::Task<std::shared_ptr<const HttpResponseMessage>> Execute(std::shared_ptr<const HttpRequestCore> _self,
                                                                             HttpBodyKind _kind, BodyReader _reader,
                                                                             platform::CancellationToken _cancellation);

    // The wait before retry k (1, 2, ...): 2 + 1.25 k seconds.
    static platform::Duration RetryWait(int32_t _retry);

private:
    struct AttemptOutcome {
        std::shared_ptr<const HttpResponseMessage> response;
        std::exception_ptr error;
    };

    static platform::Task<void> ResolveDns(std::shared_ptr<const HttpRequestCore> _self,
                                           platform::CancellationToken _execution);
    static platform::Task<AttemptOutcome> Attempt(std::shared_ptr<const HttpRequestCore> _self, int32_t _attempt,
                                                  int32_t _attempts, platform::CancellationToken _execution);
    platform::HttpRequest MakeRequest() const;
    std::exception_ptr MapFailure(std::exception_ptr _failure, int32_t _attemptsMade, bool _callerCancelled,
                                  std::shared_ptr<const HttpResponseMessage> _last) const;
    // The failure cause's name of a failed attempt (for its response-time label).
    std::string CauseOf(const std::exception_ptr& _attemptFailure) const;
    void CheckCredentialsTransport() const;

    HttpRequestDefinition m_Definition;
    std::vector<uint8_t> m_Body;  // as sent (compressed when asked)
    Metrics::MetricRecorderPtr m_ResponseTime;
    Metrics::MetricRecorderPtr m_ResponseSize;
    Metrics::MetricRecorderPtr m_RequestSize;
};

}  // namespace Nuvio::Sdk::Foundation
