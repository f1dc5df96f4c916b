/*
 * Checks config members that can be given partly inline and partly by reference to an external
 * source. Reading a shared_ptr to Expandable takes the $extern entry out of the JSON into an
 * Expansion with its sources, keeps the rest as inline content, and Value() gives the typed result
 * of that content. The fixture's serializer is built around one downloader provider, which a
 * loaded member hands back. Further tests cover the refusal to write, the parsing of expansions on
 * their own and the cache retention settings.
 */
#include <gtest/gtest.h>

#include "sdk/config/Expandable/Expandable.h"
#include "sdk/config/Expandable/ExpandableConfig.h"
#include "sdk/config/Serialization/ConfigSerializerSettings.h"
#include "sdk/config/Serialization/SerializationExtensions.h"

namespace Nuvio::Sdk::Configuration::Testing {

struct Reward {
    int32_t Amount = 0;
    static void DescribeMembers(MemberTable<Reward>& t) { t.Field("Amount", &Reward::Amount); }
};

struct WithExtern {
    // Expandable members are held by pointer, so null is how a skipped member shows.
    std::shared_ptr<Expandable<std::vector<int32_t>>> Numbers;
    std::shared_ptr<Expandable<Reward>> Prize;
    int32_t After = 0;
    static void DescribeMembers(MemberTable<WithExtern>& t) {
        t.Field("Numbers", &WithExtern::Numbers);
        t.Field("Prize", &WithExtern::Prize);
        t.Field("After", &WithExtern::After);
    }
};

}  // namespace Nuvio::Sdk::Configuration::Testing

using namespace Nuvio::Sdk::Configuration;
using namespace Nuvio::Sdk::Configuration::Testing;

namespace {

Json J(const char* text) { return Json::parse(text); }

class ExpandableTest : public ::testing::Test {
protected:
    // Must stay declared before serializer: members are initialized in declaration order, and the
    // serializer's initializer uses this pointer.
    std::shared_ptr<ExpandableDownloaderProvider> provider = std::make_shared<ExpandableDownloaderProvider>();
    JsonSerializer serializer{ConfigSerializerSettings::Create(provider)};
};

TEST_F(ExpandableTest, ArrayWithAnExternElement) {
    auto config = serializer.Deserialize<WithExtern>(J(R"({"Numbers":[1,{"$extern":"https://cdn/x.json"},2]})"));
    ASSERT_NE(config.Numbers, nullptr);
    ASSERT_TRUE(config.Numbers->HasExpansion());
    const auto& sources = config.Numbers->GetExpansion()->Sources;
    ASSERT_EQ(sources.size(), 1u);
    // A bare text after $extern becomes a single source with the name "remote" and the text as its
    // path.
    EXPECT_EQ(sources[0].Name, "remote");
    EXPECT_EQ(sources[0].Path, "https://cdn/x.json");
    // The $extern element is removed from the middle of the array and the elements around it close
    // up in order, leaving no null in its place.
    EXPECT_EQ(DumpJson(config.Numbers->InlineContent()), "[1,2]");
    EXPECT_EQ(config.Numbers->Value(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(config.Numbers->DownloaderProvider(), provider);
}

TEST_F(ExpandableTest, ObjectWithAnExternExpansion) {
    // The object form of $extern carries its own source names, so "remote" is not filled in here.
    auto config = serializer.Deserialize<WithExtern>(
        J(R"({"Prize":{"$extern":{"sources":[{"name":"N","path":"P"}]},"Amount":1}})"));
    ASSERT_NE(config.Prize, nullptr);
    ASSERT_TRUE(config.Prize->HasExpansion());
    const auto& sources = config.Prize->GetExpansion()->Sources;
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].Name, "N");
    EXPECT_EQ(sources[0].Path, "P");
    EXPECT_EQ(DumpJson(config.Prize->InlineContent()), R"({"Amount":1})");
    EXPECT_EQ(config.Prize->Value().Amount, 1);
}

TEST_F(ExpandableTest, PlainValues) {
    auto config = serializer.Deserialize<WithExtern>(J(R"({"Numbers":[3,4],"Prize":{"Amount":5}})"));
    ASSERT_NE(config.Numbers, nullptr);
    EXPECT_FALSE(config.Numbers->HasExpansion());
    EXPECT_EQ(config.Numbers->Value(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(config.Prize->Value().Amount, 5);
}

TEST_F(ExpandableTest, BadExpansionSkipsTheMember) {
    // An array is neither of the accepted forms of $extern. The failure drops the whole member,
    // including its inline part, and After is still read.
    auto config = serializer.Deserialize<WithExtern>(J(R"({"Prize":{"$extern":[1]},"After":2})"));
    EXPECT_EQ(config.Prize, nullptr);
    EXPECT_EQ(config.After, 2);
}

TEST_F(ExpandableTest, WritingIsRefused) {
    try {
        ExpandableJsonConverter::WriteJson();
        FAIL();
    } catch (const JsonSerializationException& e) {
        EXPECT_STREQ(e.what(), "Expandable write serialization is not supported.");
    }
    auto config = serializer.Deserialize<WithExtern>(J(R"({"Prize":{"Amount":5}})"));
    // Through the serializer the refusal does not surface as an exception: the member is left out
    // of the result.
    EXPECT_FALSE(serializer.Serialize(config).contains("Prize"));
}

TEST(ExpandableConverter, ParseExpansion) {
    Expansion fromText = ExpandableJsonConverter::ParseExpansion(J(R"("u")"));
    ASSERT_EQ(fromText.Sources.size(), 1u);
    EXPECT_EQ(fromText.Sources[0].Name, "remote");
    // A source without a path is accepted, and the sources keep their order.
    Expansion fromObject =
        ExpandableJsonConverter::ParseExpansion(J(R"({"sources":[{"name":"a","path":"b"},{"name":"c"}],"ExpansionSettings":{}})"));
    ASSERT_EQ(fromObject.Sources.size(), 2u);
    EXPECT_EQ(fromObject.Sources[1].Name, "c");
    EXPECT_THROW(ExpandableJsonConverter::ParseExpansion(J("5")), std::exception);
    EXPECT_TRUE(SerializationExtensions::IsTypeSupported(Type::Of<std::shared_ptr<Expandable<Reward>>>()));
}

TEST(ExpandableConfig, DefaultsAndDuration) {
    ExpandableConfig defaults;
    EXPECT_EQ(defaults.ExternCacheRetentionDays, 7);
    EXPECT_EQ(defaults.ExternCacheRetentionSessions, 30);
    // Derived from the days: 7 * 24 = 168 hours.
    EXPECT_EQ(defaults.ExternCacheRetentionDuration(), std::chrono::hours(168));
    JsonSerializer serializer(ConfigSerializerSettings::Create(nullptr));
    // The member name matches despite its lower-case first letter. The duration entry is ignored,
    // as the result stays at 2 * 24 = 48 hours.
    auto read = serializer.Deserialize<ExpandableConfig>(J(R"({"externCacheRetentionDays":2,"ExternCacheRetentionDuration":1})"));
    EXPECT_EQ(read.ExternCacheRetentionDays, 2);
    EXPECT_EQ(read.ExternCacheRetentionDuration(), std::chrono::hours(48));
    // The duration is not written either, so the day count remains its single source.
    EXPECT_EQ(DumpJson(serializer.Serialize(read)), R"({"ExternCacheRetentionDays":2,"ExternCacheRetentionSessions":30})");
}

}  // namespace
