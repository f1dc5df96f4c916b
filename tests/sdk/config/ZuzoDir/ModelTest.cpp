/*
 * Pins down the value types behind the stored configuration and the provider that reads the active
 * environment. Groups are compared, hashed and serialized on their own first, then as part of the
 * response data, whose JSON text is the format of the cache file. Reading is more lenient than
 * writing: it accepts members in any order and letter case and an older form with a single group,
 * while writing produces one fixed layout.
 */
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/ZuzoDir/ConfigGroup.h"
#include "sdk/config/ZuzoDir/ConfigResponseData.h"
#include "sdk/config/ZuzoDir/ResourcesApplicationProvider.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

using namespace Nuvio::Sdk::ZuzoDir;
using Nuvio::Sdk::Logging::LoggerFactory;

namespace {
// A null pointer gives a group without content, whereas the text "null" gives one whose content is
// JSON null. Equality tells these two apart, although both have empty variables.
ConfigGroup G(OptionalString id, OptionalString hash, const char* config) {
    return ConfigGroup(std::move(id), std::move(hash), "t",
                       config ? std::optional<Json>(Json::parse(config)) : std::nullopt);
}
}  // namespace

// The ids must agree, and two missing ids do. If both groups have a hash, the hashes decide and
// the contents are ignored. If either lacks one, the contents decide, regardless of member order
// but with 1 and 1.0 counted as different.
TEST(ConfigGroup, Equality) {
    struct Case {
        const char* name;
        ConfigGroup a, b;
        bool equal;
    };
    const Case cases[] = {
        {"same id and hash, different content", G("g", "h", R"({"a":1})"), G("g", "h", R"({"a":2})"), true},
        {"same id, different hashes", G("g", "h1", R"({"a":1})"), G("g", "h2", R"({"a":1})"), false},
        {"different ids", G("g", "h", "{}"), G("k", "h", "{}"), false},
        {"one hash missing, equal content in another order", G("g", "h", R"({"a":1,"b":2})"),
         G("g", std::nullopt, R"({"b":2,"a":1})"), true},
        {"no hashes, integer and real differ", G("g", std::nullopt, R"({"a":1})"), G("g", std::nullopt, R"({"a":1.0})"),
         false},
        {"no hashes, no content on either side", G("g", std::nullopt, nullptr), G("g", std::nullopt, nullptr), true},
        {"no hashes, none and JSON null differ", G("g", std::nullopt, nullptr), G("g", std::nullopt, "null"), false},
        {"no ids on either side", G(std::nullopt, "h", "{}"), G(std::nullopt, "h", "{}"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        // Checked in both directions, because the case with one hash missing could otherwise
        // depend on which side lacks it.
        EXPECT_EQ(c.b == c.a, c.equal) << c.name;
    }
    const ConfigGroup a = G("g", std::nullopt, R"({"a":1,"b":[1,2]})");
    // These two are equal by content although only one has a hash, so they need the same hash
    // code. Neither the hash nor the member order may therefore influence it.
    EXPECT_EQ(a.HashCode(), G("g", "h", R"({"b":[1,2],"a":1})").HashCode());
}

TEST(ConfigGroup, VariablesAndRefusedContents) {
    EXPECT_EQ(G("g", "h", R"({"x":1})").Variables().dump(), R"({"x":1})");
    EXPECT_TRUE(G("g", "h", nullptr).Variables().empty());
    EXPECT_TRUE(G("g", "h", "null").Variables().empty());
    // The constructor itself refuses anything but an object or null, so Variables can rely on
    // having an object or nothing.
    for (const char* bad : {"[1]", "3", R"("text")", "true"}) {
        EXPECT_THROW(G("g", "h", bad), Nuvio::Sdk::Configuration::ArgumentException) << bad;
    }
}

TEST(ConfigGroup, StoredFormRoundTrips) {
    const ConfigGroup group("general", std::nullopt, "general", Json::parse(R"({"B":1,"A":[true]})"));
    // A missing hash is written as null instead of being left out, and the content keeps its
    // member order, with B before A.
    EXPECT_EQ(group.ToJson().dump(), R"({"Id":"general","Hash":null,"Type":"general","Config":{"B":1,"A":[true]}})");
    // Names are matched without regard to case or position, and the missing Hash reads as none,
    // just like a null one.
    const ConfigGroup back = ConfigGroup::FromJson(Json::parse(R"({"config":{"B":1,"A":[true]},"TYPE":"general","id":"general"})"));
    EXPECT_EQ(back.Id(), "general");
    EXPECT_EQ(back.Type(), "general");
    EXPECT_FALSE(back.Hash().has_value());
    EXPECT_EQ(back.Config()->dump(), R"({"B":1,"A":[true]})");
    // Reading applies the same rule on contents as the constructor, so a damaged cache file can't
    // bring in a group that code couldn't create.
    EXPECT_THROW(ConfigGroup::FromJson(Json::parse(R"({"Id":"g","Config":[1]})")), std::exception);
    EXPECT_THROW(ConfigGroup::FromJson(Json::parse(R"({"Id":5})")), std::exception);
}

TEST(ConfigResponseData, WritesTheCacheFileMembersInOrder) {
    ConfigResponseData data;
    data.CdnFileUrl = "http://127.0.0.1:1/cdn/ovrd-1.bin";
    data.VariantIds = {"12"};
    data.SegmentNames = {"s0", "s1"};
    data.SegmentBitArray = "oA";
    data.SegmentationEventPredicates = {AnalyticsEventPredicate("purchase")};
    data.SetConfigGroups(ConfigGroupList{ConfigGroup("general", "h1", "general", Json::parse(R"({"T":60})"))});
    // The text is compared in full because both member order and presence are part of the format:
    // an unset digest is null, unset lists are empty, and ConfigHash and Config are written as
    // null once groups are stored.
    EXPECT_EQ(data.Serialize(),
              R"({"CdnFileUrl":"http://127.0.0.1:1/cdn/ovrd-1.bin","CdnFileMd5Hash":null,"VariantIds":["12"],)"
              R"("SegmentNames":["s0","s1"],"SegmentBitArray":"oA","TestSegmentNames":[],"TestSegmentBitArray":"",)"
              R"("SegmentationEventPredicates":[{"eventName":"purchase","categoryName":"*"}],)"
              R"("ConfigGroups":[{"Id":"general","Hash":"h1","Type":"general","Config":{"T":60}}],)"
              R"("ConfigHash":null,"Config":null})");
    const ConfigResponseData back = ConfigResponseData::Parse(data.Serialize());
    // Comparing the second text with the first shows that nothing is lost or reordered on the way
    // through Parse.
    EXPECT_EQ(back.Serialize(), data.Serialize());
}

// Unknown members are skipped and null lists read as empty, but a member of the wrong kind is an
// error. The leniency covers names and gaps, not types.
TEST(ConfigResponseData, ReadsLenientlyInAnyOrderAndCase) {
    const ConfigResponseData data = ConfigResponseData::Parse(
        R"({"segmentbitarray":"gA","Unknown":1,"CDNFILEURL":null,"VariantIds":null,"ConfigGroups":[]})");
    EXPECT_EQ(data.SegmentBitArray, "gA");
    EXPECT_FALSE(data.CdnFileUrl.has_value());
    EXPECT_TRUE(data.VariantIds.empty());
    EXPECT_TRUE(data.TestSegmentBitArray.empty());
    EXPECT_TRUE(data.HasStoredConfigGroups());
    EXPECT_TRUE(data.ConfigGroups().empty());

    for (const char* bad : {"[]", R"({"VariantIds":"x"})", R"({"VariantIds":[1]})", R"({"ConfigGroups":{}})",
                            R"({"ConfigGroups":[{"Id":"g","Config":"text"}]})", "{"}) {
        EXPECT_ANY_THROW(ConfigResponseData::Parse(bad)) << bad;
    }
}

// The older form has one unnamed group, which is presented as "general" in both id and type. For
// data "old" with {"A":1}, callers see a single group with that hash and content.
TEST(ConfigResponseData, LegacySingleGroupForm) {
    const ConfigResponseData legacy = ConfigResponseData::Parse(R"({"ConfigHash":"old","Config":{"A":1}})");
    const ConfigGroupList groups = legacy.ConfigGroups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].Id(), "general");
    EXPECT_EQ(groups[0].Hash(), "old");
    EXPECT_EQ(groups[0].Type(), "general");
    EXPECT_EQ(groups[0].Config()->dump(), R"({"A":1})");
    // A hash alone makes no group, since there is no content to go with it.
    EXPECT_TRUE(ConfigResponseData::Parse(R"({"ConfigHash":"old"})").ConfigGroups().empty());
    // Stored groups win over the legacy members.
    EXPECT_TRUE(ConfigResponseData::Parse(R"({"ConfigGroups":[],"ConfigHash":"old","Config":{}})").ConfigGroups().empty());
}

