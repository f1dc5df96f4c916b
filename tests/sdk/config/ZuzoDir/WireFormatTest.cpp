/*
 * Pins the JSON exchanged with the config service and the URLs used to reach it. The request body
 * is compared as exact text, which fixes member names, order and explicit nulls. The config
 * response tolerates missing, null and unknown members, but wrong types, undecodable bit arrays
 * and extreme nesting fail the parse. The error body is read strictly, and whatever does not fit
 * counts as no error body. The client config takes http and https hosts and derives the request
 * address from them.
 */
#include <gtest/gtest.h>

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/ZuzoDir/PostConfigRequestBody.h"
#include "sdk/config/ZuzoDir/ZuzoDirClientConfig.h"
#include "sdk/config/ZuzoDir/ZuzoDirConfigResponse.h"
#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"
#include "sdk/foundation/Application/ApplicationInfo.h"

using namespace Nuvio::Sdk::ZuzoDir;

TEST(PostConfigRequestBody, MembersInWireOrderWithNullsWritten) {
    // UserId goes out as device_id, and the current groups travel as id and hash without their
    // values. Attributes keep their JSON types, so 3 and true are not quoted.
    PostConfigRequestBody body("OTHER", "1.2.3");
    body.TokenId = "tok";
    body.CurrentConfigGroups = {{"general", "h1"}};
    body.UserId = "user-1";
    body.Attributes["country"] = "FR";
    body.Attributes["level"] = 3;
    body.Attributes["payer"] = true;
    EXPECT_EQ(body.Serialize(),
              R"({"user_agent":"OTHER","app_version":"1.2.3","token_id":"tok","debug":{"show_validation_details":false},)"
              R"("current_config_groups":[{"id":"general","hash":"h1"}],"device_id":"user-1",)"
              R"("attributes":{"country":"FR","level":3,"payer":true},"environment":null})");

    EXPECT_EQ(PostConfigRequestBody::UserAgentFor(Nuvio::Sdk::Foundation::TargetRuntimePlatform::Android), "ANDROID");
    EXPECT_EQ(PostConfigRequestBody::UserAgentFor(Nuvio::Sdk::Foundation::TargetRuntimePlatform::IOs), "IOS");
    EXPECT_EQ(PostConfigRequestBody::UserAgentFor(Nuvio::Sdk::Foundation::TargetRuntimePlatform::Unsupported), "OTHER");
    EXPECT_EQ(PostConfigRequestBody().AppVersion, Nuvio::Sdk::Foundation::ApplicationInfo::ApplicationVersion());

    // Nothing is left out of a body that was not filled in: the token is an empty string, the user
    // id is null and the collections are empty.
    const PostConfigRequestBody fresh("ANDROID", "2");
    EXPECT_EQ(fresh.Serialize(),
              R"({"user_agent":"ANDROID","app_version":"2","token_id":"","debug":{"show_validation_details":false},)"
              R"("current_config_groups":[],"device_id":null,"attributes":{},"environment":null})");
}

TEST(ZuzoDirConfigResponse, ReadsEveryMember) {
    // The second group has a null conf and the third has none; both must come back without a
    // configuration. The member "unknown" is there to be skipped.
    const auto response = ZuzoDirConfigResponse::Parse(R"({
        "file":{"url":"http://127.0.0.1:9/cdn/ovrd-1.bin","md5":"0123456789abcdef0123456789abcdef"},
        "variant_ids":["12","abc","7"],
        "segmentation":{"segment_names":["s0","s1","s2"],"segment_bit_array":"oA","test_segment_names":["t0"],
                        "test_segment_bit_array":"gA","segmentation_event_names":["progression:level_up","purchase"]},
        "warnings":["w"],
        "unknown":{"ignored":true},
        "config_groups":[{"id":"general","type":"general","hash":"h1","conf":{"TARGET_FRAMERATE":60}},
                         {"id":"kept","hash":"h2","conf":null},{"id":"absent"}]})");
    ASSERT_TRUE(response.SegmentationFile);
    EXPECT_EQ(response.SegmentationFile->Url, "http://127.0.0.1:9/cdn/ovrd-1.bin");
    EXPECT_EQ(response.SegmentationFile->Md5Hash, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(response.VariantIds, (std::vector<std::string>{"12", "abc", "7"}));
    ASSERT_TRUE(response.Segmentation);
    // The bit array is kept as text, yet text that does not decode is already refused while
    // parsing.
    EXPECT_EQ(response.Segmentation->SegmentBitArray, "oA");
    EXPECT_EQ(response.Segmentation->TestSegmentNames, std::vector<std::string>{"t0"});
    EXPECT_EQ(response.Segmentation->SegmentationEventNames,
              (std::vector<std::string>{"progression:level_up", "purchase"}));
    EXPECT_EQ(response.Warnings, std::vector<std::string>{"w"});
    ASSERT_TRUE(response.ConfigurationGroups);
    ASSERT_EQ(response.ConfigurationGroups->size(), 3u);
    EXPECT_EQ((*response.ConfigurationGroups)[0].Configuration->dump(), R"({"TARGET_FRAMERATE":60})");
    EXPECT_FALSE((*response.ConfigurationGroups)[1].Configuration.has_value());
    EXPECT_FALSE((*response.ConfigurationGroups)[1].Type.has_value());
    EXPECT_FALSE((*response.ConfigurationGroups)[2].Configuration.has_value());
}

