/*
 * Covers how a user's segments and variants change the config groups sent by the server. Base64url
 * text decodes to segment ids, UserSegmentation and SegmentationInfo hold them beside the variant
 * ids, and ConfigResolver merges the groups of the matching segments. A merged key keeps the first
 * value seen, as in ConfigGroupBuilder, so precedence is a matter of visiting order: test segments
 * before regular ones, later segments before earlier ones, variants before defaults. Event
 * predicates are checked on their own, for parsing and matching.
 */
#include <gtest/gtest.h>

#include "sdk/config/ZuzoDir/AnalyticsEventPredicate.h"
#include "sdk/config/ZuzoDir/Base64UrlBitArray.h"
#include "sdk/config/ZuzoDir/ConfigGroupBuilder.h"
#include "sdk/config/ZuzoDir/ConfigResolver.h"
#include "sdk/config/ZuzoDir/ConfigResponseData.h"
#include "sdk/config/ZuzoDir/SegmentationInfo.h"
#include "sdk/config/ZuzoDir/UserSegmentation.h"
#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"

using namespace Nuvio::Sdk::ZuzoDir;

namespace {

SegmentConfigGroup Group(std::string id, Json defaults, std::vector<VariantSegmentConfigGroup> variants = {},
                         OptionalString type = std::nullopt) {
    return SegmentConfigGroup{std::move(id), std::move(type), std::move(defaults), std::move(variants)};
}

// Writes the groups in list order, with "none" for an absent config and {} for an empty one, so a
// single string comparison covers order, presence and contents.
std::string Dump(const ConfigGroupList& groups) {
    std::string out;
    for (const auto& g : groups) {
        out += g.Id().value_or("?") + "=" + (g.Config() ? g.Config()->dump() : "none") + ";";
    }
    return out;
}

}  // namespace

TEST(Base64UrlBitArray, DecodesToTheIdsOfTheSetBits) {
    struct Case {
        const char* text;
        std::vector<int32_t> ids;
    };
    // Ids count from the most significant bit of the first byte. "oA" is 101000 000000, which
    // gives the byte 10100000 and the ids 0 and 2, with four spare bits dropped. "AAAAgA" is three
    // zero bytes and then 10000000, which gives id 24.
    const Case cases[] = {
        {"", {}},
        {"oA", {0, 2}},
        {"gA", {0}},
        {"AQ", {7}},
        {"AAE", {15}},
        {"__8", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"-w", {0, 1, 2, 3, 4, 6, 7}},  // 0xFB
        {"oA==", {0, 2}},            // padding already written
        {"AAAAgA", {24}},
    };
    for (const auto& c : cases) EXPECT_EQ(Base64UrlBitArray::Decode(c.text), c.ids) << c.text;
}

TEST(Base64UrlBitArray, RefusesTextThatIsNotBase64Url) {
    // "A" and "oAAAA" leave one character over after groups of four; it carries 6 bits and cannot
    // make a byte. The others hold characters outside the alphabet or put padding before other
    // text.
    for (const char* bad : {"A", "oAAAA", "o*", "o A", "=oA", "o=A", "oA=A", "oA\xff"}) {
        EXPECT_FALSE(Base64UrlBitArray::TryDecode(bad).has_value()) << bad;
        EXPECT_THROW(Base64UrlBitArray::Decode(bad), InvalidDataException) << bad;
    }
}

