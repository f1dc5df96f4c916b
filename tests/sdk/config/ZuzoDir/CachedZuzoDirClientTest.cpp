/*
 * Exercises the cached configuration client through a service built on the fixture's directories,
 * recording logger, faultable file system and local test server. A test seeds stored files or
 * scripts a server answer, waits for the local or the fetched configuration, then compares the
 * response with what reached the disk, the log and the server. The response in place links the
 * steps: a local read or a fetch can set it, the next request names its groups, and the next
 * answer is compared with it. Setup order therefore matters, and a test that needs a clean state
 * or another environment builds a new service.
 */
#include <gtest/gtest.h>

#include "sdk/config/ZuzoDir/CachedZuzoDirClient.h"
#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"
#include "support/sdk/OverridesBuilder.h"
#include "support/sdk/ZuzoDirFixture.h"

using namespace Nuvio::Sdk::ZuzoDir;
using Nuvio::Sdk::Logging::LogLevel;
using Nuvio::Sdk::Testing::Await;
using outpost::test::ZuzoDirTestServer;
namespace F = OverridesFixture;

namespace {

// The service is created by a member initializer, which runs after the base fixture is
// constructed, so MakeService can rely on the base's members. Each test gets its own fixture
// object and so its own service.
class CachedZuzoDirClientTest : public Nuvio::Sdk::Testing::ZuzoDirFixture {
protected:
    // Looks the client up through the current service on each call, so the helpers below follow a
    // reassignment of service. Don't keep the reference across such a reassignment.
    CachedZuzoDirClient& Client() { return service->CachedClient(); }
    ZuzoDirResponse Local() { return Await(Client().GetLocalConfig()); }
    // Blocks until the fetch is done, so an asynchronous failure surfaces here as an exception.
    // The user id is fixed, and the request test expects the same "user-1" as device_id.
    ZuzoDirResponse Fetch(std::optional<Json> attributes = std::nullopt) {
        return Await(Client().FetchConfig("user-1", std::move(attributes)));
    }
    // Hands the exception back instead of letting it end the test, so that the caller can still
    // check what the failed fetch left behind. ADD_FAILURE is used because the fatal FAIL can't
    // appear in a function that returns a value.
    std::exception_ptr FetchFailure() {
        try {
            Fetch();
        } catch (...) {
            return std::current_exception();
        }
        ADD_FAILURE() << "the fetch succeeded";
        return nullptr;
    }
    // An exception_ptr can only be inspected by rethrowing it. Exceptions not derived from
    // std::exception pass through to the test, and the last return is there for the compiler,
    // since rethrow_exception doesn't return.
    static std::string Message(const std::exception_ptr& e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            return x.what();
        }
        return {};
    }
    // Builds a well-formed file with one segment entry, whose general group sets the string
    // variable A. Another value gives other bytes and thus another digest, which the download test
    // uses to stand for a changed file.
    static ByteBuffer File(const std::string& value = "from file") {
        F::File file;
        file.Segments = {{0, {{"general", "general", {F::Str("A", value)}, {}}}}};
        return F::Build(file);
    }
    static std::vector<std::string> Ids(const ConfigResponseData& data) {
        std::vector<std::string> ids;
        for (const auto& group : data.ConfigGroups()) ids.push_back(group.Id().value_or("<none>"));
        return ids;
    }

    std::shared_ptr<ZuzoDirService> service = MakeService();
};

// Appends to an explicit array, so that a single group still gives an array of one element and
// brace initialization has no say in the shape.
Json Groups(std::initializer_list<Json> groups) {
    Json array = Json::array();
    for (const Json& group : groups) array.push_back(group);
    return array;
}

}  // namespace

