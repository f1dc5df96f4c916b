#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/tasks/IClock.h"

namespace Nuvio::Sdk::Foundation {

// How long a cached file is kept: it goes once it was last read longer ago than
// Duration AND more than NumberOfSessions sessions ago.
struct FileRetentionPolicy {
    platform::Duration Duration{0};
    int32_t NumberOfSessions = 0;
};

struct FileContentCacheOptions {
    FileContentCacheOptions() = default;
    explicit FileContentCacheOptions(FileRetentionPolicy _retentionPolicy) : RetentionPolicy(_retentionPolicy) {}

    FileRetentionPolicy RetentionPolicy;
    bool SendMetrics = true;
    // The "cache_name" label of the cache's gauges.
    std::optional<std::string> CacheName;
};

// Marks a content cache that a downloader can be given.
class IContentCache {
public:
    virtual ~IContentCache() = default;
};

}  // namespace Nuvio::Sdk::Foundation
