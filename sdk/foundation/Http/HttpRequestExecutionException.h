#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/net/HttpRequest.h"

namespace Nuvio::Sdk::Foundation {

enum class HttpRequestFailureCause : int32_t {
    Other = 0,
    NonSuccessStatusCode = 1,
    Timeout = 2,
    UnsupportedResponsePayload = 3,
    ConnectionError = 4,
    Cancellation = 5,
};

const char* ToString(HttpRequestFailureCause _cause);

using HttpResponseMessage = platform::HttpResponse;

// How a request finally failed: the cause, the attempts made, the last status and
// response (none when no response arrived) and the underlying exception.
class HttpRequestExecutionException : public std::runtime_error {
public:
    HttpRequestExecutionException(const std::string& _message, HttpRequestFailureCause _cause, int32_t _attemptsMade,
                                  std::shared_ptr<const Foundation::HttpResponseMessage> _response = nullptr,
                                  std::exception_ptr _inner = nullptr);

    // 0 when no response arrived.
    int32_t StatusCode() const { return m_Response ? m_Response->status : 0; }
    int32_t AttemptsMade() const { return m_AttemptsMade; }
    HttpRequestFailureCause Cause() const { return m_Cause; }
    const std::shared_ptr<const Foundation::HttpResponseMessage>& HttpResponseMessage() const { return m_Response; }
    const std::exception_ptr& InnerException() const { return m_Inner; }

private:
    HttpRequestFailureCause m_Cause;
    int32_t m_AttemptsMade;
    std::shared_ptr<const Foundation::HttpResponseMessage> m_Response;
    std::exception_ptr m_Inner;
};

}  // namespace Nuvio::Sdk::Foundation
