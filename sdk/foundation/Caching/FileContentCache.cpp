/*
 * Counts the sessions of a content cache and deletes files that have outlived the retention
 * policy. Initialize reads the last session number, adds one and starts writing it back; Prune
 * then weighs that number and the clock against each file's metadata. Both feed the size and count
 * gauges through RecordGauges. Prune relies on Initialize having finished: until then the session
 * number is 0, and the session ages come out too low.
 */
#include "sdk/foundation/Caching/FileContentCache.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/text/TextUtil.h"

#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/foundation/Metrics/NoMetricsRecorderFactory.h"
#include "sdk/foundation/Time/UtcTimeText.h"

namespace Nuvio::Sdk::Foundation {

namespace {

// The size check must come first: with a shorter text the subtraction would wrap around and substr
// would throw.
bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           platform::EqualsIgnoreCaseAscii(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

std::string Join(const std::string& directory, const std::string& name) {
    return (std::filesystem::path(directory) / name).string();
}

}  // namespace

// The content directory is built from the already moved-in base directory, which works because the
// class declares m_BaseDirectory before m_ContentDirectory.
FileContentCache::FileContentCache(std::shared_ptr<IFileSystem> _fileSystem, std::shared_ptr<Logging::ILogger> _logger,
                                   std::shared_ptr<ITime> _clock,
                                   std::shared_ptr<Metrics::IMetricRecorderFactory> _metrics, std::string _directory,
                                   FileContentCacheOptions _options)
    : m_FileSystem(std::move(_fileSystem)),
      m_Logger(std::move(_logger)),
      m_Clock(_clock ? std::move(_clock) : ITime::Default()),
      m_Options(std::move(_options)),
      m_BaseDirectory(std::move(_directory)),
      m_ContentDirectory(Join(m_BaseDirectory, "content")) {
    if (!m_FileSystem) m_FileSystem = IFileSystem::Default();
    if (!m_Logger) m_Logger = Logging::LoggerFactory::Create<FileContentCache>();
    // With SendMetrics off, a factory passed in is ignored. The gauges are created either way, so
    // RecordGauges does not look at the option.
    std::shared_ptr<Metrics::IMetricRecorderFactory> metrics =
        m_Options.SendMetrics ? (_metrics ? std::move(_metrics) : Metrics::IMetricRecorderFactory::Default())
                              : std::make_shared<Metrics::NoMetricsRecorderFactory>();
    Metrics::MetricLabels labels;
    if (m_Options.CacheName) labels.push_back(Metrics::MetricLabel::Make("cache_name", *m_Options.CacheName));
    m_SizeGauge = metrics->CreateGauge("sdk.file_cache.total_file_size", "bytes", labels);
    m_CountGauge = metrics->CreateGauge("sdk.file_cache.total_file_count", labels);
}

platform::Task<void> FileContentCache::Initialize() {
    const std::string path = Join(m_BaseDirectory, c_BookkeepingFileName);
    int32_t previous = 0;
    // A missing or unreadable file leaves previous at 0, so the session becomes 1; a stored 7
    // makes this session 8.
    try {
        if (m_FileSystem->FileExists(path)) {
            std::string text = co_await m_FileSystem->ReadTextFileAsync(path);
            auto json = nlohmann::json::parse(text);
            previous = json.at("SessionNumber").get<int32_t>();
        }
    } catch (const std::exception& e) {
        previous = 0;
        m_Logger->LogWarning("The content cache bookkeeping file " + path +
                             " could not be read and starts anew: " + e.what());
    }
    m_SessionNumber = previous + 1;
    nlohmann::json record{{"SessionNumber", m_SessionNumber}};
    try {
        m_BookkeepingWrite = m_FileSystem->WriteTextFileAsync(path, record.dump(), true);
    } catch (...) {
        // A throw while starting the write becomes a failed task, so it is handled like a failure
        // during the write and does not escape Initialize.
        m_BookkeepingWrite = platform::Task<void>::FromException(std::current_exception());
    }
    platform::FireAndForget(m_BookkeepingWrite, "writing the content cache bookkeeping file " + path);
    RecordGauges();
}

// The path is taken by value so that the coroutine still owns it after the await. Missing and
// invalid metadata both give none, which Prune takes as expired.
platform::Task<std::optional<FileContentCache::Meta>> FileContentCache::ReadMeta(std::string _metaPath) {
    if (!m_FileSystem->FileExists(_metaPath)) co_return std::nullopt;
    std::optional<Meta> meta;
    try {
        std::string text = co_await m_FileSystem->ReadTextFileAsync(_metaPath);
        auto json = nlohmann::json::parse(text);
        auto when = UtcTimeText::Parse(json.at("LastReadUtc").get<std::string>());
        if (!when) throw std::runtime_error("LastReadUtc is not a date-time");
        meta = Meta{*when, json.at("LastReadSessionNumber").get<int32_t>()};
    } catch (const std::exception& e) {
        m_Logger->LogWarning("Ignoring the unreadable cache metadata " + _metaPath + ": " + e.what());
        meta.reset();
    }
    co_return meta;
}

platform::Task<void> FileContentCache::Prune(platform::CancellationToken _cancellation) {
    auto files = m_FileSystem->EnumerateFiles(m_ContentDirectory);
    const auto& policy = m_Options.RetentionPolicy;
    const UtcTime now = m_Clock->UtcNow();
    bool deleted = false;
    for (const auto& file : files) {
        _cancellation.ThrowIfCancellationRequested();
        if (EndsWithIgnoringCase(file, c_MetaSuffix)) {
            std::string content = file.substr(0, file.size() - std::string(c_MetaSuffix).size());
            // DeleteFile stands left of the "or" so that it still runs when deleted is already
            // true.
            if (!m_FileSystem->FileExists(content)) deleted = m_FileSystem->DeleteFile(file) || deleted;
            continue;
        }
        auto meta = co_await ReadMeta(file + c_MetaSuffix);
        // Both limits must be exceeded. With NumberOfSessions 3 in session 10, a file last read in
        // session 7 stays however old it is (10 - 7 is not above 3), while one from session 6 goes
        // if Duration has passed too.
        bool expired = !meta || ((now - meta->LastReadUtc) > policy.Duration &&
                                 (m_SessionNumber - meta->LastReadSessionNumber) > policy.NumberOfSessions);
        if (!expired) continue;
        bool removed = m_FileSystem->DeleteFile(file);
        bool metaRemoved = m_FileSystem->DeleteFile(file + c_MetaSuffix);
        deleted = deleted || removed || metaRemoved;
    }
    // A cancelled prune throws before this point, so the gauges keep their earlier values even if
    // files were deleted.
    if (deleted) RecordGauges();
}

void FileContentCache::RecordGauges() {
    try {
        int64_t size = 0;
        auto infos = m_FileSystem->EnumerateFileInfos(m_ContentDirectory);
        // No suffix is filtered out here, so ".meta" files in the listing count towards both
        // totals.
        for (const auto& info : infos) size += info.Length;
        m_SizeGauge->Record(static_cast<double>(size));
        m_CountGauge->Record(static_cast<double>(infos.size()));
    } catch (const std::exception& e) {
        m_Logger->LogWarning(std::string("Could not measure the content cache: ") + e.what());
    }
}

}  // namespace Nuvio::Sdk::Foundation
