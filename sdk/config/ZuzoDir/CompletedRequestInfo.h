#pragma once

#include <chrono>
#include <string>

#include "sdk/config/ZuzoDir/ZuzoDirJson.h"

namespace Nuvio::Sdk::ZuzoDir {

// The completion report of one configuration request. Immutable.
class CompletedRequestInfo {
public:
    CompletedRequestInfo(std::string requestPath, OptionalString userId, std::chrono::nanoseconds duration,
                         OptionalString error)
        : _requestPath(std::move(requestPath)),
          _userId(std::move(userId)),
          _duration(duration),
          _error(std::move(error)) {}

    const std::string& RequestPath() const { return _requestPath; }
    const OptionalString& UserId() const { return _userId; }
    // Wall-clock time from just before the request was built until it finished, retries included.
    std::chrono::nanoseconds Duration() const { return _duration; }
    // None when the request succeeded.
    const OptionalString& Error() const { return _error; }

private:
    std::string _requestPath;
    OptionalString _userId;
    std::chrono::nanoseconds _duration;
    OptionalString _error;
};

}  // namespace Nuvio::Sdk::ZuzoDir
