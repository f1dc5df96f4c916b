/*
 * Checks the path from the bytes of an overrides file to SegmentConfigs. The fixture builder lays
 * out a buffer, Overrides verifies it and hands out a root that shares its ownership, and
 * SegmentsConfigsConverter turns that root into segments, groups and JSON values. Verification
 * covers the layout while conversion also judges the content, so the two can disagree about one
 * buffer. Absent optional parts are read as empty or dropped, but content that cannot be read
 * fails the whole conversion.
 */
#include <gtest/gtest.h>

#include "sdk/config/ZuzoDir/Overrides.h"
#include "sdk/config/ZuzoDir/SegmentsConfigsConverter.h"
#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"
#include "support/sdk/OverridesBuilder.h"

using namespace Nuvio::Sdk::ZuzoDir;
namespace F = OverridesFixture;

namespace {

// Segments at bits 0 and 2 leave a gap, so a bit position mistaken for a list index would show.
// Variant 12 stands before 7, so sorting the ids as numbers would show too.
F::File SampleFile() {
    F::File file;
    file.Segments = {
        {0,
         {{"general", "general", {F::Str("A", "a0"), F::Long("B", 3)},
           {{"12", {F::Bool("A2", true)}}, {"7", {F::Double("D", 2.5)}}}}}},
        {2, {{"shop", "shop", {F::JsonText("PACKS", R"([1,{"x":2}])")}, {}}}},
    };
    file.TestSegments = {{0, {{"general", "general", {F::Str("A", "test")}, {}}}}};
    return file;
}

std::shared_ptr<const ByteBuffer> Shared(ByteBuffer bytes) { return std::make_shared<const ByteBuffer>(std::move(bytes)); }

// Does not call VerifyOverrides itself: the root carries its own verified flag, and Convert throws
// when that flag is false.
std::shared_ptr<const SegmentConfigs> ConvertFile(const F::File& file) {
    return SegmentsConfigsConverter().Convert(Overrides::GetRootAsOverrides(Shared(F::Build(file))));
}

}  // namespace

TEST(OverridesVerification, AcceptsASoundFileAndRefusesEveryTruncation) {
    const ByteBuffer bytes = F::Build(SampleFile());
    ASSERT_TRUE(Overrides::VerifyOverrides(bytes));
    // Stops one byte short of the full size, so every proper prefix is tried, starting with the
    // empty one. A single missing byte at the tail must already be refused.
    for (size_t length = 0; length < bytes.size(); ++length) {
        ByteBuffer truncated(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length));
        EXPECT_FALSE(Overrides::VerifyOverrides(truncated)) << "length " << length;
    }
}

TEST(OverridesVerification, TableOfLayouts) {
    struct Case {
        const char* name;
        F::File file;
        const char* identifier;
        bool verifies;
    };
    // An id is mandatory in a variant and in a group info, so leaving it out breaks verification.
    // A missing info or an odd value type does not, and is left to the converter.
    F::File variantWithoutId;
    variantWithoutId.Segments = {{0, {{"g", std::nullopt, {}, {{std::nullopt, {F::Str("A", "x")}}}}}}};
    F::File infoWithoutId;
    infoWithoutId.Segments = {{0, {{"g", std::nullopt, {}, {}, /*InfoWithoutId*/ true}}}};
    F::File groupWithoutInfo;
    groupWithoutInfo.Segments = {{0, {{std::nullopt, std::nullopt, {F::Str("A", "x")}, {}}}}};
    F::File unknownValueType;
    unknownValueType.Segments = {{0, {{"g", std::nullopt, {F::Value{"A", 42}}, {}}}}};
    F::File empty;
    empty.OmitSegments = true;

    const Case cases[] = {
        {"sound file", SampleFile(), "OVRD", true},
        {"wrong identifier", SampleFile(), "OVRX", false},
        {"variant without id", variantWithoutId, "OVRD", false},
        {"group info without id", infoWithoutId, "OVRD", false},
        {"group without info", groupWithoutInfo, "OVRD", true},
        {"value type outside the enumeration", unknownValueType, "OVRD", true},
        {"no segment vectors", empty, "OVRD", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Overrides::VerifyOverrides(F::Build(c.file, c.identifier)), c.verifies) << c.name;
    }
}