// With neither a cache nor shipped defaults the client still answers: one group "general" without
// a hash and with an empty object as its variables.
TEST_F(CachedZuzoDirClientTest, WithNothingStoredTheEmptyGeneralGroupIsUsedAndTheFallbackLogged) {
    const ZuzoDirResponse response = Local();
    EXPECT_EQ(response.Source, ConfigSource::None);
    ASSERT_EQ(response.ZuzoDirData.ConfigGroups().size(), 1u);
    const ConfigGroup group = response.ZuzoDirData.ConfigGroups()[0];
    EXPECT_EQ(group.Id(), "general");
    EXPECT_FALSE(group.Hash());
    EXPECT_EQ(group.Variables(), Json::object());
    // Comparing the whole list also proves that no second error was logged on the way to the
    // fallback.
    EXPECT_EQ(logger->Messages(LogLevel::Error),
              std::vector<std::string>{"Default response data not found, using empty response data instead."});
    // The fallback is not an answer in place: the next request sends no current group.
    EXPECT_FALSE(Client().LastConfigResponse());
}

// The cache is tried first, then the shipped defaults, then the empty group. The same pairing rule
// holds at both steps: an address needs its file, and a file needs an address. A cache that breaks
// the rule is passed over without an error, while shipped defaults that break it log one.
TEST_F(CachedZuzoDirClientTest, TheStoredChainPrefersAValidCacheThenTheShippedDefaults) {
    const ByteBuffer file = File();
    const std::string md5 = ZuzoDirTestServer::Md5Hex(file);
    const std::string cached = StoredAnswer(Groups({StoredGroup("general", "c1", {{"K", "cache"}})}));
    // The address only has to be present. When its file is gone, the local read moves on to the
    // shipped defaults rather than downloading it.
    const std::string cachedWithFile =
        StoredAnswer(Groups({StoredGroup("general", "c1", {{"K", "cache"}})}), "http://127.0.0.1:1/f.bin", md5);
    // The value of K differs between cache and shipped defaults, so it shows which stored answer
    // was really used, independently of the reported source.
    const std::string embedded = StoredAnswer(Groups({StoredGroup("general", nullptr, {{"K", "embedded"}})}));
    // An empty string means that the file isn't written at all. A null value marks the cases that
    // end in the empty group, and a null error demands that nothing was logged as an error.
    struct Case {
        const char* name;
        std::string cache, cacheFile, embedded, embeddedFile;
        ConfigSource source;
        const char* value;
        const char* error;
    } cases[] = {
        {"cache without address or file", cached, "", embedded, "", ConfigSource::LocalCache, "cache", nullptr},
        {"cache with its file", cachedWithFile, std::string(file.begin(), file.end()), embedded, "",
         ConfigSource::LocalCache, "cache", nullptr},
        {"cache whose file was deleted", cachedWithFile, "", embedded, "", ConfigSource::Embedded, "embedded", nullptr},
        {"cache without address but with a file", cached, std::string(file.begin(), file.end()), embedded, "",
         ConfigSource::Embedded, "embedded", nullptr},
        {"no cache", "", "", embedded, "", ConfigSource::Embedded, "embedded", nullptr},
        {"shipped defaults with an address but no file", "", "", cachedWithFile, "", ConfigSource::None, nullptr,
         "Default response data invalid, using empty response data instead."},
        {"shipped defaults without address but with a file", "", "", embedded, std::string(file.begin(), file.end()),
         ConfigSource::None, nullptr, "Default response data invalid, using empty response data instead."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftovers would change the next outcome: the overrides file written for "cache with its
        // file" would make "cache whose file was deleted" valid again. The log is cleared for the
        // same reason, as the error list is compared as a whole.
        std::filesystem::remove_all(persistent.Path());
        std::filesystem::remove_all(streaming.Path());
        logger->Clear();
        if (!c.cache.empty()) WriteFile(CacheFile(), c.cache);
        if (!c.cacheFile.empty()) WriteFile(CacheOverridesFile(), c.cacheFile);
        if (!c.embedded.empty()) WriteFile(EmbeddedFile(), c.embedded);
        if (!c.embeddedFile.empty()) WriteFile(EmbeddedCdnFile(), c.embeddedFile);
        // A new service has no response in place from the previous case, and it is built once this
        // case's files are on disk.
        service = MakeService();

        const ZuzoDirResponse response = Local();
        EXPECT_EQ(response.Source, c.source);
        // A stored answer that was accepted also becomes the response in place, unlike the empty
        // fallback.
        if (c.value) {
            EXPECT_EQ(response.ZuzoDirData.ConfigGroups().at(0).Variables().at("K"), c.value);
            EXPECT_TRUE(Client().LastConfigResponse());
        }
        // True for just one case, "cache with its file". In "cache without address but with a
        // file" the file exists too, but the shipped defaults win and bring no segmentation file
        // of their own.
        EXPECT_EQ(response.RequireClientSideSegmentation(), !c.cacheFile.empty() && c.source == ConfigSource::LocalCache);
        if (c.error) {
            EXPECT_EQ(logger->Messages(LogLevel::Error), std::vector<std::string>{c.error});
        } else {
            EXPECT_TRUE(logger->Messages(LogLevel::Error).empty());
        }
    }
}

// Address, file and digest agree and the layout verifies, so the cache is first accepted. The
// unknown value type is only noticed on conversion, and even that late the client has to move on
// to the shipped defaults.
TEST_F(CachedZuzoDirClientTest, AStoredFileThatVerifiesButDoesNotConvertFallsBackInsteadOfFailing) {
    F::File bad;
    F::Value unknown = F::Str("A", "x");
    unknown.Type = 42;  // no such value type
    bad.Segments = {{0, {{"general", "general", {unknown}, {}}}}};
    const ByteBuffer file = F::Build(bad);
    // Guards the premise: if the file failed verification, the cache would be refused earlier and
    // the shipped defaults would be chosen without the conversion ever being reached.
    ASSERT_TRUE(Overrides::VerifyOverrides(file));
    WriteFile(CacheFile(), StoredAnswer(Groups({StoredGroup("general", "c1", {{"K", "cache"}})}), "http://h/f.bin",
                                        ZuzoDirTestServer::Md5Hex(file)));
    WriteFile(CacheOverridesFile(), file);
    WriteFile(EmbeddedFile(), StoredAnswer(Groups({StoredGroup("general", nullptr, {{"K", "embedded"}})})));

    const ZuzoDirResponse response = Local();
    EXPECT_EQ(response.Source, ConfigSource::Embedded);
    // Unlike a cache with a broken pair, which is skipped without an error, a failed conversion is
    // logged once and names the source it came from.
    EXPECT_EQ(logger->Count(LogLevel::Error, "Segmentation overrides of the LocalCache configuration cannot be used"), 1u);
}

// Unparsable defaults are treated differently from missing or badly paired ones: they don't lead
// to the empty group but make the local read throw. The kind of exception is left open.
TEST_F(CachedZuzoDirClientTest, ShippedDefaultsThatAreNotJsonFailTheLocalConfiguration) {
    WriteFile(EmbeddedFile(), "{ not json");
    EXPECT_ANY_THROW(Local());
}

// Checks the rule behind the stored chain in isolation. Without an address there must be no file.
// With one, the file must be there, match the digest in either letter case and verify. Both bit
// arrays aside, missing data is invalid whatever the file is.
TEST_F(CachedZuzoDirClientTest, PairValidity) {
    const ByteBuffer file = File();
    const auto overrides = Overrides::GetRootAsOverrides(std::make_shared<const ByteBuffer>(file));
    std::string md5 = ZuzoDirTestServer::Md5Hex(file);
    std::string upper = md5;
    // toupper is undefined for negative values other than EOF, hence the detour through unsigned
    // char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Sets just the members that IsValid is tested on. The bit array defaults to empty, which
    // counts as decodable, so the address and digest cases don't fail because of it.
    auto data = [](OptionalString url, OptionalString md5, std::string bits = "") {
        ConfigResponseData d;
        d.CdnFileUrl = std::move(url);
        d.CdnFileMd5Hash = std::move(md5);
        d.SegmentBitArray = std::move(bits);
        return d;
    };
    // Eight bytes that are no overrides file. Its case below supplies their true digest, so the
    // digest check passes and the refusal comes from the content.
    const auto broken = Overrides::GetRootAsOverrides(std::make_shared<const ByteBuffer>(ByteBuffer{1, 2, 3, 4, 5, 6, 7, 8}));
    struct Case {
        const char* name;
        std::optional<ConfigResponseData> data;
        std::optional<Overrides> overrides;
        bool valid;
    } cases[] = {
        {"no data", std::nullopt, overrides, false},
        {"no address, no file", data(std::nullopt, std::nullopt), std::nullopt, true},
        {"no address, a file", data(std::nullopt, std::nullopt), overrides, false},
        {"an address, no file", data("u", md5), std::nullopt, false},
        {"matching digest", data("u", md5), overrides, true},
        {"matching upper-case digest", data("u", upper), overrides, true},
        {"other digest", data("u", std::string(32, '0')), overrides, false},
        {"no digest", data("u", std::nullopt), overrides, false},
        {"odd digest", data("u", md5.substr(1)), overrides, false},
        {"digest of a broken file", data("u", ZuzoDirTestServer::Md5Hex({1, 2, 3, 4, 5, 6, 7, 8})), broken, false},
        {"undecodable bit array", data(std::nullopt, std::nullopt, "A"), std::nullopt, false},
    };
    // "odd digest" drops the first character and leaves 31 digits. "undecodable bit array" has
    // neither address nor file, a valid pair by itself, so the bit array alone makes it invalid.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CachedZuzoDirClient::IsValid(c.data, c.overrides), c.valid);
    }
}