TEST(ConfigResponseData, TellsUndecodableBitArrays) {
    ConfigResponseData data;
    EXPECT_TRUE(data.HasDecodableBitArrays());
    // The regular bit array is still empty and decodable, so this shows that the test segments'
    // array is checked as well.
    data.TestSegmentBitArray = "A";
    EXPECT_FALSE(data.HasDecodableBitArrays());
}

// A missing resource and a null name are normal and give no environment name. Malformed JSON and a
// name of the wrong kind give none either, but are logged as errors.
TEST(ResourcesApplicationProvider, ReadsTheEnvironmentResource) {
    struct Case {
        const char* name;
        std::optional<std::string> resource;
        OptionalString environment;
        bool logsError;
    };
    const Case cases[] = {
        {"absent", std::nullopt, std::nullopt, false},
        {"named", R"({"name":"dev"})", "dev", false},
        {"null name", R"({"name":null})", std::nullopt, false},
        {"malformed", R"({"name":)", std::nullopt, true},
        {"name of the wrong kind", R"({"name":3})", std::nullopt, true},
    };
    for (const auto& c : cases) {
        // Created anew in each round, so that the error count below belongs to this case alone.
        engine::LogCapture capture;
        std::string askedFor;
        // The loader replaces the resource lookup. It captures by reference, which works because
        // the provider is gone before c and askedFor are.
        ResourcesApplicationProvider provider(LoggerFactory::Create("ZuzoDirService"),
                                              ResourcesApplicationProvider::c_DefaultEnvironmentResourcePath,
                                              [&](const std::string& path) {
                                                  askedFor = path;
                                                  return c.resource;
                                              });
        // Nothing is read on construction, so there is no application before Initialize.
        // Afterwards there is one in every case, even when the resource couldn't be parsed, and
        // callers need only allow for a missing name.
        EXPECT_EQ(provider.ActiveApplication(), nullptr) << c.name;
        provider.Initialize();
        ASSERT_NE(provider.ActiveApplication(), nullptr) << c.name;
        EXPECT_EQ(provider.ActiveApplication()->EnvironmentName(), c.environment) << c.name;
        EXPECT_EQ(askedFor, "Nuvio/zuzodir_active_environment");
        EXPECT_EQ(capture.Count(engine::LogType::Error, "Failed to deserialize environment from resources."),
                  c.logsError ? 1u : 0u)
            << c.name;
    }
}
