/*
 * Tests the conversion of a server answer into the form that is stored, along with the checks on a
 * downloaded segmentation file. Answers are written as JSON, parsed and converted, optionally
 * against the previous answer, and the groups are compared as serialized text. The file checks
 * work on bytes in memory, with digests computed by the test server's helper, so that each refusal
 * can be traced to either the digest or the layout.
 */
#include <gtest/gtest.h>

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/ZuzoDir/ConfigResponseProcessor.h"
#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"
#include "support/sdk/OverridesBuilder.h"
#include "support/sdk/ZuzoDirTestServer.h"

using namespace Nuvio::Sdk::ZuzoDir;
namespace F = OverridesFixture;

namespace {
// Runs parsing and conversion as one step, so an expected exception may come from either. A null
// last stands for a client that has no previous answer.
ConfigResponseData Process(const char* answer, const ConfigResponseData* last = nullptr) {
    return ConfigResponseProcessor::ToResponseData(ZuzoDirConfigResponse::Parse(answer), last);
}
// Comparing the dumped text covers the order of the groups, the member names and the nulls in one
// go.
std::string GroupsOf(const ConfigResponseData& data) {
    Json groups = Json::array();
    for (const auto& g : data.ConfigGroups()) groups.push_back(g.ToJson());
    return groups.dump();
}
}  // namespace

TEST(ConfigResponseProcessor, ConvertsTheAnswer) {
    const ConfigResponseData data = Process(R"({
        "file":{"url":"http://127.0.0.1:1/cdn/a.bin","md5":"00"},
        "variant_ids":["12","abc","7"],
        "segmentation":{"segment_names":["s0","s1","s2"],"segment_bit_array":"oA","test_segment_names":["t0"],
                        "test_segment_bit_array":"gA",
                        "segmentation_event_names":["progression:level_up","purchase","a:b:c"]},
        "config_groups":[{"id":"general","type":"general","hash":"h1","conf":{"TARGET_FRAMERATE":60}}]})");
    EXPECT_EQ(data.CdnFileUrl, "http://127.0.0.1:1/cdn/a.bin");
    EXPECT_EQ(data.CdnFileMd5Hash, "00");
    EXPECT_EQ(data.SegmentBitArray, "oA");
    EXPECT_EQ(data.TestSegmentNames, std::vector<std::string>{"t0"});
    EXPECT_EQ(data.SegmentationEventPredicates,
              (std::vector<AnalyticsEventPredicate>{AnalyticsEventPredicate("level_up", "progression"),
                                                    AnalyticsEventPredicate("purchase")}));
    EXPECT_EQ(GroupsOf(data), R"([{"Id":"general","Hash":"h1","Type":"general","Config":{"TARGET_FRAMERATE":60}}])");

    // Members missing from the answer become absent or empty, but an empty group list is still a
    // stored list. That sets it apart from a missing or null list, which is refused in
    // FailedAnswers.
    const ConfigResponseData bare = Process(R"({"config_groups":[]})");
    EXPECT_FALSE(bare.CdnFileUrl);
    EXPECT_TRUE(bare.VariantIds.empty());
    EXPECT_EQ(bare.SegmentBitArray, "");
    EXPECT_TRUE(bare.HasStoredConfigGroups());
}

// The server may omit a content that the client already holds. "shop" comes with null and gets
// {"S":2} from last, "general" brings its own content and keeps it, and "new" has no predecessor,
// so its content stays none. The order follows the new answer, not the last one.
TEST(ConfigResponseProcessor, CompletesOmittedContentsFromTheLastAnswer) {
    const ConfigResponseData last = Process(
        R"({"config_groups":[{"id":"general","hash":"h1","conf":{"A":1}},{"id":"shop","hash":"h2","conf":{"S":2}}]})");
    const ConfigResponseData next = Process(
        R"({"config_groups":[{"id":"shop","hash":"h2","conf":null},{"id":"general","hash":"h3","conf":{"A":5}},)"
        R"({"id":"new","hash":"h4"}]})",
        &last);
    EXPECT_EQ(GroupsOf(next), R"([{"Id":"shop","Hash":"h2","Type":null,"Config":{"S":2}},)"
                              R"({"Id":"general","Hash":"h3","Type":null,"Config":{"A":5}},)"
                              R"({"Id":"new","Hash":"h4","Type":null,"Config":null}])");
    // Without a last answer the content stays none.
    EXPECT_EQ(GroupsOf(Process(R"({"config_groups":[{"id":"shop","hash":"h2","conf":null}]})")),
              R"([{"Id":"shop","Hash":"h2","Type":null,"Config":null}])");
}

