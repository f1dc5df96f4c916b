#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/tasks/CancellationTokenSource.h"
#include "platform/tasks/Task.h"
#include "sdk/foundation/Caching/FileContentCacheOptions.h"

namespace Nuvio::Sdk::Foundation {

struct ContentDownloaderOptions {
    int32_t MaxParallelDownloads = 5;
    int32_t ServerRequestRetries = 2;
    bool SendMetrics = true;
};

// The outcome of one content download.
struct DownloadResult {
    std::string Url;
    bool Succeeded = false;
    std::string FilePath;
};

// One queued download: its URL, priority, completion and cancellation.
struct ContentRequest {
    std::string Url;
    int32_t Priority = 0;
    platform::TaskCompletionSource<DownloadResult> Completion;
    std::shared_ptr<platform::CancellationTokenSource> Cancellation = std::make_shared<platform::CancellationTokenSource>();
};

// The content downloader's record: a cache, options and (empty) request lists. It has no
// operation beyond its constructor; nothing in the system downloads through it yet.
class ContentDownloader {
public:
    // Null options take the defaults (5 parallel downloads, 2 retries, metrics on).
    ContentDownloader(std::shared_ptr<IContentCache> _cache, const ContentDownloaderOptions* _options = nullptr);

    const std::shared_ptr<IContentCache>& Cache() const { return m_Cache; }
    const ContentDownloaderOptions& Options() const { return m_Options; }
    size_t ActiveRequestCount() const;
    size_t PendingRequestCount() const;

private:
    std::shared_ptr<IContentCache> m_Cache;
    ContentDownloaderOptions m_Options;
    mutable std::mutex m_RequestSemaphore;  // one slot
    std::map<std::string, std::shared_ptr<ContentRequest>> m_ActiveRequests;
    std::vector<std::shared_ptr<ContentRequest>> m_PendingRequests;
};

}  // namespace Nuvio::Sdk::Foundation
