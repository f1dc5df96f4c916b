/*
 * Runs the file cache against a real temporary directory and checks three things: session counting
 * through cache.json, pruning by age and session distance, and the size and count gauges. Each
 * test seeds files, makes a cache over them, awaits Initialize, and then looks at the disk, the
 * recorded log or the recorded metrics. Initialize has to come before Prune, because the session
 * number it sets is what file ages in sessions are measured against. The last test stands apart
 * and checks the downloader's options.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/io/Files.h"
#include "platform/tasks/CancellationTokenSource.h"
#include "sdk/foundation/Caching/ContentDownloader.h"
#include "sdk/foundation/Caching/FileContentCache.h"
#include "sdk/foundation/Files/DefaultFileSystem.h"
#include "sdk/foundation/Metrics/MetricsService.h"
#include "sdk/foundation/Time/UtcTimeText.h"
#include "support/platform/TempDir.h"
#include "support/sdk/AwaitTask.h"
#include "support/sdk/ManualTime.h"
#include "support/sdk/RecordingLogger.h"
#include "support/sdk/RecordingMetricsOutput.h"

using namespace Nuvio::Sdk::Foundation;
using namespace Nuvio::Sdk::Testing;
using Nuvio::Sdk::Logging::LogLevel;
using platform::Files;
using namespace std::chrono_literals;

namespace {

class FileContentCacheTest : public ::testing::Test {
protected:
    // Every cache made here shares the fixture's directory, so a second call acts as a second run
    // over the same files. The limits of 24 hours and 3 sessions are what the prune cases below
    // are built around.
    std::unique_ptr<FileContentCache> Make(std::optional<std::string> cacheName = std::nullopt) {
        FileContentCacheOptions options(FileRetentionPolicy{24h, 3});
        options.CacheName = std::move(cacheName);
        return std::make_unique<FileContentCache>(fileSystem, logger, time, metrics, dir.Path(), options);
    }
    std::string Content(const std::string& name) const { return dir / ("content/" + name); }
    // Writes only the side file, named after the data file plus ".meta"; the data file has to be
    // written separately, or Prune sees an orphan.
    void WriteMeta(const std::string& name, UtcTime lastRead, int session) {
        nlohmann::json meta{{"LastReadUtc", UtcTimeText::Format(lastRead)}, {"LastReadSessionNumber", session}};
        Files::WriteText(Content(name + ".meta"), meta.dump());
    }
    // Makes the next Initialize count session `session`.
    void SetPreviousSession(int session) {
        // Stores one less because Initialize adds one: for session 10 the file holds 9.
        Files::WriteText(dir / "cache.json", nlohmann::json{{"SessionNumber", session - 1}}.dump());
    }

    // Members are built in declaration order and destroyed in reverse, so this scope surrounds all
    // the others. The order also matters below: fileSystem needs logger, and metrics needs both
    // output and logger.
    outpost::test::MainThreadScope mainThread;
    outpost::test::TempDir dir;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<IFileSystem> fileSystem = std::make_shared<DefaultFileSystem>(logger);
    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>();
    std::shared_ptr<RecordingMetricsOutput> output = std::make_shared<RecordingMetricsOutput>();
    std::shared_ptr<Nuvio::Sdk::Metrics::MetricsService> metrics =
        std::make_shared<Nuvio::Sdk::Metrics::MetricsService>(Nuvio::Sdk::Metrics::MetricsService::Outputs{output},
                                                             logger);
};

}  // namespace

TEST_F(FileContentCacheTest, EachRunCountsOneMoreSession) {
    auto first = Make();
    Await(first->Initialize());
    // The bookkeeping write is a task of its own, so it is awaited before cache.json is read here
    // and before the second cache starts from it.
    Await(first->PendingBookkeepingWrite());
    EXPECT_EQ(first->SessionNumber(), 1);
    EXPECT_EQ(nlohmann::json::parse(Files::ReadText(dir / "cache.json")), (nlohmann::json{{"SessionNumber", 1}}));
    auto second = Make();
    Await(second->Initialize());
    Await(second->PendingBookkeepingWrite());
    EXPECT_EQ(second->SessionNumber(), 2);
    EXPECT_EQ(nlohmann::json::parse(Files::ReadText(dir / "cache.json"))["SessionNumber"], 2);
    EXPECT_EQ(second->ContentDirectory(), dir / "content");
}

TEST_F(FileContentCacheTest, BadBookkeepingFileCountsAsMissingAndNeverFailsStartUp) {
    // The inputs break at different stages: text that does not parse, a string where a number
    // belongs, an object without the key, an array instead of an object.
    for (const char* bad : {"not json", "{\"SessionNumber\":\"seven\"}", "{}", "[1,2]", ""}) {
        Files::WriteText(dir / "cache.json", bad);
        // Without this the warnings of earlier cases would add up and the count of exactly one
        // would fail from the second case on.
        logger->Clear();
        auto cache = Make();
        ASSERT_NO_THROW(Await(cache->Initialize())) << bad;
        Await(cache->PendingBookkeepingWrite());
        EXPECT_EQ(cache->SessionNumber(), 1) << bad;
        EXPECT_EQ(logger->Count(LogLevel::Warning, "could not be read and starts anew"), 1u) << bad;
        // The bad file has been replaced by a valid one, so the next run would count on from 1.
        EXPECT_EQ(nlohmann::json::parse(Files::ReadText(dir / "cache.json"))["SessionNumber"], 1);
    }
}

TEST_F(FileContentCacheTest, PruneKeepsWhatIsRecentByAgeOrBySessions) {
    SetPreviousSession(10);  // this run is session 10
    const UtcTime now = time->UtcNow();
    struct Case {
        // A file goes only when it is past both limits. For expired.bin that is 25 h against 24 h
        // and 4 sessions against 3, with session 10 - 4 = 6 in its metadata.
        const char* name;
        std::chrono::hours readAgo;
        int sessionsAgo;
        bool kept;
    } cases[] = {
        {"fresh-by-age.bin", 1h, 9, true},       // within the duration, however many sessions ago
        {"fresh-by-sessions.bin", 72h, 1, true},  // old, but within the session count
        {"at-both-limits.bin", 24h, 3, true},     // both limits are exclusive
        {"expired.bin", 25h, 4, false},
        {"expired-long-ago.bin", 1000h, 9, false},
    };
    for (const auto& c : cases) {
        Files::WriteText(Content(c.name), "data");
        WriteMeta(c.name, now - c.readAgo, 10 - c.sessionsAgo);
    }
    // Data files with missing or unparsable metadata have no known last read and are deleted, as
    // are metadata files without a data file, whatever the case of their names.
    Files::WriteText(Content("no-meta.bin"), "data");
    Files::WriteText(Content("bad-meta.bin"), "data");
    Files::WriteText(Content("bad-meta.bin.meta"), "{broken");
    Files::WriteText(Content("orphan.bin.meta"), "{}");
    Files::WriteText(Content("ORPHAN2.BIN.META"), "{}");

    auto cache = Make();
    Await(cache->Initialize());
    // The cases were written relative to session 10, so any other number would make the results
    // below meaningless.
    ASSERT_EQ(cache->SessionNumber(), 10);
    Await(cache->Prune());

    for (const auto& c : cases) {
        EXPECT_EQ(Files::Exists(Content(c.name)), c.kept) << c.name;
        // Data and metadata must share one fate; a survivor on either side would be a leftover for
        // the next prune.
        EXPECT_EQ(Files::Exists(Content(std::string(c.name) + ".meta")), c.kept) << c.name;
    }
    for (const char* gone : {"no-meta.bin", "bad-meta.bin", "bad-meta.bin.meta", "orphan.bin.meta", "ORPHAN2.BIN.META"})
        EXPECT_FALSE(Files::Exists(Content(gone))) << gone;
    // Only the broken file warns. Missing metadata and orphans are cleaned up without this
    // message.
    EXPECT_EQ(logger->Count(LogLevel::Warning, "Ignoring the unreadable cache metadata"), 1u);
}

TEST_F(FileContentCacheTest, GaugesCarryTheCacheNameAndAreRecordedAgainAfterDeletions) {
    Files::WriteText(Content("a.bin"), "12345");
    Files::WriteText(Content("b.bin"), "123");
    WriteMeta("b.bin", time->UtcNow(), 1);
    auto cache = Make("zuzodir");
    // The gauges are registered by the constructor, before Initialize has measured anything.
    EXPECT_EQ(output->Gauges(), (std::vector<Nuvio::Sdk::Metrics::Metric>{
                                    Nuvio::Sdk::Metrics::Metric("sdk.file_cache.total_file_size", "bytes"),
                                    Nuvio::Sdk::Metrics::Metric("sdk.file_cache.total_file_count")}));
    Await(cache->Initialize());
    auto sizes = output->EventsOf("sdk.file_cache.total_file_size");
    auto counts = output->EventsOf("sdk.file_cache.total_file_count");
    ASSERT_EQ(sizes.size(), 1u);
    // The metadata file counts too, and its length depends on the text written, so it is measured.
    // The total is 5 + 3 + metaSize bytes in three files.
    auto metaSize = static_cast<double>(Files::Size(Content("b.bin.meta")));
    EXPECT_EQ(sizes[0].Value(), 8 + metaSize);
    EXPECT_EQ(counts[0].Value(), 3);
    EXPECT_EQ(RecordingMetricsOutput::LabelTexts(sizes[0]), std::vector<std::string>{"cache_name=zuzodir"});

    Await(cache->Prune());  // a.bin has no metadata
    sizes = output->EventsOf("sdk.file_cache.total_file_size");
    ASSERT_EQ(sizes.size(), 2u);
    // The 5 bytes of a.bin are gone; b.bin stays because its metadata names the present time and
    // session.
    EXPECT_EQ(sizes[1].Value(), 3 + metaSize);
    Await(cache->Prune());  // nothing to delete: no new values
    EXPECT_EQ(output->EventsOf("sdk.file_cache.total_file_count").size(), 2u);
}

TEST_F(FileContentCacheTest, PruneStopsWhenCancelled) {
    Files::WriteText(Content("a.bin"), "1");
    auto cache = Make();
    Await(cache->Initialize());
    platform::CancellationTokenSource source;
    // Cancelling before the call makes the outcome independent of how fast Prune runs.
    source.Cancel();
    auto task = cache->Prune(source.Token());
    EXPECT_THROW(Await(task), platform::OperationCanceledException);
    // The file has no metadata, so a prune that ran to its end would have deleted it; its survival
    // shows that the work stopped.
    EXPECT_TRUE(Files::Exists(Content("a.bin")));
}

TEST(ContentDownloader, NullOptionsTakeTheDefaults) {
    ContentDownloader downloader(nullptr);
    EXPECT_EQ(downloader.Options().MaxParallelDownloads, 5);
    EXPECT_EQ(downloader.Options().ServerRequestRetries, 2);
    EXPECT_TRUE(downloader.Options().SendMetrics);
    EXPECT_EQ(downloader.ActiveRequestCount() + downloader.PendingRequestCount(), 0u);
    ContentDownloaderOptions custom{1, 0, false};
    // The value 1 differs from the default of 5, which shows that the passed options are really
    // taken.
    EXPECT_EQ(ContentDownloader(nullptr, &custom).Options().MaxParallelDownloads, 1);
}
