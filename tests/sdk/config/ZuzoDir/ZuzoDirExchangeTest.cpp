// The pieces of one ZuzoDir fetch against the loopback server: the answer, its
// segmentation file, the checks, the stored form and the cache.
#include <gtest/gtest.h>

#include <thread>

#include "platform/tasks/BlockingWait.h"
#include "platform/tasks/ManualClock.h"
#include "platform/tasks/ThreadPool.h"
#include "sdk/config/ZuzoDir/ConfigResponseProcessor.h"
#include "sdk/config/ZuzoDir/ConfigResolver.h"
#include "sdk/config/ZuzoDir/SegmentsConfigsConverter.h"
#include "sdk/config/ZuzoDir/ZuzoDirClient.h"
#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"
#include "sdk/config/ZuzoDir/ZuzoDirResponseCache.h"
#include "sdk/foundation/Files/DefaultFileSystem.h"
#include "support/platform/TempDir.h"
#include "support/sdk/OverridesBuilder.h"
#include "support/sdk/RecordingLogger.h"
#include "support/sdk/ZuzoDirTestServer.h"

using namespace Nuvio::Sdk::ZuzoDir;
using Nuvio::Sdk::Testing::RecordingLogger;
using outpost::test::ZuzoDirTestServer;
namespace F = OverridesFixture;
using namespace std::chrono_literals;

namespace {

// Members are built in declaration order and the client's initialiser uses the server, the logger
// and the clock, so those must stay above it. The file system and cache need the temporary
// directories and are therefore filled in by the constructor body.
class ZuzoDirExchangeTest : public ::testing::Test {
protected:
    ZuzoDirExchangeTest() {
        Nuvio::Sdk::Foundation::DefaultFileSystem::Options options;
        options.StreamingAssetsRoot = streaming.Path() + "/";
        options.IsEditor = false;
        files = std::make_shared<Nuvio::Sdk::Foundation::DefaultFileSystem>(logger, options);
        cache = std::make_unique<ZuzoDirResponseCache>(files, logger, Nuvio::Sdk::Foundation::TargetDirectory(root.Path()));
    }

    // Runs blocking client or cache work on a pool thread while the test thread drives the manual
    // clock. Each pass moves that clock 100 ms for about 200 us of real sleep, so a one second
    // wait on it ends after about ten passes. Calling the work directly on the test thread would
    // leave nobody to advance the clock. Inside this template F is the callable's type and hides
    // the namespace alias F.
    template <class F>
    auto OnPool(F work) {
        auto task = platform::ThreadPool::Default().Run(std::move(work));
        while (!task.IsCompleted()) {
            clock->Advance(100ms);
            std::this_thread::sleep_for(200us);
        }
        return task.Get();
    }

    // Requests, converts against the last answer and, when a file is named, downloads
    // and checks it; then stores both.
    ConfigResponseData Fetch(const ConfigResponseData* last) {
        ZuzoDirConfigResponse answer =
            OnPool([c = &client] { return c->GetConfig(PostConfigRequestBody("OTHER", "1"), {}); });
        ConfigResponseData data = ConfigResponseProcessor::ToResponseData(answer, last);
        std::optional<Overrides> overrides;
        // An answer without a file address leaves `overrides` empty, and the save then gets no
        // overrides.
        if (data.CdnFileUrl) {
            auto bytes = OnPool([c = &client, u = *data.CdnFileUrl] { return c->GetRawCdnFile(u, {}); });
            overrides = ConfigResponseProcessor::VerifyDownloadedFile(bytes, data.CdnFileMd5Hash);
        }
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // cannot be used in a function that returns one. The lambda holds copies, so `data` is
        // still intact for the return below.
        EXPECT_TRUE(OnPool([c = cache.get(), d = data, o = overrides] { return c->Save(d, o); }));
        return data;
    }
    ZuzoDirCacheContent Stored() {
        return platform::BlockingWait(platform::ThreadPool::Default().Run([c = cache.get()] { return c->Load(); }));
    }
    // Segment 1 is left out on purpose: the file names segments 0 and 2, each with one variable
    // for the group "general", so a test can tell from the value which segment it came from.
    static ByteBuffer File() {
        F::File file;
        file.Segments = {{0, {{"general", "general", {F::Str("A", "segment 0")}, {}}}},
                         {2, {{"general", "general", {F::Str("B", "segment 2")}, {}}}}};
        return F::Build(file);
    }

