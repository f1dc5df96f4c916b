/*
 * Gives each failure cause a printable name and builds the exception that carries a failed
 * request's cause, attempt count, last response and inner exception.
 */
#include "sdk/foundation/Http/HttpRequestExecutionException.h"

namespace Nuvio::Sdk::Foundation {

const char* ToString(HttpRequestFailureCause _cause) {
    switch (_cause) {
        case HttpRequestFailureCause::Other: return "Other";
        case HttpRequestFailureCause::NonSuccessStatusCode: return "NonSuccessStatusCode";
        case HttpRequestFailureCause::Timeout: return "Timeout";
        case HttpRequestFailureCause::UnsupportedResponsePayload: return "UnsupportedResponsePayload";
        case HttpRequestFailureCause::ConnectionError: return "ConnectionError";
        case HttpRequestFailureCause::Cancellation: return "Cancellation";
    }
    // Reached only by a value outside the enumeration, such as 9 cast to it. With no default
    // label, compilers can warn when a new cause lacks a case.
    return "Other";
}

// Shares the response instead of copying it, so it stays readable for as long as the exception
// lives.
HttpRequestExecutionException::HttpRequestExecutionException(const std::string& _message,
                                                             HttpRequestFailureCause _cause, int32_t _attemptsMade,
                                                             std::shared_ptr<const Foundation::HttpResponseMessage> _response,
                                                             std::exception_ptr _inner)
    : std::runtime_error(_message),
      m_Cause(_cause),
      m_AttemptsMade(_attemptsMade),
      m_Response(std::move(_response)),
      m_Inner(std::move(_inner)) {}

}  // namespace Nuvio::Sdk::Foundation