TEST_F(CachedZuzoDirClientTest, TheRequestCarriesTokenUserAttributesEnvironmentAndTheGroupsInPlace) {
    // Has to be set before MakeService below, because the service made by the fixture's
    // initializer was built without it.
    application = std::make_shared<Nuvio::Sdk::Testing::FixedApplicationProvider>("staging");
    // Three stored groups, one of them without a hash. The request lists only "general" and
    // "shop", since a group without a hash gives the server nothing to compare.
    WriteFile(CacheFile(), StoredAnswer(Groups({StoredGroup("general", "h1", {{"K", 1}}),
                                                StoredGroup("nohash", nullptr, {{"K", 2}}),
                                                StoredGroup("shop", "h2", {{"K", 3}})})));
    service = MakeService();
    // Puts the stored groups in place before the fetch, which then reports them as the current
    // ones.
    Local();
    Client().Initialize("tok");
    // The server leaves out the content of a group whose hash it was just told. The client
    // completes it from the group in place.
    ScriptAnswer(ZuzoDirTestServer::Answer(Groups({Group("general", "h1", nullptr)})));
    Fetch(Json{{"country", "FR"}, {"level", 3}});

    const auto bodies = server.ConfigRequestBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["token_id"], "tok");
    EXPECT_EQ(bodies[0]["device_id"], "user-1");
    EXPECT_EQ(bodies[0]["attributes"].dump(), R"({"country":"FR","level":3})");
    // Only id and hash are sent, not the contents. Comparing the dumped text also fixes the order
    // of groups and members.
    EXPECT_EQ(bodies[0]["current_config_groups"].dump(), R"([{"id":"general","hash":"h1"},{"id":"shop","hash":"h2"}])");
    EXPECT_EQ(bodies[0]["environment"], "staging");
    EXPECT_EQ(bodies[0]["debug"].dump(), R"({"show_validation_details":false})");
}

