/*
 * Copies the options at construction and reports the sizes of the two request lists.
 */
#include "sdk/foundation/Caching/ContentDownloader.h"

namespace Nuvio::Sdk::Foundation {

ContentDownloader::ContentDownloader(std::shared_ptr<IContentCache> _cache, const ContentDownloaderOptions* _options)
    : m_Cache(std::move(_cache)), m_Options(_options ? *_options : ContentDownloaderOptions{}) {}

// Both counts take the same lock, so a result may be outdated once the call returns.
size_t ContentDownloader::ActiveRequestCount() const {
    std::lock_guard lock(m_RequestSemaphore);
    return m_ActiveRequests.size();
}

size_t ContentDownloader::PendingRequestCount() const {
    std::lock_guard lock(m_RequestSemaphore);
    return m_PendingRequests.size();
}

}  // namespace Nuvio::Sdk::Foundation