// A missing and a null group list are refused alike. Within a group, a content has to be an object
// or null, and an array or a text raises ArgumentException instead.
TEST(ConfigResponseProcessor, FailedAnswers) {
    EXPECT_THROW(Process("{}"), InvalidDataException);
    EXPECT_THROW(Process(R"({"config_groups":null})"), InvalidDataException);
    EXPECT_THROW(Process(R"({"config_groups":[{"id":"g","conf":[1]}]})"), Nuvio::Sdk::Configuration::ArgumentException);
    EXPECT_THROW(Process(R"({"config_groups":[{"id":"g","conf":"text"}]})"), Nuvio::Sdk::Configuration::ArgumentException);
    // A bad bit array never reaches the stored form.
    ZuzoDirConfigResponse answer;
    // An answer without groups throws the same exception type, so the list must exist, though
    // empty, for the bit array to be what is refused.
    answer.ConfigurationGroups.emplace();
    answer.Segmentation.emplace();
    answer.Segmentation->TestSegmentBitArray = "A";
    EXPECT_THROW(ConfigResponseProcessor::ToResponseData(answer, nullptr), InvalidDataException);
}

// Hex digits match in either case, but the length must be exact: 31 digits fail, and so does the
// right digest followed by two more digits, so comparing a prefix isn't enough. A digest that is
// malformed, empty or absent is a mismatch and not an error.
TEST(ConfigResponseProcessor, DigestMatching) {
    const std::vector<uint8_t> bytes = {'a', 'b', 'c'};
    const std::string md5 = "900150983cd24fb0d6963f7d28e17f72";  // MD5("abc")
    struct Case {
        OptionalString digest;
        bool matches;
    };
    const Case cases[] = {
        {md5, true},
        {"900150983CD24FB0D6963F7D28E17F72", true},
        {"900150983cd24fb0d6963f7d28e17f73", false},
        {"900150983cd24fb0d6963f7d28e17f7", false},
        {"900150983cd24fb0d6963f7d28e17f7200", false},
        {"9g0150983cd24fb0d6963f7d28e17f72", false},
        {"", false},
        {std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConfigResponseProcessor::DigestMatches(bytes, c.digest), c.matches) << c.digest.value_or("none");
    }
}

TEST(ConfigResponseProcessor, VerifiesDownloadedFiles) {
    F::File file;
    file.Segments = {{0, {{"general", "general", {F::Str("A", "x")}, {}}}}};
    const ByteBuffer good = F::Build(file);
    const std::string md5 = outpost::test::ZuzoDirTestServer::Md5Hex(good);
    auto shared = [](ByteBuffer b) { return std::make_shared<const ByteBuffer>(std::move(b)); };

    EXPECT_TRUE(ConfigResponseProcessor::VerifyDownloadedFile(shared(good), md5).IsVerified());

    // Turns the outcome into text so that the two refusals can be told apart, as both are
    // InvalidDataException. An exception of another type isn't caught and fails the test.
    auto message = [&](ByteBuffer bytes, const std::string& digest) {
        try {
            (void)ConfigResponseProcessor::VerifyDownloadedFile(shared(std::move(bytes)), digest);
        } catch (const InvalidDataException& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_EQ(message(good, "00000000000000000000000000000000"), "Hash does not match remote file.");
    const ByteBuffer truncated(good.begin(), good.begin() + 20);
    // Each damaged file below is passed with its own correct digest. The digest check then
    // succeeds, and the layout check has to do the refusing.
    EXPECT_EQ(message(truncated, outpost::test::ZuzoDirTestServer::Md5Hex(truncated)),
              "Segmentation file data do not match Overrides layout.");
    // The same content under another file identifier, so a well-formed buffer of a different kind
    // is refused too.
    const ByteBuffer wrongId = F::Build(file, "OVRX");
    EXPECT_EQ(message(wrongId, outpost::test::ZuzoDirTestServer::Md5Hex(wrongId)),
              "Segmentation file data do not match Overrides layout.");
    // An empty download has a valid digest as well, so it also has to be caught by the layout
    // check.
    EXPECT_EQ(message({}, outpost::test::ZuzoDirTestServer::Md5Hex({})),
              "Segmentation file data do not match Overrides layout.");
}