TEST_F(CachedZuzoDirClientTest, AnUnchangedAnswerIsReportedAsTheSameAndWritesNothing) {
    ScriptAnswer(ZuzoDirTestServer::Answer(Groups({Group("general", "h1", {{"K", 1}}), Group("shop", "h2", {{"S", 1}})})));
    EXPECT_FALSE(Fetch().WillProduceSameConfigAsPrevious);
    ASSERT_TRUE(Exists(CacheFile()));
    // Removed by hand so that its absence after the second fetch proves that nothing was written.
    // Comparing contents couldn't tell a skipped write from an identical one.
    std::filesystem::remove(CacheFile());

    // The same ids and hashes, in another order and with a content left out.
    ScriptAnswer(ZuzoDirTestServer::Answer(Groups({Group("shop", "h2", nullptr), Group("general", "h1", {{"K", 1}})})));
    const ZuzoDirResponse same = Fetch();
    EXPECT_TRUE(same.WillProduceSameConfigAsPrevious);
    // The answer did come from the server, so the source stays Remote even though nothing changed.
    EXPECT_EQ(same.Source, ConfigSource::Remote);
    EXPECT_FALSE(Exists(CacheFile()));
}

// The group hash stays h1 throughout, so a comparison of groups alone would take these answers for
// unchanged and leave outdated memberships in the cache.
TEST_F(CachedZuzoDirClientTest, AChangeOfSegmentsOrVariantsAloneIsANewConfiguration) {
    auto answer = [](const char* bits, Json variants) {
        Json a = ZuzoDirTestServer::Answer(Groups({Group("general", "h1", {{"K", 1}})}));
        a["variant_ids"] = std::move(variants);
        a["segmentation"] = {{"segment_names", {"s0", "s1"}}, {"segment_bit_array", bits}};
        return a;
    };
    ScriptAnswer(answer("gA", {"12"}));
    Fetch();
    struct Case {
        const char* name;
        Json answer;
    } cases[] = {{"segments", answer("QA", {"12"})}, {"variants", answer("QA", {"13"})}};
    // The order of the cases matters, as each answer is compared with the one before: gA/12 to
    // QA/12 changes only the segments, then QA/12 to QA/13 changes only the variants.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptAnswer(c.answer);
        const ZuzoDirResponse response = Fetch();
        EXPECT_FALSE(response.WillProduceSameConfigAsPrevious);
        // Stored, so the next start restores the new memberships.
        const auto stored = ConfigResponseData::Parse(ReadFile(CacheFile()));
        EXPECT_EQ(stored.SegmentBitArray, c.answer["segmentation"]["segment_bit_array"]);
        EXPECT_EQ(stored.VariantIds, c.answer["variant_ids"].get<std::vector<std::string>>());
    }
}