TEST(OverridesVerification, GarbageAndShortBuffers) {
    EXPECT_FALSE(Overrides::VerifyOverrides(ByteBuffer{}));
    EXPECT_FALSE(Overrides::VerifyOverrides(ByteBuffer{'O', 'V', 'R', 'D'}));
    // A root offset pointing far outside the buffer, identifier in place.
    EXPECT_FALSE(Overrides::VerifyOverrides(ByteBuffer{0xff, 0xff, 0xff, 0x7f, 'O', 'V', 'R', 'D'}));

    // A root needs the four bytes of its offset, so three bytes and a null buffer throw at once,
    // while the four-byte buffer below still yields a root.
    EXPECT_THROW(Overrides::GetRootAsOverrides(Shared({1, 2, 3})), InvalidDataException);
    EXPECT_THROW(Overrides::GetRootAsOverrides(nullptr), InvalidDataException);
    // Four bytes give a root, but an unverified one that cannot be read.
    const Overrides unverified = Overrides::GetRootAsOverrides(Shared({0xff, 0xff, 0xff, 0x7f}));
    EXPECT_FALSE(unverified.IsVerified());
    EXPECT_THROW(SegmentsConfigsConverter().Convert(unverified), InvalidDataException);
}

TEST(OverridesVerification, TheRootKeepsItsBufferAlive) {
    std::shared_ptr<const ByteBuffer> bytes = Shared(F::Build(SampleFile()));
    const ByteBuffer copy = *bytes;
    const Overrides overrides = Overrides::GetRootAsOverrides(bytes);
    // Drops the local reference, so the root's share of the ownership is what keeps the bytes
    // readable below. A root holding a bare pointer would read freed memory.
    bytes.reset();
    EXPECT_EQ(*overrides.Buffer(), copy);
    EXPECT_EQ(ConvertFile(SampleFile())->RegularSegments.size(),
              SegmentsConfigsConverter().Convert(overrides)->RegularSegments.size());
}

TEST(SegmentsConfigsConverter, ConvertsSegmentsGroupsAndVariantsInOrder) {
    const auto configs = ConvertFile(SampleFile());
    ASSERT_EQ(configs->RegularSegments.size(), 2u);
    ASSERT_EQ(configs->TestSegments.size(), 1u);
    const SegmentData& first = configs->RegularSegments[0];
    EXPECT_EQ(first.BitPosition, 0);
    ASSERT_EQ(first.ConfigGroups.size(), 1u);
    const SegmentConfigGroup& general = first.ConfigGroups[0];
    EXPECT_EQ(general.Id, "general");
    EXPECT_EQ(general.Type, "general");
    // Comparing dumped text pins the order of the members as well as their values.
    EXPECT_EQ(general.DefaultValue.dump(), R"({"A":"a0","B":3})");
    ASSERT_EQ(general.VariantValues.size(), 2u);
    EXPECT_EQ(general.VariantValues[0].VariantId, "12");
    EXPECT_EQ(general.VariantValues[0].Value.dump(), R"({"A2":true})");
    EXPECT_EQ(general.VariantValues[1].Value.dump(), R"({"D":2.5})");
    EXPECT_EQ(configs->RegularSegments[1].BitPosition, 2);
    EXPECT_EQ(configs->RegularSegments[1].ConfigGroups[0].DefaultValue.dump(), R"({"PACKS":[1,{"x":2}]})");
    EXPECT_EQ(configs->TestSegments[0].ConfigGroups[0].DefaultValue.dump(), R"({"A":"test"})");
}

