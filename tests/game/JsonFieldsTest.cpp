/*
 * Reads and writes a small model through the JSON field visitor and pins down what each kind of
 * input does to a field. Every read starts from a new Sample, whose defaults differ from zero and
 * empty, so an untouched field can be told from one that was cleared or overwritten. Date and time
 * text is checked separately at the end.
 */
#include <gtest/gtest.h>

#include "framework/Serialization/JsonFields.h"

namespace {

struct Sample {
    int32_t count = 7;
    float ratio = 0.5f;
    bool flag = true;
    std::string label = "start";
    std::vector<int32_t> steps{1};
    std::optional<std::string> note;

    // One template serves both reading and writing. The order of the calls is the order of the
    // keys in the written text, so moving a line changes the output.
    template <class V>
    void Fields(V& v) {
        v.Field("count", count);
        v.Field("ratio", ratio);
        v.Field("flag", flag);
        v.Field("label", label);
        v.Field("steps", steps);
        v.Field("note", note);
    }
};

}  // namespace

TEST(JsonFields, MissingKeysKeepTheModelValuesAndUnknownOrMiscasedKeysAreIgnored) {
    // "Count" differs from the field's key only in case, so its 3 is not taken and count stays 7.
    auto s = Serialization::FromJson<Sample>(R"({"Count": 3, "other": 1, "label": "x"})");
    EXPECT_EQ(s.count, 7);
    EXPECT_FLOAT_EQ(s.ratio, 0.5f);
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.label, "x");
    EXPECT_EQ(s.steps, std::vector<int32_t>{1});
    EXPECT_FALSE(s.note.has_value());
}

TEST(JsonFields, ValuesOfAnUnusableTypeLeaveTheField) {
    struct Case {
        const char* json;
        int32_t count;
        float ratio;
        bool flag;
    };
    // Each row lists all three values after the read. 7, 0.5 and true are the defaults, so a row
    // that shows them had its value ignored. 4294967296 is 2^32, which would become 0 if it were
    // simply cut to 32 bits.
    const Case cases[] = {
        {R"({"count": 2.0})", 2, 0.5f, true},
        {R"({"count": 2.7})", 2, 0.5f, true},           // truncated toward zero
        {R"({"count": -2.7})", -2, 0.5f, true},
        {R"({"count": 1e12})", 7, 0.5f, true},          // out of range: ignored
        {R"({"count": 4294967296})", 7, 0.5f, true},
        {R"({"count": "3"})", 7, 0.5f, true},
        {R"({"ratio": 3})", 7, 3.0f, true},             // an integer is a number for a float field
        {R"({"ratio": "1.5"})", 7, 0.5f, true},
        {R"({"flag": 0})", 7, 0.5f, true},
        {R"({"flag": false})", 7, 0.5f, false},
    };
    for (const auto& c : cases) {
        auto s = Serialization::FromJson<Sample>(c.json);
        EXPECT_EQ(s.count, c.count) << c.json;
        EXPECT_FLOAT_EQ(s.ratio, c.ratio) << c.json;
        EXPECT_EQ(s.flag, c.flag) << c.json;
    }
}

TEST(JsonFields, NullClearsListsTextsAndOptionalValues) {
    // Null differs from an absent key: steps would have kept {1} and label "start" if the keys had
    // been left out.
    auto s = Serialization::FromJson<Sample>(R"({"steps": null, "label": null, "note": "n"})");
    EXPECT_TRUE(s.steps.empty());
    EXPECT_EQ(s.label, "");
    EXPECT_EQ(s.note, "n");
    s = Serialization::FromJson<Sample>(R"({"note": null})");
    EXPECT_FALSE(s.note.has_value());
}

TEST(JsonFields, MalformedTextAndNonObjectDocumentsThrow) {
    // The last three texts are valid JSON, but their top level is not an object, so they throw as
    // well.
    for (const char* text : {"{", "{\"count\": }", "", "[1, 2]", "5", "\"text\""})
        EXPECT_THROW(Serialization::FromJson<Sample>(text), Serialization::JsonParseError) << text;
    // A null document is nothing to read: the model stays newly made.
    EXPECT_EQ(Serialization::FromJson<Sample>("null").count, 7);
}

TEST(JsonFields, WritingKeepsFieldOrderAndFloatsAsTyped) {
    Sample s;
    // 0.2f widened to double is about 0.200000003. The writer has to format it as a float to give
    // back 0.2.
    s.ratio = 0.2f;
    s.steps = {3, 4};
    EXPECT_EQ(Serialization::ToJson(s),
              R"({"count":7,"ratio":0.2,"flag":true,"label":"start","steps":[3,4],"note":null})");
    EXPECT_EQ(Serialization::ToJson(s, true).substr(0, 20), "{\n    \"count\": 7,\n  ");
}

TEST(JsonFields, DateTimesReadIsoTextWithOffsetsAndWriteUtc) {
    using namespace std::chrono;
    auto base = sys_days{2024y / 5 / 1} + 10h + 20min + 30s;
    EXPECT_EQ(Serialization::ParseDateTime("2024-05-01T10:20:30Z"), base);
    // 12:20:30 at two hours ahead of UTC is 10:20:30 UTC. The fraction in the next text is
    // dropped, which leaves the same second.
    EXPECT_EQ(Serialization::ParseDateTime("2024-05-01T12:20:30+02:00"), base);
    EXPECT_EQ(Serialization::ParseDateTime("2024-05-01T10:20:30.250Z"), base);
    EXPECT_EQ(Serialization::FormatDateTime(base), "2024-05-01T10:20:30Z");
    // A wrong month and text after a complete date are both refused, with an empty result instead
    // of an exception.
    for (const char* bad : {"", "2024-13-01T00:00:00Z", "2024-05-01T10:20:30Zjunk", "yesterday"})
        EXPECT_FALSE(Serialization::ParseDateTime(bad).has_value()) << bad;
}