TEST(UserSegmentation, ReadsTheResponseData) {
    ConfigResponseData data;
    data.SegmentBitArray = "oA";
    data.TestSegmentBitArray = "AQ";
    // The entry "abc" is kept: variant ids stay text here, whereas SegmentationInfo reduces them
    // to integers.
    data.VariantIds = {"12", "abc"};
    const UserSegmentation user(data);
    EXPECT_EQ(user.SegmentIdsForUser(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(user.TestSegmentIdsForUser(), std::vector<int32_t>{7});
    EXPECT_EQ(user.VariantIds(), (std::vector<std::string>{"12", "abc"}));

    // One bad bit array is enough to make construction throw, although the regular one is still
    // valid.
    data.TestSegmentBitArray = "A";
    EXPECT_THROW(UserSegmentation{data}, InvalidDataException);
}

TEST(SegmentationInfo, DecodesBitArraysAndNumericVariants) {
    // Variants that are not whole numbers within 32 bits are dropped without an error, here "abc",
    // "99999999999", "1.5" and the empty text. Surrounding blanks and a plus sign are accepted. An
    // undecodable bit array throws instead, as checked below.
    const SegmentationInfo info({"12", "abc", "7", " -3 ", "+4", "99999999999", "1.5", ""}, {"s0", "s1", "s2"}, "oA",
                                {"t0"}, "gA", {AnalyticsEventPredicate("purchase")});
    EXPECT_EQ(info.Segments(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(info.TestSegments(), std::vector<int32_t>{0});
    EXPECT_EQ(info.Variants(), (std::vector<int32_t>{12, 7, -3, 4}));
    EXPECT_THROW(SegmentationInfo({}, {}, "A", {}, "", {}), InvalidDataException);
    EXPECT_TRUE(SegmentationInfo().Segments().empty());
}

TEST(SegmentationInfo, EqualityLooksAtTheGivenListsAndBitArrays) {
    auto make = [](std::vector<std::string> variants, std::string bits, std::string testBits,
                   std::vector<AnalyticsEventPredicate> predicates) {
        return SegmentationInfo(std::move(variants), {"s0"}, std::move(bits), {"t0"}, std::move(testBits),
                                std::move(predicates));
    };
    // The unequal cases below change one argument each from this base, so a field left out of the
    // comparison would show up by itself.
    const SegmentationInfo base = make({"1"}, "oA", "gA", {AnalyticsEventPredicate("e", "c")});
    EXPECT_EQ(base, make({"1"}, "oA", "gA", {AnalyticsEventPredicate("e", "c")}));
    EXPECT_NE(base, make({"2"}, "oA", "gA", {AnalyticsEventPredicate("e", "c")}));
    EXPECT_NE(base, make({"1"}, "gA", "gA", {AnalyticsEventPredicate("e", "c")}));
    EXPECT_NE(base, make({"1"}, "oA", "", {AnalyticsEventPredicate("e", "c")}));
    EXPECT_NE(base, make({"1"}, "oA", "gA", {AnalyticsEventPredicate("e")}));
    // Same decoded ids, different text: different.
    EXPECT_NE(base, make({"1"}, "oA==", "gA", {AnalyticsEventPredicate("e", "c")}));
    EXPECT_EQ(SegmentationInfo(), SegmentationInfo({}, {}, "", {}, "", {}));
}

TEST(AnalyticsEventPredicate, ParsesEntries) {
    struct Case {
        const char* entry;
        std::optional<AnalyticsEventPredicate> predicate;
    };
    // Entries put the category first, while the constructor takes the event first. Without a colon
    // the category is the wildcard, with one colon either side may be empty, and with two there is
    // no predicate.
    const Case cases[] = {
        {"progression:level_up", AnalyticsEventPredicate("level_up", "progression")},
        {"purchase", AnalyticsEventPredicate("purchase", "*")},
        {":e", AnalyticsEventPredicate("e", "")},
        {"c:", AnalyticsEventPredicate("", "c")},
        {"a:b:c", std::nullopt},
        {"::", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AnalyticsEventPredicate::TryParse(c.entry), c.predicate) << c.entry;
}

TEST(AnalyticsEventPredicate, Matches) {
    // Left without a category, the predicate accepts the empty category as well as a named one.
    // Names are compared with regard to case.
    const AnalyticsEventPredicate bare("purchase");
    EXPECT_TRUE(bare.Match("purchase", "shop"));
    EXPECT_TRUE(bare.Match("purchase", ""));
    EXPECT_FALSE(bare.Match("Purchase", "shop"));
    const AnalyticsEventPredicate any("*", "*");
    EXPECT_TRUE(any.Match("whatever", "anything"));
    const AnalyticsEventPredicate scoped("level_up", "progression");
    EXPECT_TRUE(scoped.Match("level_up", "progression"));
    EXPECT_FALSE(scoped.Match("level_up", "design"));
    EXPECT_TRUE(AnalyticsEventPredicate("*", "design").Match("x", "design"));
    EXPECT_EQ(AnalyticsEventPredicate::FromJson(scoped.ToJson()), scoped);
    EXPECT_EQ(scoped.ToJson().dump(), R"({"eventName":"level_up","categoryName":"progression"})");
}

TEST(ConfigGroupBuilder, KeepsTheFirstValueAndTheFirstOrder) {
    ConfigGroupBuilder builder("g", "type");
    builder.TryAddValues(Json::parse(R"({"b":1,"a":2})"));
    // Both a and b are already present, so 3 and 5 are ignored and just c is appended.
    builder.TryAddValues(Json::parse(R"({"a":3,"c":4,"b":5})"));
    const ConfigGroup group = builder.ToConfigGroup();
    EXPECT_EQ(group.Config()->dump(), R"({"b":1,"a":2,"c":4})");
    EXPECT_EQ(group.Id(), "g");
    EXPECT_EQ(group.Type(), "type");
    EXPECT_FALSE(group.Hash().has_value());
}

TEST(ConfigResolver, ResolutionCases) {
    // No segment sets Z. It vanishes wherever a matching segment lists general, which shows that a
    // resolved group replaces the server's instead of being merged with it.
    const ConfigGroupList initial = {
        ConfigGroup("general", "h1", "general", Json::parse(R"({"A":"server","Z":"server"})")),
        ConfigGroup("shop", "h2", "shop", Json::parse(R"({"S":"server"})")),
    };
    SegmentConfigs overrides;
    overrides.RegularSegments = {
        {0, {Group("general", Json::parse(R"({"A":"seg0","B":"seg0"})"),
                   {{"12", Json::parse(R"({"A":"seg0-v12"})")}, {"7", Json::parse(R"({"A":"seg0-v7","C":"v7"})")}})}},
        {2, {Group("general", Json::parse(R"({"B":"seg2"})"))}},
        {3, {Group("shop", Json::parse(R"({"S":"seg3"})"))}},
        {4, {Group("shop", Json::object())}},
    };
    overrides.TestSegments = {{1, {Group("general", Json::parse(R"({"B":"test1"})"))}}};

    struct Case {
        const char* name;
        const char* bits;
        const char* testBits;
        std::vector<std::string> variants;
        const char* expected;
    };
    // "QA" sets bit 1, "AAE" bit 15, "CA" bit 4 and "GA" bits 3 and 4. Resolved groups come first
    // in the output, followed by the server groups that no matching segment lists. With "GA",
    // segment 4 is visited first and creates shop without values, and segment 3 then adds S. With
    // "CA" nothing fills it, yet the empty group still displaces the server's.
    const Case cases[] = {
        {"in no segment: the response unchanged", "", "", {},
         R"(general={"A":"server","Z":"server"};shop={"S":"server"};)"},
        {"segments 0 and 2 (\"oA\"): the later segment wins, the group replaces the response's", "oA", "", {},
         R"(general={"B":"seg2","A":"seg0"};shop={"S":"server"};)"},
        {"a variant before the defaults", "gA", "", {"12"}, R"(general={"A":"seg0-v12","B":"seg0"};shop={"S":"server"};)"},
        {"of two matching variants the later one wins; a value only the default sets is kept", "gA", "", {"12", "7"},
         R"(general={"A":"seg0-v7","C":"v7","B":"seg0"};shop={"S":"server"};)"},
        {"test segment before regular ones", "oA", "QA", {}, R"(general={"B":"test1","A":"seg0"};shop={"S":"server"};)"},
        {"unknown ids and variants add nothing", "AAE", "AAE", {"nope"},
         R"(general={"A":"server","Z":"server"};shop={"S":"server"};)"},
        {"a matching segment listing a group with no values empties it", "CA", "", {},
         R"(shop={};general={"A":"server","Z":"server"};)"},
        {"segment 4 lists the group empty: segment 3 still fills it", "GA", "", {},
         R"(shop={"S":"seg3"};general={"A":"server","Z":"server"};)"},
    };
    const ConfigResolver resolver;
    for (const auto& c : cases) {
        const UserSegmentation user(c.bits, c.testBits, c.variants);
        EXPECT_EQ(Dump(resolver.ComputeConfig(user, overrides, initial)), c.expected) << c.name;
    }
}

TEST(ConfigResolver, TheFirstTypeStaysAndResolvedGroupsHaveNoHash) {
    SegmentConfigs overrides;
    overrides.RegularSegments = {{0, {Group("g", Json::parse(R"({"A":1})"), {}, "first")}},
                                 {1, {Group("g", Json::parse(R"({"A":2})"), {}, "second")}}};
    // "wA" is 110000 000000, so segments 0 and 1 both match and compete for the type and for A.
    const auto groups = ConfigResolver().ComputeConfigGroups(overrides, UserSegmentation("wA", "", {}));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].Type(), "second");  // segment 1 is visited first
    EXPECT_EQ(groups[0].Config()->dump(), R"({"A":2})");
    EXPECT_FALSE(groups[0].Hash().has_value());
}
