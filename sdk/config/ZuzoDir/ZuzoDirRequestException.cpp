/*
 * Builds the exception that callers of the client see, with a message suited to how much is known
 * about the failure. The public constructors all end in the one taking a message and an inner
 * exception, which also settles the time-out flag.
 */
#include "sdk/config/ZuzoDir/ZuzoDirRequestException.h"

#include "platform/net/HttpRequest.h"

namespace Nuvio::Sdk::ZuzoDir {

using Foundation::HttpRequestExecutionException;
using Foundation::HttpRequestFailureCause;

namespace {
// An exception_ptr can't be inspected directly, so its type is found by rethrowing and catching.
// Null is handled first because rethrowing a null pointer is undefined.
const HttpRequestExecutionException* AsHttpFailure(const std::exception_ptr& inner) {
    if (!inner) return nullptr;
    try {
        std::rethrow_exception(inner);
    } catch (const HttpRequestExecutionException& e) {
        return &e;  // the exception object lives as long as `inner`
    } catch (...) {
        return nullptr;
    }
}
bool IsTimeout(const std::exception_ptr& inner) {
    const auto* http = AsHttpFailure(inner);
    return http && http->Cause() == HttpRequestFailureCause::Timeout;
}
}  // namespace

std::string ZuzoDirRequestException::StatusName(int32_t status) { return platform::HttpStatusName(status); }

ZuzoDirRequestException::ZuzoDirRequestException(std::exception_ptr inner)
    : ZuzoDirRequestException("Internal operation failed.", std::move(inner)) {}

ZuzoDirRequestException::ZuzoDirRequestException(const HttpRequestExecutionException& inner)
    : ZuzoDirRequestException("Server returned code: " + StatusName(inner.StatusCode()) + ".",
                              std::make_exception_ptr(inner)) {}

// The message is composed before the body moves error into the member. A missing message leaves
// its place blank, as in "Status denied Message: .".
ZuzoDirRequestException::ZuzoDirRequestException(ZuzoDirErrorResponse error, const HttpRequestExecutionException& inner)
    : ZuzoDirRequestException("Server returned code: " + StatusName(inner.StatusCode()) + ", Status " + error.Status +
                                  " Message: " + error.Message.value_or("") + ".",
                              std::make_exception_ptr(inner)) {
    _errorResponse = std::move(error);
}

// IsTimeout reads the member, not the moved-from parameter; this works because _inner is declared
// before _httpRequestTimeout.
ZuzoDirRequestException::ZuzoDirRequestException(const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), _inner(std::move(inner)), _httpRequestTimeout(IsTimeout(_inner)) {}

const HttpRequestExecutionException* ZuzoDirRequestException::HttpInnerException() const { return AsHttpFailure(_inner); }

}  // namespace Nuvio::Sdk::ZuzoDir
