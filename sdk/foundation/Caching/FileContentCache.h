#pragma once

#include <memory>
#include <string>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "sdk/foundation/Caching/FileContentCacheOptions.h"
#include "sdk/foundation/Files/IFileSystem.h"
#include "sdk/foundation/Logging/ILogger.h"
#include "sdk/foundation/Metrics/IMetricRecorderFactory.h"
#include "sdk/foundation/Time/ITime.h"

namespace Nuvio::Sdk::Foundation {

// Content files kept in "<directory>/content", each with a "<file>.meta" record of when
// and in which session it was last read, and a "cache.json" session counter in the
// directory. Initialise once per run (counts the session), then prune. Unreadable or
// invalid bookkeeping counts as missing: it never fails start-up. The cache must outlive
// the tasks it returns.
class FileContentCache final : public IContentCache {
public:
    FileContentCache(std::shared_ptr<IFileSystem> _fileSystem, std::shared_ptr<Logging::ILogger> _logger,
                     std::shared_ptr<ITime> _clock, std::shared_ptr<Metrics::IMetricRecorderFactory> _metrics,
                     std::string _directory, FileContentCacheOptions _options);

    platform::Task<void> Initialize();
    // Deletes the content files the retention policy expires (with their ".meta" files)
    // and ".meta" files whose content file is gone. The cancellation is checked before
    // each file.
    platform::Task<void> Prune(platform::CancellationToken _cancellation = {});

    int32_t SessionNumber() const { return m_SessionNumber; }
    const std::string& BaseDirectory() const { return m_BaseDirectory; }
    const std::string& ContentDirectory() const { return m_ContentDirectory; }
    // The write of "cache.json" started by Initialize (not awaited there; a failure is logged).
    platform::Task<void> PendingBookkeepingWrite() const { return m_BookkeepingWrite; }

    static constexpr const char* c_BookkeepingFileName = "cache.json";
    static constexpr const char* c_MetaSuffix = ".meta";

private:
    struct Meta {
        UtcTime LastReadUtc;
        int32_t LastReadSessionNumber = 0;
    };

    platform::Task<std::optional<Meta>> ReadMeta(std::string _metaPath);
    void RecordGauges();

    std::shared_ptr<IFileSystem> m_FileSystem;
    std::shared_ptr<Logging::ILogger> m_Logger;
    std::shared_ptr<ITime> m_Clock;
    FileContentCacheOptions m_Options;
    std::string m_BaseDirectory;
    std::string m_ContentDirectory;
    Metrics::MetricRecorderPtr m_SizeGauge;
    Metrics::MetricRecorderPtr m_CountGauge;
    int32_t m_SessionNumber = 0;
    platform::Task<void> m_BookkeepingWrite;
};

}  // namespace Nuvio::Sdk::Foundation