TEST(SegmentsConfigsConverter, ValueTable) {
    struct Case {
        const char* name;
        F::Value value;
        const char* json;
    };
    // A missing payload reads as null for a string and as false, 0 or 0.0 for the scalar kinds.
    // The long needs more than 32 bits. JSON text is parsed and dumped again, so "[1, 2]" loses
    // its space. The invalid byte 0xFF becomes U+FFFD, bytes EF BF BD; the literals are split
    // before b because b is a hex digit and would be taken into the escape.
    const Case cases[] = {
        {"string", F::Str("K", "text"), R"("text")"},
        {"string without text", F::Str("K", std::nullopt), "null"},
        {"bool", F::Bool("K", true), "true"},
        {"bool without value", F::Bool("K", std::nullopt), "false"},
        {"long", F::Long("K", -9000000000), "-9000000000"},
        {"long without value", F::Long("K", std::nullopt), "0"},
        {"double", F::Double("K", 0.25), "0.25"},
        {"double without value", F::Double("K", std::nullopt), "0.0"},
        {"json array", F::JsonText("K", "[1, 2]"), "[1,2]"},
        {"json object", F::JsonText("K", R"({"b":1,"a":2})"), R"({"b":1,"a":2})"},
        {"json string", F::JsonText("K", R"("s")"), R"("s")"},
        {"json null", F::JsonText("K", "null"), "null"},
        {"invalid utf-8 in a string", F::Str("K", std::string("a\xff") + "b"), "\"a\xEF\xBF\xBD" "b\""},
    };
    for (const auto& c : cases) {
        F::File file;
        file.Segments = {{0, {{"g", std::nullopt, {c.value}, {}}}}};
        const auto configs = ConvertFile(file);
        const Json& value = configs->RegularSegments.at(0).ConfigGroups.at(0).DefaultValue.at("K");
        EXPECT_EQ(value.dump(), c.json) << c.name;
    }
}

TEST(SegmentsConfigsConverter, ALaterEntryWithTheSameKeyReplacesTheEarlier) {
    F::File file;
    // The third entry overwrites the value of A but leaves A in its first position, hence A before
    // B in the result.
    file.Segments = {{0, {{"g", std::nullopt, {F::Str("A", "1"), F::Long("B", 2), F::Str("A", "3")}, {}}}}};
    EXPECT_EQ(ConvertFile(file)->RegularSegments[0].ConfigGroups[0].DefaultValue.dump(), R"({"A":"3","B":2})");
}

TEST(SegmentsConfigsConverter, LeavesOutGroupsWithoutInfoAndReadsAbsentVectorsAsEmpty) {
    F::File file;
    // The group without info disappears although it has a value, while the group that stays needs
    // neither a type nor values.
    file.Segments = {{5, {{std::nullopt, std::nullopt, {F::Str("A", "x")}, {}}, {"kept", std::nullopt, {}, {}}}}};
    const auto configs = ConvertFile(file);
    ASSERT_EQ(configs->RegularSegments[0].ConfigGroups.size(), 1u);
    EXPECT_EQ(configs->RegularSegments[0].ConfigGroups[0].Id, "kept");
    EXPECT_FALSE(configs->RegularSegments[0].ConfigGroups[0].Type.has_value());

    F::File none;
    none.OmitSegments = true;
    const auto empty = ConvertFile(none);
    EXPECT_TRUE(empty->RegularSegments.empty());
    EXPECT_TRUE(empty->TestSegments.empty());
}

TEST(SegmentsConfigsConverter, FailsWholeOnContentTheVerifierLetsThrough) {
    struct Case {
        const char* name;
        F::Value value;
    };
    // The kinds 5 and -1 lie on either side of the known ones, and 4 is the kind for JSON text.
    // The 100000 nested brackets have to end in an exception rather than exhaust the stack.
    const Case cases[] = {
        {"value type outside the enumeration", F::Value{"K", 5}},
        {"negative value type", F::Value{"K", -1}},
        {"JSON text that does not parse", F::JsonText("K", "{not json")},
        {"JSON value type without text", F::Value{"K", 4}},
        {"entry without key", F::Value{std::nullopt, 0, "x"}},
        {"JSON nested too deep", F::JsonText("K", std::string(100000, '[') + std::string(100000, ']'))},
        {"JSON text with invalid UTF-8 outside strings", F::JsonText("K", "\xff")},
    };
    for (const auto& c : cases) {
        F::File file;
        // A good entry precedes the bad one, so a converter that returned what it had read so far
        // would be caught.
        file.Segments = {{0, {{"g", std::nullopt, {F::Str("OK", "fine"), c.value}, {}}}}};
        const auto bytes = F::Build(file);
        // Convert also throws for an unverified root, so without this check a row could pass for
        // the wrong reason.
        ASSERT_TRUE(Overrides::VerifyOverrides(bytes)) << c.name;
        EXPECT_ANY_THROW(SegmentsConfigsConverter().Convert(Overrides::GetRootAsOverrides(Shared(bytes)))) << c.name;
    }
}
