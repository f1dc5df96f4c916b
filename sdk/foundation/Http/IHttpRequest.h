#pragma once

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Nuvio::Sdk::Foundation {

// A built request. ExecuteAsync runs it with its retries and completes with the answer;
// every failure after the last attempt fails the task with HttpRequestExecutionException.
// A request can be executed more than once.
template <class TResponse>
class IHttpRequest {
public:
    virtual ~IHttpRequest() = default;
    virtual platform::Task<TResponse> ExecuteAsync(platform::CancellationToken _cancellation = {}) = 0;
};

}  // namespace Nuvio::Sdk::Foundation
