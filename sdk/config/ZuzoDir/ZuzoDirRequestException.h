#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "sdk/config/ZuzoDir/ZuzoDirConfigResponse.h"
#include "sdk/foundation/Http/HttpRequestExecutionException.h"

namespace Nuvio::Sdk::ZuzoDir {

// Every failure of a ZuzoDir request; the inner exception tells the kind.
class ZuzoDirRequestException : public std::runtime_error {
public:
    // "Internal operation failed."
    explicit ZuzoDirRequestException(std::exception_ptr inner);
    // "Server returned code: {status name}."
    explicit ZuzoDirRequestException(const Foundation::HttpRequestExecutionException& inner);
    // "Server returned code: {status name}, Status {status} Message: {message}."
    ZuzoDirRequestException(ZuzoDirErrorResponse error, const Foundation::HttpRequestExecutionException& inner);
    ZuzoDirRequestException(const std::string& message, std::exception_ptr inner);

    // True exactly when the inner exception is an HTTP failure caused by a time-out.
    bool HttpRequestTimeout() const { return _httpRequestTimeout; }
    const std::exception_ptr& InnerException() const { return _inner; }
    // The inner HTTP failure, or null when the inner exception is of another kind.
    const Foundation::HttpRequestExecutionException* HttpInnerException() const;
    const std::optional<ZuzoDirErrorResponse>& ErrorResponse() const { return _errorResponse; }

    // The name of a status as the HTTP status enumeration writes it; the number when it has none.
    static std::string StatusName(int32_t status);

private:
    std::exception_ptr _inner;
    std::optional<ZuzoDirErrorResponse> _errorResponse;
    bool _httpRequestTimeout = false;
};

}  // namespace Nuvio::Sdk::ZuzoDir
