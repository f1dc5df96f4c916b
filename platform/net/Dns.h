#pragma once

#include <string>
#include <vector>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace platform {

// Host-name resolution off the main thread. The lookup runs on the thread pool; a caller
// that cancels (for a time-out, say) is answered at once with OperationCanceledException
// while the abandoned lookup finishes in the background.
class Dns {
public:
    // The addresses of `host` as text ("127.0.0.1", "::1"); fails with HttpError
    // (NameResolution) when the name does not resolve.
    static Task<std::vector<std::string>> ResolveAsync(std::string host, CancellationToken cancellation = {});
};

}  // namespace platform
