/*
 * Checks the converters that turn engine colours, vectors, rectangles, padding offsets and asset
 * references into JSON and back. The first tests call converters directly with a starting value
 * and a serializer with default settings, which shows what a partial or refused token leaves in
 * place. Later tests check the CustomConverters lists, then run converters through a
 * JsonSerializer built from ConfigSerializerSettings, with Visuals as the config type. Refused
 * input has two outcomes: some converters return the starting value or null, others throw, and the
 * serializer turns such a throw into one skipped member.
 */
#include <gtest/gtest.h>

#include "sdk/config/Converters/AssetReferenceConverter.h"
#include "sdk/config/Converters/ColorConverters.h"
#include "sdk/config/Converters/CustomConverters.h"
#include "sdk/config/Converters/RectConverters.h"
#include "sdk/config/Converters/VectorConverters.h"
#include "sdk/config/Serialization/ConfigSerializerSettings.h"
#include "sdk/config/Serialization/JsonSerializer.h"

namespace Nuvio::Sdk::Configuration::Testing {

// Most value members start out non-zero, so a partial read that wrongly cleared the fields it was
// not given would show up in the comparisons. The two pointers start as null, so a non-null result
// proves that their converters ran.
struct Visuals {
    engine::Color Tint = engine::Color::White();
    engine::Color32 Badge{1, 2, 3, 4};
    engine::Vector2 Offset{1, 2};
    engine::Vector3Int Cell{1, 2, 3};
    engine::Rect Area{0, 0, 1, 1};
    std::shared_ptr<engine::RectOffset> Padding;
    std::shared_ptr<AssetReference> Icon;
    // Described like the other members, yet the resolver is expected to leave it out of the
    // serializable members, so a Curve entry in the JSON has no target.
    engine::AnimationCurve Curve;
    // Comes last in the JSON of the tests, so a correct value here shows that reading went on past
    // skipped or failed members.
    int32_t After = 0;

    static void DescribeMembers(MemberTable<Visuals>& t) {
        t.Field("Tint", &Visuals::Tint);
        t.Field("Badge", &Visuals::Badge);
        t.Field("Offset", &Visuals::Offset);
        t.Field("Cell", &Visuals::Cell);
        t.Field("Area", &Visuals::Area);
        t.Field("Padding", &Visuals::Padding);
        t.Field("Icon", &Visuals::Icon);
        t.Field("Curve", &Visuals::Curve);
        t.Field("After", &Visuals::After);
    }
};

}  // namespace Nuvio::Sdk::Configuration::Testing

using namespace Nuvio::Sdk::Configuration;
using namespace Nuvio::Sdk::Configuration::Testing;

