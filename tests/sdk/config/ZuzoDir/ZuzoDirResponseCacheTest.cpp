/*
 * Exercises the on-disk cache that keeps the last answer and its overrides file as a pair. A save
 * writes temporary files and moves them into place, and a load reads each file on its own, so one
 * can be usable while the other is not. The tests work on real files in a temporary directory,
 * with a wrapper around the file system that can make chosen operations fail. They also cover the
 * move from the legacy file and the lock that saves wait for. Cache calls run on a pool thread
 * while the test thread waits.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/tasks/BlockingWait.h"
#include "platform/tasks/ThreadPool.h"
#include "sdk/config/ZuzoDir/ZuzoDirResponseCache.h"
#include "sdk/foundation/Files/DefaultFileSystem.h"
#include "support/platform/TempDir.h"
#include "support/sdk/FaultyFileSystem.h"
#include "support/sdk/OverridesBuilder.h"
#include "support/sdk/RecordingLogger.h"

using namespace Nuvio::Sdk::ZuzoDir;
using Nuvio::Sdk::Foundation::DefaultFileSystem;
using Nuvio::Sdk::Foundation::TargetDirectory;
using Nuvio::Sdk::Logging::LogLevel;
using Nuvio::Sdk::Testing::FaultyFileSystem;
using Nuvio::Sdk::Testing::RecordingLogger;
namespace F = OverridesFixture;
namespace fs = std::filesystem;

namespace {

class ZuzoDirResponseCacheTest : public ::testing::Test {
protected:
    ZuzoDirResponseCacheTest() {
        DefaultFileSystem::Options options;
        options.StreamingAssetsRoot = streaming.Path() + "/";
        options.IsEditor = false;
        // The wrapped file system gets a logger of its own, so its messages do not land in
        // `logger`, whose entries the tests count exactly.
        files = std::make_shared<FaultyFileSystem>(std::make_shared<DefaultFileSystem>(std::make_shared<RecordingLogger>(), options));
        cache = std::make_unique<ZuzoDirResponseCache>(files, logger, TargetDirectory(root.Path()));
    }

    // The hash is what tells one saved answer from another in these tests; the group id, the bit
    // array and the config are the same each time.
    static ConfigResponseData Data(const std::string& hash, OptionalString url = std::nullopt) {
        ConfigResponseData data;
        data.CdnFileUrl = std::move(url);
        data.SegmentBitArray = "oA";
        data.SetConfigGroups(ConfigGroupList{ConfigGroup("general", hash, "general", Json::parse(R"({"A":1})"))});
        return data;
    }
    static Overrides SomeOverrides() {
        F::File file;
        file.Segments = {{0, {{"general", "general", {F::Str("A", "seg")}, {}}}}};
        // The overrides object reads from the shared buffer it is given, which is why the tests
        // can compare the file on disk with Buffer() byte by byte.
        return Overrides::GetRootAsOverrides(std::make_shared<const ByteBuffer>(F::Build(file)));
    }

    // The lambda is mutable because captured values are const otherwise, and moving them on to the
    // cache would then make copies.
    bool Save(ConfigResponseData data, std::optional<Overrides> overrides) {
        return platform::BlockingWait(platform::ThreadPool::Default().Run(
            [c = cache.get(), d = std::move(data), o = std::move(overrides)]() mutable { return c->Save(std::move(d), std::move(o)); }));
    }
    ZuzoDirCacheContent Load() {
        return platform::BlockingWait(platform::ThreadPool::Default().Run([c = cache.get()] { return c->Load(); }));
    }

    std::string PathOf(const std::string& relative) const { return root / relative; }
    bool Exists(const std::string& relative) const { return fs::exists(PathOf(relative)); }
    void Write(const std::string& relative, const std::string& bytes) const {
        fs::create_directories(fs::path(PathOf(relative)).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the function returns. Binary mode keeps the bytes unchanged on
        // platforms that translate line ends.
        std::ofstream(PathOf(relative), std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string here, so tests that care about presence ask Exists
    // as well.
    std::string Read(const std::string& relative) const {
        std::ifstream in(PathOf(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    outpost::test::TempDir root;
    outpost::test::TempDir streaming;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<FaultyFileSystem> files;
    std::unique_ptr<ZuzoDirResponseCache> cache;
};

const std::string c_Response = ZuzoDirResponseCache::c_ResponseCacheFilePath;
const std::string c_OverridesFile = ZuzoDirResponseCache::c_OverridesCacheFilePath;
const std::string c_Legacy = ZuzoDirResponseCache::c_PrevCacheFilePath;

}  // namespace

TEST_F(ZuzoDirResponseCacheTest, WithNoFilesLoadsNothingAndLogsNothing) {
    const auto [data, overrides] = Load();
    EXPECT_FALSE(data);
    EXPECT_FALSE(overrides);
    // Having no cache is an ordinary first start, so it must not be logged as an error.
    EXPECT_TRUE(logger->Entries().empty());
}

TEST_F(ZuzoDirResponseCacheTest, SavesBothFilesAndLoadsThemBack) {
    const Overrides overrides = SomeOverrides();
    ASSERT_TRUE(Save(Data("h1", "http://127.0.0.1:1/cdn/a.bin"), overrides));
    EXPECT_EQ(Read(c_Response), Data("h1", "http://127.0.0.1:1/cdn/a.bin").Serialize());
    const ByteBuffer& bytes = *overrides.Buffer();
    EXPECT_EQ(Read(c_OverridesFile), std::string(bytes.begin(), bytes.end()));  // byte for byte
    // The temporary files have been moved, not copied, so nothing with the .temp suffix remains
    // after a successful save.
    EXPECT_FALSE(Exists(c_Response + ".temp"));
    EXPECT_FALSE(Exists(c_OverridesFile + ".temp"));

    const auto [data, loaded] = Load();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Serialize(), Data("h1", "http://127.0.0.1:1/cdn/a.bin").Serialize());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded->Buffer(), bytes);
    EXPECT_TRUE(logger->Entries().empty());
}

TEST_F(ZuzoDirResponseCacheTest, ASaveWithoutOverridesRemovesTheOverridesFile) {
    ASSERT_TRUE(Save(Data("h1", "u"), SomeOverrides()));
    ASSERT_TRUE(Exists(c_OverridesFile));
    // Without the removal, a later load would pair the answer h2 with overrides that belonged to
    // h1.
    ASSERT_TRUE(Save(Data("h2"), std::nullopt));
    EXPECT_FALSE(Exists(c_OverridesFile));
    const auto [data, overrides] = Load();
    EXPECT_EQ(data->ConfigGroups()[0].Hash(), "h2");
    EXPECT_FALSE(overrides);
}

TEST_F(ZuzoDirResponseCacheTest, BadFilesAreLoggedDeletedAndReadAsNone) {
    // `logged` is the start of the one expected message, including the exception type. `dataKept`
    // says whether the response survives, both as a loaded value and as a file.
    struct Case {
        const char* name;
        std::string response;
        std::string overrides;
        const char* logged;
        bool dataKept;
    };
    // A valid response for the last case, which shows that bad overrides do not cost the answer
    // stored next to them. Its three bytes "abc" are fewer than the four of a FlatBuffers root
    // offset.
    const std::string good = Data("h1").Serialize();
    const Case cases[] = {
        {"malformed JSON", "{\"CdnFileUrl\":", "", "Failed to deserialize ZuzoDirConfig cache. parse_error ", false},
        {"wrong member kind", R"({"VariantIds":"x"})", "", "Failed to deserialize ZuzoDirConfig cache. JsonSerializationException ",
         false},
        {"a bit array that does not decode", R"({"SegmentBitArray":"A","ConfigGroups":[]})", "",
         "Failed to deserialize ZuzoDirConfig cache. InvalidDataException ", false},
        {"an overrides file too short for a root", good, "abc", "Failed to load overrides from cache. InvalidDataException ",
         true},
    };
    for (const auto& c : cases) {
        // The check below expects exactly one error, so messages from the previous case have to go
        // first.
        logger->Clear();
        Write(c_Response, c.response);
        if (!c.overrides.empty()) Write(c_OverridesFile, c.overrides);
        const auto [data, overrides] = Load();
        EXPECT_EQ(data.has_value(), c.dataKept) << c.name;
        EXPECT_FALSE(overrides) << c.name;
        const auto errors = logger->Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; the detail after the prefix may vary.
        EXPECT_EQ(errors[0].rfind(c.logged, 0), 0u) << c.name << ": " << errors[0];
        EXPECT_EQ(Exists(c_Response), c.dataKept) << c.name;
        EXPECT_FALSE(Exists(c_OverridesFile)) << c.name;
    }
}

TEST_F(ZuzoDirResponseCacheTest, AnOverridesFileIsLoadedWithoutVerification) {
    // Unlike "abc" in the previous test this text is long enough to hold a root offset, so loading
    // accepts it. There is no response file either, which shows that the overrides load
    // independently of the answer.
    Write(c_OverridesFile, "not a flatbuffer at all");
    const auto [data, overrides] = Load();
    ASSERT_TRUE(overrides);
    EXPECT_FALSE(overrides->IsVerified());  // the client checks digest and layout
    EXPECT_TRUE(Exists(c_OverridesFile));
}

TEST_F(ZuzoDirResponseCacheTest, FileSystemFailuresOfReads) {
    Write(c_Response, Data("h1").Serialize());
    Write(c_OverridesFile, "bytes");
    struct Case {
        const char* name;
        int error;
        std::vector<std::string> logged;
        bool filesKept;
    };
    // The order matters, because the files are written once before the loop: the ENOENT case keeps
    // them for the EIO case, which deletes them. A file that vanished counts as absent and is not
    // logged, while another error logs one message per file, the response first.
    const Case cases[] = {
        {"vanished after the existence check", ENOENT, {}, true},
        {"any other failure", EIO,
         {"Failed to read ZuzoDirConfig  cache. ", "Failed to read overrides from cache. "}, false},
    };
    for (const auto& c : cases) {
        logger->Clear();
        // Only operations whose name starts with "Read" fail. The existence check before them and
        // the deletion after them still reach the real file system.
        files->SetFault([&](const std::string& operation, const std::string& path) -> std::exception_ptr {
            if (operation.rfind("Read", 0) == 0) return FaultyFileSystem::FileError(path, c.error);
            return nullptr;
        });
        const auto [data, overrides] = Load();
        EXPECT_FALSE(data) << c.name;
        EXPECT_FALSE(overrides) << c.name;
        const auto errors = logger->Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), c.logged.size()) << c.name;
        for (size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].rfind(c.logged[i], 0), 0u) << errors[i];
        EXPECT_EQ(Exists(c_Response), c.filesKept) << c.name;
        EXPECT_EQ(Exists(c_OverridesFile), c.filesKept) << c.name;
    }
}

TEST_F(ZuzoDirResponseCacheTest, AFailedSaveReportsFalseAndKeepsThePreviousFiles) {
    ASSERT_TRUE(Save(Data("old", "u"), SomeOverrides()));
    const std::string before = Read(c_Response);
    // Failing the move lets the temporary file be written first, so the save breaks off at the
    // last step before the old file would be replaced.
    files->SetFault([](const std::string& operation, const std::string& path) -> std::exception_ptr {
        if (operation == "MoveFile") return FaultyFileSystem::FileError(path, ENOSPC);
        return nullptr;
    });
    EXPECT_FALSE(Save(Data("new"), std::nullopt));
    const auto errors = logger->Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Failed to save ZuzoDirConfig to cache. File operation at ", 0), 0u) << errors[0];
    EXPECT_EQ(Read(c_Response), before);
    // The new answer has no overrides, so a successful save would have deleted this file. It must
    // stay as long as the old response does, or the old pair would be torn apart.
    EXPECT_TRUE(Exists(c_OverridesFile));
    files->SetFault(nullptr);
    EXPECT_TRUE(Save(Data("new"), std::nullopt));  // the left-over temporary file is overwritten
    EXPECT_EQ(Load().first->ConfigGroups()[0].Hash(), "new");
}

TEST_F(ZuzoDirResponseCacheTest, TheLegacyFileIsMovedOverOnce) {
    // The overrides are already at their current path and only the answer is in the legacy form,
    // with one hash and one config that become a single group.
    const Overrides overrides = SomeOverrides();
    Write(c_OverridesFile, std::string(overrides.Buffer()->begin(), overrides.Buffer()->end()));
    Write(c_Legacy, R"({"ConfigHash":"legacy","Config":{"A":7}})");

    const auto [data, loaded] = Load();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->ConfigGroups()[0].Hash(), "legacy");
    EXPECT_FALSE(Exists(c_Legacy));
    ASSERT_TRUE(Exists(c_Response));
    // An ordinary save without overrides deletes this file, so moving the legacy answer over must
    // leave it in place.
    EXPECT_EQ(Read(c_OverridesFile), std::string(overrides.Buffer()->begin(), overrides.Buffer()->end()));

    // The legacy file is gone by now, so this load can only succeed from the file the first one
    // wrote. It shows that the config, with A as 7, survived the conversion as well as the hash.
    const auto [again, againOverrides] = Load();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ConfigGroups()[0].Hash(), "legacy");
    EXPECT_EQ(again->ConfigGroups()[0].Config()->dump(), R"({"A":7})");
    EXPECT_TRUE(againOverrides);
}

TEST_F(ZuzoDirResponseCacheTest, TheCurrentFileWinsOverTheLegacyOne) {
    ASSERT_TRUE(Save(Data("current"), std::nullopt));
    const std::string current = Read(c_Response);
    Write(c_Legacy, R"({"ConfigHash":"legacy","Config":{}})");
    const auto [data, overrides] = Load();
    EXPECT_EQ(data->ConfigGroups()[0].Hash(), "current");
    // The legacy file is removed even though it was not used; otherwise it could come back as the
    // answer once the current file is gone.
    EXPECT_FALSE(Exists(c_Legacy));
    EXPECT_EQ(Read(c_Response), current);  // no save
}

TEST_F(ZuzoDirResponseCacheTest, SavesWaitForTheFileLock) {
    // The lock is reached through the class, not through this test's cache object, so the test can
    // hold it from outside. It has to be free at this point, which the completed task confirms.
    platform::Task<void> held = ZuzoDirResponseCache::FileLock().WaitAsync();
    ASSERT_TRUE(held.IsCompleted());
    auto save = platform::ThreadPool::Default().Run([c = cache.get()] { return c->Save(Data("h1"), std::nullopt); });
    // Gives a save that ignored the lock time to show itself. On a slow machine the pause could
    // miss such a save, but it cannot fail a correct one.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(save.IsCompleted());
    // The lock must be taken before the temporary file is written, not just before the move, or
    // two saves could write to the same .temp path.
    EXPECT_FALSE(Exists(c_Response + ".temp"));
    // Has to come before the wait below, which would never end while the test still held the lock.
    ZuzoDirResponseCache::FileLock().Release();
    EXPECT_TRUE(platform::BlockingWait(save));
    // A count of 1 means that the save gave the lock back. If it kept it, later saves in this
    // process would hang.
    EXPECT_EQ(ZuzoDirResponseCache::FileLock().CurrentCount(), 1);
}