TEST(ZuzoDirConfigResponse, AbsentAndNullMembersStayEmpty) {
    // An empty segmentation object is still an object, so Segmentation is set while its members
    // are not. A null member counts as absent.
    const auto response = ZuzoDirConfigResponse::Parse(R"({"file":null,"variant_ids":null,"segmentation":{}})");
    EXPECT_FALSE(response.SegmentationFile);
    EXPECT_FALSE(response.VariantIds);
    ASSERT_TRUE(response.Segmentation);
    EXPECT_FALSE(response.Segmentation->SegmentBitArray);
    EXPECT_FALSE(response.ConfigurationGroups);  // the caller fails the fetch on this
    EXPECT_FALSE(ZuzoDirConfigResponse::Parse("{}").ConfigurationGroups);
}

TEST(ZuzoDirConfigResponse, RefusesMalformedAnswers) {
    struct Case {
        const char* name;
        const char* body;
    };
    // A wrong type is not treated as absent. Null is accepted for a whole member such as file, yet
    // not for an element of config_groups.
    const Case cases[] = {
        {"not JSON", "{\"config_groups\":["},
        {"not an object", "[]"},
        {"groups not an array", R"({"config_groups":{}})"},
        {"a group that is not an object", R"({"config_groups":[1]})"},
        {"a null group", R"({"config_groups":[null]})"},
        {"an id that is not a string", R"({"config_groups":[{"id":1}]})"},
        {"variant ids not strings", R"({"variant_ids":[1],"config_groups":[]})"},
        {"file not an object", R"({"file":"x","config_groups":[]})"},
        {"undecodable segment bit array", R"({"segmentation":{"segment_bit_array":"A"},"config_groups":[]})"},
        {"undecodable test bit array", R"({"segmentation":{"test_segment_bit_array":"o*"},"config_groups":[]})"},
        {"nested too deep", nullptr},
    };
    for (const auto& c : cases) {
        // The null body marks the row that is built at run time: 5000 nested arrays inside conf,
        // which must throw although the text is well-formed JSON.
        const std::string body =
            c.body ? c.body : R"({"config_groups":[{"id":"g","conf":)" + std::string(5000, '[') + std::string(5000, ']') + "}]}";
        EXPECT_ANY_THROW(ZuzoDirConfigResponse::Parse(body)) << c.name;
    }
    // The table accepts whatever is thrown; the exception type for bit arrays is fixed here.
    EXPECT_THROW(ZuzoDirConfigResponse::Parse(R"({"segmentation":{"segment_bit_array":"A"}})"), InvalidDataException);
}

TEST(ZuzoDirErrorResponse, IsReadStrictly) {
    struct Case {
        const char* body;
        bool isErrorBody;
    };
    // The status is required and must be a string, the message may be missing but not mistyped,
    // and member order does not matter. One extra member disqualifies the body, unlike in the
    // config response, where unknown members are ignored.
    const Case cases[] = {
        {R"({"status":"unavailable","message":"try later"})", true},
        {R"({"status":"unavailable"})", true},
        {R"({"message":"m","status":"s"})", true},
        {R"({"status":"s","message":"m","extra":1})", false},
        {R"({"message":"m"})", false},
        {R"({"status":null,"message":"m"})", false},
        {R"({"status":5})", false},
        {R"({"status":"s","message":5})", false},
        {"not json", false},
        {"", false},
        {"[]", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ZuzoDirErrorResponse::TryParse(c.body).has_value(), c.isErrorBody) << c.body;
    const auto error = ZuzoDirErrorResponse::TryParse(R"({"status":"unavailable","message":"try later"})");
    EXPECT_EQ(error->Status, "unavailable");
    EXPECT_EQ(error->Message, "try later");
}

TEST(ZuzoDirClientConfig, AcceptsOnlyHttpHosts) {
    struct Case {
        const char* host;
        bool accepted;
    };
    const Case cases[] = {
        {"https://config.example.test", true},
        {"http://127.0.0.1:8080", true},
        {"HTTPS://Host/base?x=1", true},
        {"ftp://host", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://:80", false},
        {"host.example.test", false},
        {"", false},
        {"https://ho st", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) {
        // The predicate and the constructor are checked on the same hosts, so they cannot come to
        // disagree about one of these rows unnoticed.
        EXPECT_EQ(ZuzoDirClientConfig::IsHttpUrl(c.host), c.accepted) << c.host;
        if (c.accepted) {
            EXPECT_NO_THROW(ZuzoDirClientConfig{c.host});
        } else {
            EXPECT_THROW(ZuzoDirClientConfig{c.host}, Nuvio::Sdk::Configuration::ArgumentException) << c.host;
        }
    }
}

TEST(ZuzoDirClientConfig, DefaultsAndTheRequestUrl) {
    // The base path is replaced by the request path, while the query is carried over.
    const ZuzoDirClientConfig config("http://127.0.0.1:8080/some/base/path?k=v");
    EXPECT_EQ(config.ConfigRequestUrl(), "http://127.0.0.1:8080/api/v4/config?k=v");
    EXPECT_EQ(ZuzoDirClientConfig("https://h").ConfigRequestUrl(), "https://h/api/v4/config");
    EXPECT_EQ(config.SingleRequestTimeout(), std::chrono::seconds(2));
    // Two retries after the first try make three attempts by default, with two seconds for a
    // single request.
    EXPECT_EQ(config.RequestRetryCount(), 2);
    EXPECT_EQ(config.EnvironmentsRequestPath(), "/api/environments");
    // A lower bound of 1 MiB, 1048576 bytes, so the default cap can change above that without
    // touching this check.
    EXPECT_GT(config.MaxCdnFileBytes(), 1024 * 1024);
}