    ZuzoDirTestServer server;
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    ZuzoDirClient client{ZuzoDirClientConfig(server.Host(), 3600s), logger, clock};
    outpost::test::TempDir root, streaming;
    std::shared_ptr<Nuvio::Sdk::Foundation::IFileSystem> files;
    std::unique_ptr<ZuzoDirResponseCache> cache;
};

// `conf` is pasted in as raw JSON, so the text null becomes a JSON null, which is how a test omits
// a content. The id and hash are pasted between quotes without escaping and must not contain
// quotes or backslashes.
Json Group(const char* id, const char* hash, const char* conf) {
    return Json::parse(std::string(R"({"id":")") + id + R"(","type":"t","hash":")" + hash + R"(","conf":)" + conf + "}");
}

}  // namespace

TEST_F(ZuzoDirExchangeTest, ResolvesTheStoredAnswerAndFileForThePlayer) {
    const ByteBuffer file = File();
    server.ServeCdnFile("ovrd-1.bin", file);
    // The server's own conf sets A and C, so the final result shows whether its values or those of
    // the file were used.
    Json answer = ZuzoDirTestServer::Answer(Json::array({Group("general", "h1", R"({"A":"server","C":"server"})")}),
                                            server.CdnUrl("ovrd-1.bin"), ZuzoDirTestServer::Md5Hex(file));
    answer["segmentation"] = {{"segment_names", {"s0", "s1", "s2"}}, {"segment_bit_array", "oA"}};
    server.ScriptConfig(ZuzoDirTestServer::Json(answer.dump()));
    Fetch(nullptr);

    // Works from what was read back from disk rather than from the value Fetch returned, so the
    // stored form has to carry all that resolving needs.
    const auto [data, overrides] = Stored();
    ASSERT_TRUE(data && overrides);
    EXPECT_EQ(*overrides->Buffer(), file);
    const auto configs = SegmentsConfigsConverter().Convert(*overrides);
    const ConfigGroupList groups = ConfigResolver().ComputeConfig(UserSegmentation(*data), *configs, data->ConfigGroups());
    ASSERT_EQ(groups.size(), 1u);
    // A comes from segment 0 and B from segment 2, so both apply to this player. C is gone, which
    // shows that the segment values replace the server's conf instead of being merged into it.
    // Comparing the dump also fixes the order, B before A.
    EXPECT_EQ(groups[0].Config()->dump(), R"({"B":"segment 2","A":"segment 0"})");
}

TEST_F(ZuzoDirExchangeTest, AnOmittedContentIsCompletedFromTheLastAnswer) {
    // Two answers served in turn. In the second, "general" keeps hash h1 but has a null conf,
    // while "shop" brings a new hash and a new conf.
    server.ScriptConfig(std::vector<outpost::test::ScriptedResponse>{
        ZuzoDirTestServer::Json(ZuzoDirTestServer::Answer(Json::array({Group("general", "h1", R"({"A":1})"),
                                                                       Group("shop", "h2", R"({"S":2})")}))
                                    .dump()),
        ZuzoDirTestServer::Json(ZuzoDirTestServer::Answer(Json::array({Group("general", "h1", "null"),
                                                                       Group("shop", "h3", R"({"S":3})")}))
                                    .dump())});
    const ConfigResponseData first = Fetch(nullptr);
    // The first result has to be passed in, since the null conf of "general" can only be filled
    // from it. The stored groups then mix both answers: A is 1 from the first and S is 3 from the
    // second.
    Fetch(&first);
    const auto groups = Stored().first->ConfigGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Config()->dump(), R"({"A":1})");
    EXPECT_EQ(groups[1].Config()->dump(), R"({"S":3})");
}

TEST_F(ZuzoDirExchangeTest, ABadFileFailsTheFetchAndLeavesTheCacheAlone) {
    // The baseline carries hash h0 while the bad answers below carry h1, so storing one of them
    // would change the serialised text.
    server.ScriptConfig(ZuzoDirTestServer::Json(ZuzoDirTestServer::Answer(Json::array({Group("general", "h0", "{}")})).dump()));
    Fetch(nullptr);
    const std::string before = Stored().first->Serialize();

    const ByteBuffer good = File();
    // The damaged files are served with their own correct MD5, so they pass the digest check and
    // reach the layout check. Only the first case has a digest that does not match.
    const ByteBuffer truncated(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 2));
    F::File sound;
    sound.Segments = {{0, {}}};
    // Sound content under another file identifier, so the identifier alone is the reason for the
    // rejection.
    const ByteBuffer wrongIdentifier = F::Build(sound, "OVRX");
    struct Case {
        const char* name;
        ByteBuffer served;
        std::string md5;
        const char* error;
    };
    const Case cases[] = {
        {"wrong digest", good, std::string(32, '0'), "Hash does not match remote file."},
        {"truncated file", truncated, ZuzoDirTestServer::Md5Hex(truncated),
         "Segmentation file data do not match Overrides layout."},
        {"wrong identifier", wrongIdentifier, ZuzoDirTestServer::Md5Hex(wrongIdentifier),
         "Segmentation file data do not match Overrides layout."},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fresh name for each case (bad-1.bin, bad-2.bin, bad-3.bin) keeps one case from being
        // answered with the file of another.
        const std::string name = "bad-" + std::to_string(++n) + ".bin";
        server.ServeCdnFile(name, c.served);
        server.ScriptConfig(ZuzoDirTestServer::Json(
            ZuzoDirTestServer::Answer(Json::array({Group("general", "h1", "{}")}), server.CdnUrl(name), c.md5).dump()));
        try {
            Fetch(nullptr);
            // Records the failure without leaving the loop, so the remaining cases still run. An
            // exception of another type is not caught here and ends the test as failed.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const InvalidDataException& e) {
            EXPECT_STREQ(e.what(), c.error) << c.name;
        }
        EXPECT_EQ(Stored().first->Serialize(), before) << c.name;
    }
}

TEST_F(ZuzoDirExchangeTest, AnAnswerWithoutGroupsOrWithAnUndecodableBitArrayIsNeverStored) {
    server.ScriptConfig(ZuzoDirTestServer::Json(ZuzoDirTestServer::Answer(Json::array({Group("general", "h0", "{}")})).dump()));
    Fetch(nullptr);
    const std::string before = Stored().first->Serialize();
    // The first body has no config_groups at all. The second has an empty list, so its failure
    // comes from the bit array and not from missing groups.
    for (const char* body : {R"({"variant_ids":[]})", R"({"segmentation":{"segment_bit_array":"A"},"config_groups":[]})"}) {
        server.ScriptConfig(ZuzoDirTestServer::Json(body));
        // The exception type is left open; what counts is that Fetch throws and that the stored
        // answer still equals the baseline.
        EXPECT_ANY_THROW(Fetch(nullptr)) << body;
        EXPECT_EQ(Stored().first->Serialize(), before) << body;
    }
}