TEST_F(CachedZuzoDirClientTest, TheSegmentationFileIsDownloadedOnceAndAgainOnlyForANewAddressOrDigest) {
    const ByteBuffer first = File("one"), second = File("two");
    server.ServeCdnFile("a.bin", first);
    // The digest is computed from the bytes passed in, so it has to be given the same file that is
    // being served, or the download would be refused.
    auto answer = [&](const char* hash, const std::string& url, const ByteBuffer& bytes) {
        return ZuzoDirTestServer::Answer(Groups({Group("general", hash, {{"K", 1}})}), url, ZuzoDirTestServer::Md5Hex(bytes));
    };
    ScriptAnswer(answer("h1", server.CdnUrl("a.bin"), first));
    const ZuzoDirResponse downloaded = Fetch();
    ASSERT_TRUE(downloaded.RequireClientSideSegmentation());
    EXPECT_EQ(server.CdnRequestCount("a.bin"), 1u);
    // The file is cached byte for byte, so its digest can be checked again when it is next loaded.
    EXPECT_EQ(ReadFile(CacheOverridesFile()), std::string(first.begin(), first.end()));

    // New groups, same address and digest: the file in place serves.
    ScriptAnswer(answer("h2", server.CdnUrl("a.bin"), first));
    // h2 makes this a new configuration, yet the request count stays at 1: whether to download
    // depends on the address and digest, not on the groups.
    EXPECT_TRUE(Fetch().RequireClientSideSegmentation());
    EXPECT_EQ(server.CdnRequestCount("a.bin"), 1u);

    // Same address, new digest: the file changed on the server and is fetched again.
    server.ServeCdnFile("a.bin", second);
    // Now the groups stay at h2 and the digest alone differs, which raises the count from 1 to 2.
    ScriptAnswer(answer("h2", server.CdnUrl("a.bin"), second));
    const ZuzoDirResponse refreshed = Fetch();
    EXPECT_EQ(server.CdnRequestCount("a.bin"), 2u);
    // Looks into the converted segments, to show that the new bytes were parsed and the old
    // conversion wasn't kept beside a new file.
    EXPECT_EQ(refreshed.SegmentationData->RegularSegments.at(0).ConfigGroups.at(0).DefaultValue.dump(),
              R"({"A":"two"})");
    EXPECT_EQ(ReadFile(CacheOverridesFile()), std::string(second.begin(), second.end()));
}