namespace {

Json J(const char* text) { return Json::parse(text); }

// The static local is built on the first call and then shared by the tests. It is const, so one
// test cannot change the settings seen by another.
const JsonSerializer& Plain() {
    static const JsonSerializer serializer;
    return serializer;
}

// start is the existing value handed to ReadJson. Rows whose expected value equals start are the
// ones where the token must change nothing.
struct Color32Case {
    const char* json;
    engine::Color32 start;
    engine::Color32 expected;
};

TEST(Color32Converter, ReadsTextsAndObjects) {
    const engine::Color32 start{1, 2, 3, 4};
    // Short codes double their digits: #F008 becomes FF, 00, 00, 88, hence alpha 136. Codes
    // without alpha digits get 255. Object members are overlaid on start, and numbers are cut to
    // their low byte: 300 - 256 = 44, and -1 becomes 255. A null or unknown member is passed over,
    // and the text "12" is read as a number.
    const std::vector<Color32Case> cases = {
        {R"("#FF000080")", start, {255, 0, 0, 128}},
        {R"("#ff000080")", start, {255, 0, 0, 128}},
        {R"("#FF0000")", start, {255, 0, 0, 255}},
        {R"("#F008")", start, {255, 0, 0, 136}},
        {R"("#0F0")", start, {0, 255, 0, 255}},
        {R"("red")", start, {255, 0, 0, 255}},
        {R"({"g":10})", start, {1, 10, 3, 4}},
        {R"({"r":300})", start, {44, 2, 3, 4}},
        {R"({"r":-1})", start, {255, 2, 3, 4}},
        {R"({"r":null,"b":7,"x":[1,2]})", start, {1, 2, 7, 4}},
        {R"({"a":"12"})", start, {1, 2, 3, 12}},
        // Malformed colour codes keep the value.
        {R"("#GG000080")", start, start},
        {R"("FF000080")", start, start},
        {R"("#FF00008")", start, start},
        {R"("#FF0000800")", start, start},
        {R"("#")", start, start},
        {R"("")", start, start},
        {R"(" #FF0000")", start, start},
        {R"("nocolour")", start, start},
        // Other tokens keep the value.
        {"5", start, start},
        {"null", start, start},
        {"[255,0,0]", start, start},
    };
    Color32Converter converter;
    for (const auto& c : cases) {
        // The third argument is true where an existing value is handed over; the calls further
        // down that pass nullptr as the existing value pass false.
        engine::Color32 got = converter.ReadJson(J(c.json), c.start, true, Plain());
        // The casts make the channels print as numbers, since byte-sized values would be streamed
        // as characters.
        EXPECT_EQ(got, c.expected) << c.json << " -> " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                   << "," << int(got.a);
    }
}

TEST(Color32Converter, WritesHtmlAndRoundTrips) {
    Color32Converter converter;
    EXPECT_EQ(converter.WriteJson({255, 0, 0, 128}, Plain()), "#FF000080");
    // The samples cover channels that need a leading zero, the step from 127 to 128, both ends of
    // the range and letter digits: 16, 171, 205, 239 is written as 10ABCDEF.
    for (const engine::Color32 c : {engine::Color32{0, 0, 0, 0}, engine::Color32{1, 2, 3, 4},
                                    engine::Color32{127, 128, 254, 255}, engine::Color32{16, 171, 205, 239}}) {
        EXPECT_EQ(converter.ReadJson(converter.WriteJson(c, Plain()), {}, true, Plain()), c);
    }
    // 4294967296 is 2^32, one more than 32 bits can hold. Such a number must throw, whereas the
    // smaller 300 above is cut down to a byte.
    EXPECT_THROW(converter.ReadJson(J(R"({"r":4294967296})"), {}, true, Plain()), std::exception);
}

TEST(ColorConverter, ReadsAndWrites) {
    ColorConverter converter;
    const engine::Color start{0.1f, 0.2f, 0.3f, 0.4f};
    // 0.5 * 255 is 127.5 and 80 is hex for 128, so channels must be rounded, not truncated, when
    // written.
    EXPECT_EQ(converter.WriteJson({1.0f, 0.0f, 0.5f, 1.0f}, Plain()), "#FF0080FF");
    engine::Color read = converter.ReadJson(J(R"({"g":0.75,"a":null,"q":1})"), start, true, Plain());
    EXPECT_FLOAT_EQ(read.r, 0.1f);
    EXPECT_FLOAT_EQ(read.g, 0.75f);
    EXPECT_FLOAT_EQ(read.a, 0.4f);
    read = converter.ReadJson(J(R"("#00FF00")"), start, true, Plain());
    // Comparing as Color32 checks all four channels as whole bytes, without float tolerance.
    EXPECT_EQ(engine::Color32(read), (engine::Color32{0, 255, 0, 255}));
    // Five digits match no accepted length, so start is kept. Blue shows it: the code would have
    // set it to something other than 0.3.
    read = converter.ReadJson(J(R"("#00FF0")"), start, true, Plain());
    EXPECT_FLOAT_EQ(read.b, 0.3f);
}

// The write checks compare dumped text, so they fix member order and number format too: float
// types keep a decimal part (-2.0), integer types have none, and 0.1f must come out as 0.1 without
// the extra digits of a widened double.
TEST(VectorAndRectConverters, WriteInOrderAndReadBack) {
    EXPECT_EQ(DumpJson(Vector2Converter().WriteJson({1.5f, -2}, Plain())), R"({"x":1.5,"y":-2.0})");
    EXPECT_EQ(DumpJson(Vector3Converter().WriteJson({0.1f, 2, 3}, Plain())), R"({"x":0.1,"y":2.0,"z":3.0})");
    EXPECT_EQ(DumpJson(Vector4Converter().WriteJson({1, 2, 3, 4}, Plain())), R"({"x":1.0,"y":2.0,"z":3.0,"w":4.0})");
    EXPECT_EQ(DumpJson(Vector2IntConverter().WriteJson({1, -2}, Plain())), R"({"x":1,"y":-2})");
    EXPECT_EQ(DumpJson(Vector3IntConverter().WriteJson({1, 2, 3}, Plain())), R"({"x":1,"y":2,"z":3})");
    EXPECT_EQ(DumpJson(RectConverter().WriteJson({1, 2, 3, 4}, Plain())), R"({"x":1.0,"y":2.0,"w":3.0,"h":4.0})");
    EXPECT_EQ(DumpJson(RectIntConverter().WriteJson({1, 2, 3, 4}, Plain())), R"({"x":1,"y":2,"w":3,"h":4})");

    EXPECT_EQ(Vector3Converter().ReadJson(J(R"({"z":9,"y":null})"), {1, 2, 3}, true, Plain()),
              (engine::Vector3{1, 2, 9}));
    EXPECT_EQ(Vector2IntConverter().ReadJson(J(R"({"y":"7"})"), {1, 2}, true, Plain()), (engine::Vector2Int{1, 7}));
    // z is not a rectangle member, and its nested value must be skipped as a whole for the h after
    // it to be read.
    EXPECT_EQ(RectConverter().ReadJson(J(R"({"x":5,"z":[1,{"a":2}],"h":8})"), {1, 2, 3, 4}, true, Plain()),
              (engine::Rect{5, 2, 3, 8}));
    EXPECT_EQ(RectIntConverter().ReadJson(J(R"({"w":6})"), {1, 2, 3, 4}, true, Plain()), (engine::RectInt{1, 2, 6, 4}));
    // Unlike the colour converters, which keep the value for an array, this one throws.
    EXPECT_THROW(Vector2Converter().ReadJson(J("[1,2]"), {}, true, Plain()), std::exception);
    // A bool is refused as an integer, although the text "7" is accepted above.
    EXPECT_THROW(Vector2IntConverter().ReadJson(J(R"({"x":true})"), {}, true, Plain()), std::exception);
}

TEST(RectOffsetConverter, NoneAndInPlace) {
    RectOffsetConverter converter;
    EXPECT_TRUE(converter.WriteJson(nullptr, Plain()).is_null());
    auto offsets = std::make_shared<engine::RectOffset>(1, 2, 3, 4);  // left, right, top, bottom
    // The written order is top, bottom, right, left, which differs from the constructor's order.
    EXPECT_EQ(DumpJson(converter.WriteJson(offsets, Plain())), R"({"top":3,"bottom":4,"right":2,"left":1})");
    // JSON null gives no object even when one already exists.
    EXPECT_EQ(converter.ReadJson(J("null"), offsets, true, Plain()), nullptr);
    auto applied = converter.ReadJson(J(R"({"left":9})"), offsets, true, Plain());
    EXPECT_EQ(*applied, (engine::RectOffset{9, 2, 3, 4}));
    // With no existing object to start from, the sides that are not named are 0.
    auto fresh = converter.ReadJson(J(R"({"top":5})"), nullptr, false, Plain());
    EXPECT_EQ(*fresh, (engine::RectOffset{0, 0, 5, 0}));
}

TEST(AssetReferenceConverter, TextOrNone) {
    AssetReferenceConverter converter;
    auto ref = converter.ReadJson(J(R"("0123abcd")"), nullptr, false, Plain());
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->AssetGUID, "0123abcd");
    EXPECT_EQ(converter.WriteJson(ref, Plain()), "0123abcd");
    // A token that is not text clears the reference instead of keeping the existing one, which is
    // the opposite of what the colour converters do.
    EXPECT_EQ(converter.ReadJson(J(R"({"guid":"x"})"), ref, true, Plain()), nullptr);
    EXPECT_EQ(converter.ReadJson(J("3"), ref, true, Plain()), nullptr);
}

TEST(CustomConverters, ElevenInOrderEachForItsType) {
    const auto& all = CustomConverters::All();
    const auto& types = CustomConverters::SupportedTypes();
    ASSERT_EQ(all.size(), 11u);
    ASSERT_EQ(types.size(), 11u);
    // Converter i must accept type i and refuse the other ten. This keeps the two lists in step
    // and means that no two converters compete for a listed type.
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = 0; j < types.size(); ++j) {
            EXPECT_EQ(all[i]->CanConvert(types[j]), i == j) << i << " " << j;
        }
    }
    // The loop would still pass if both lists were reordered together, so two positions are pinned
    // here. RectOffset is listed as a shared_ptr, matching how Visuals declares Padding.
    EXPECT_EQ(types[1], Type::Of<engine::Color>());
    EXPECT_EQ(types[10], Type::Of<std::shared_ptr<engine::RectOffset>>());
}

TEST(CustomConverters, TakeOverConfigMembers) {
    JsonSerializer serializer(ConfigSerializerSettings::Create(nullptr));
    Visuals v = serializer.Deserialize<Visuals>(J(R"({
        "Tint":"#00000000","Badge":{"g":10},"Offset":{"y":5},"Cell":{"x":-1},
        "Area":{"w":4,"z":1},"Padding":{"right":3},"Icon":"abc","Curve":{"keys":[1]},"After":2})"));
    EXPECT_EQ(engine::Color32(v.Tint), (engine::Color32{0, 0, 0, 0}));
    EXPECT_EQ(v.Badge, (engine::Color32{1, 10, 3, 4}));
    EXPECT_EQ(v.Offset, (engine::Vector2{1, 5}));
    EXPECT_EQ(v.Cell, (engine::Vector3Int{-1, 2, 3}));
    EXPECT_EQ(v.Area, (engine::Rect{0, 0, 4, 1}));
    ASSERT_NE(v.Padding, nullptr);
    EXPECT_EQ(*v.Padding, (engine::RectOffset{0, 3, 0, 0}));
    ASSERT_NE(v.Icon, nullptr);
    EXPECT_EQ(v.Icon->AssetGUID, "abc");
    EXPECT_EQ(v.After, 2);
    EXPECT_EQ(ConfigContractResolver::GetSerializableMembers<Visuals>().Find("Curve"), nullptr);

    Json written = serializer.Serialize(v);
    // 1, 10, 3, 4 in two-digit hex is 01, 0A, 03, 04, so the default channels and the one read
    // from JSON are both written.
    EXPECT_EQ(written["Badge"], "#010A0304");
    EXPECT_EQ(DumpJson(written["Padding"]), R"({"top":0,"bottom":0,"right":3,"left":0})");
    Visuals back = serializer.Deserialize<Visuals>(written);
    EXPECT_EQ(back.Badge, v.Badge);
    EXPECT_EQ(back.Area, v.Area);
    EXPECT_EQ(*back.Padding, *v.Padding);
}

TEST(CustomConverters, AConverterErrorSkipsOnlyThatMember) {
    JsonSerializer serializer(ConfigSerializerSettings::Create(nullptr));
    // Offset gets an array and Cell.x a text that is no number. Both reads fail inside the
    // converter, the members keep their defaults, and the rest of the object is still read.
    Visuals v = serializer.Deserialize<Visuals>(J(R"({"Offset":[1,2],"Cell":{"x":"a"},"After":3})"));
    EXPECT_EQ(v.Offset, (engine::Vector2{1, 2}));
    EXPECT_EQ(v.Cell, (engine::Vector3Int{1, 2, 3}));
    EXPECT_EQ(v.After, 3);
}

}  // namespace