TEST_F(CachedZuzoDirClientTest, ADownloadedFileWithAnotherDigestFailsTheFetchAndKeepsTheCache) {
    ScriptAnswer(ZuzoDirTestServer::Answer(Groups({Group("general", "h1", {{"K", 1}})})));
    Fetch();
    const std::string before = ReadFile(CacheFile());
    server.ServeCdnFile("a.bin", File());
    // Thirty-two hex digits, so the digest is well formed and fails only by comparison with the
    // downloaded bytes.
    ScriptAnswer(ZuzoDirTestServer::Answer(Groups({Group("general", "h2", {{"K", 2}})}), server.CdnUrl("a.bin"),
                                           std::string(32, 'a')));
    const auto failure = FetchFailure();
    EXPECT_EQ(Message(failure), "Hash does not match remote file.");
    EXPECT_EQ(ReadFile(CacheFile()), before);
    // The answer is dropped as a whole. Taking over the h2 groups without their file would make
    // the next request claim a configuration that was never completed.
    EXPECT_EQ(Client().LastConfigResponse()->ConfigGroups()[0].Hash(), "h1");
}

TEST_F(CachedZuzoDirClientTest, AFailedSaveKeepsTheAnswerInPlaceAndIsRetriedByTheNextSameAnswer) {
    // Returning an exception makes the named operation fail, while null lets it proceed. Only the
    // text write fails here, as on a full disk.
    files->SetFault([](const std::string& operation, const std::string& path) -> std::exception_ptr {
        if (operation == "WriteTextFileAsync") return Nuvio::Sdk::Testing::FaultyFileSystem::FileError(path, ENOSPC);
        return nullptr;
    });
    ScriptAnswer(ZuzoDirTestServer::Answer(Groups({Group("general", "h1", {{"K", 1}})})));
    // A cache that can't be written costs persistence, not the fetch: the answer is returned and
    // put in place, and the failure is only logged.
    const ZuzoDirResponse response = Fetch();
    EXPECT_EQ(response.Source, ConfigSource::Remote);
    EXPECT_EQ(response.ZuzoDirData.ConfigGroups()[0].Hash(), "h1");
    EXPECT_EQ(logger->Count(LogLevel::Error, "Cannot save liveops response to the cache"), 1u);
    EXPECT_FALSE(Exists(CacheFile()));
    EXPECT_EQ(Client().LastConfigResponse()->ConfigGroups()[0].Hash(), "h1");

    files->SetFault(nullptr);
    // No new answer is scripted, so the server repeats h1. An unchanged answer normally writes
    // nothing, but the earlier save failed, so this one must still reach the disk.
    EXPECT_TRUE(Fetch().WillProduceSameConfigAsPrevious);
    ASSERT_TRUE(Exists(CacheFile()));
    EXPECT_EQ(ConfigResponseData::Parse(ReadFile(CacheFile())).ConfigGroups()[0].Hash(), "h1");
}

TEST_F(CachedZuzoDirClientTest, EventNamesOfTheAnswerBecomePredicatesAndBadOnesAreDropped) {
    Json answer = ZuzoDirTestServer::Answer(Groups({Group("general", "h1", {{"K", 1}})}));
    answer["segmentation"] = {{"segmentation_event_names", {"progression:level_up", "purchase", "a:b:c"}}};
    ScriptAnswer(answer);
    const auto predicates = Fetch().ZuzoDirData.SegmentationEventPredicates;
    ASSERT_EQ(predicates.size(), 2u);
    // The name reads category first, the predicate takes the event first: "progression:level_up"
    // becomes ("level_up", "progression"). Without a colon the category is "*", and "a:b:c" with
    // its two colons is dropped without failing the fetch.
    EXPECT_EQ(predicates[0], AnalyticsEventPredicate("level_up", "progression"));
    EXPECT_EQ(predicates[1], AnalyticsEventPredicate("purchase", "*"));
}
