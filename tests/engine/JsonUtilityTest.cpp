#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/FieldJson.h"
#include "engine/IsoDateTime.h"
#include "engine/JsonUtility.h"
#include "support/engine/ContentFixture.h"
#include "support/engine/ContentTypes.h"

using engine::JsonUtility;

namespace {

struct Capsule {
    bool enabled = false;
    float minimumPlayTime = 0.0f;
    float offeredResourcePercentage = 0.5f;
    float distance = 5.0f;
    std::vector<float> cooldownPerDay;
    std::optional<contenttest::Row> spaceship;
    contenttest::Mood mood = contenttest::Mood::Calm;
    void Fields(engine::FieldVisitor& v) {
        v.Field("enabled", enabled);
        v.Field("minimumPlayTime", minimumPlayTime);
        v.Field("offeredResourcePercentage", offeredResourcePercentage);
        v.Field("distance", distance);
        v.Field("cooldownPerDay", cooldownPerDay);
        v.Field("spaceship", spaceship);
        v.Field("mood", mood);
    }
};

template <class T>
struct Wrapper {
    std::vector<T> array;
    void Fields(engine::FieldVisitor& v) { v.Field("array", array); }
};

TEST(JsonUtility, MissingKeysKeepDefaultsUnknownKeysAreIgnoredNamesAreExact) {
    engine::LogCapture capture;
    auto c = JsonUtility::FromJson<Capsule>(
        R"({"enabled": true, "minimumPlayTime": 3, "Distance": 9, "extra": {"a": 1}, "mood": "Alert"})");
    EXPECT_TRUE(c.enabled);
    EXPECT_FLOAT_EQ(c.minimumPlayTime, 3.0f);
    EXPECT_FLOAT_EQ(c.distance, 5.0f);  // "Distance" is another key
    EXPECT_FLOAT_EQ(c.offeredResourcePercentage, 0.5f);
    EXPECT_TRUE(c.cooldownPerDay.empty());
    EXPECT_FALSE(c.spaceship.has_value());
    EXPECT_EQ(c.mood, contenttest::Mood::Alert);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(JsonUtility, MalformedTextAndTopLevelArraysThrow) {
    for (const char* text : {"{\"enabled\": tru", "", "[1, 2]", "5", "\"text\""})
        EXPECT_THROW(JsonUtility::FromJson<Capsule>(text), engine::JsonUtilityError) << text;
}

TEST(JsonUtility, AWrongValueIsAWarningAndKeepsTheField) {
    engine::LogCapture capture;
    auto c = JsonUtility::FromJson<Capsule>(R"({"distance": "far", "enabled": true})");
    EXPECT_FLOAT_EQ(c.distance, 5.0f);
    EXPECT_TRUE(c.enabled);
    EXPECT_EQ(capture.Lines(engine::LogType::Warning),
              std::vector<std::string>{"JsonUtility: field \"distance\": expected a number, got a text (\"far\")"});
}

TEST(JsonUtility, WrappedArraysAndNullableStructuresRoundTrip) {
    auto numbers = JsonUtility::FromJson<Wrapper<int32_t>>("{ \"array\": [1,2]}");
    EXPECT_EQ(numbers.array, (std::vector<int32_t>{1, 2}));

    Capsule c;
    c.enabled = true;
    c.distance = 0.1f;
    c.cooldownPerDay = {30, 60.5f};
    c.spaceship = contenttest::Row{"Ship", 4, {}};
    c.mood = contenttest::Mood::Angry;
    std::string compact = JsonUtility::ToJson(c);
    EXPECT_EQ(compact,
              R"({"enabled":true,"minimumPlayTime":0.0,"offeredResourcePercentage":0.5,"distance":0.1,)"
              R"("cooldownPerDay":[30.0,60.5],"spaceship":{"key":"Ship","amount":4,"clip":null},"mood":"Angry"})");
    auto back = JsonUtility::FromJson<Capsule>(compact);
    EXPECT_FLOAT_EQ(back.distance, 0.1f);
    EXPECT_EQ(back.cooldownPerDay, c.cooldownPerDay);
    ASSERT_TRUE(back.spaceship.has_value());
    EXPECT_EQ(back.spaceship->amount, 4);
    EXPECT_EQ(back.mood, contenttest::Mood::Angry);
    // null clears a nullable structure.
    JsonUtility::FromJsonOverwrite(R"({"spaceship": null})", back);
    EXPECT_FALSE(back.spaceship.has_value());

    std::string pretty = JsonUtility::ToJson(Wrapper<int32_t>{{1, 2}}, true);
    EXPECT_EQ(pretty, "{\n    \"array\": [\n        1,\n        2\n    ]\n}");
}

// A service answer: dates as ISO texts, and members that may hold any JSON value.
struct Answer {
    std::chrono::sys_seconds created_at{};
    engine::Json label;
    std::vector<engine::Json> extras;
    void Fields(engine::FieldVisitor& v) {
        v.Field("created_at", created_at);
        v.Field("label", label);
        v.Field("extras", extras);
    }
};

TEST(JsonUtility, DateTimesReadIsoTextWithOffsetsAndWriteUtc) {
    using namespace std::chrono;
    const sys_seconds base = sys_days{2024y / 5 / 1} + 10h + 20min + 30s;
    const std::pair<const char*, sys_seconds> good[] = {
        {"2024-05-01T10:20:30Z", base},
        {"2024-05-01T12:20:30+02:00", base},
        {"2024-05-01T09:50:30-0030", base},
        {"2024-05-01T10:20:30.250Z", base},  // the fraction is dropped
        {"2024-05-01 10:20:30", base},       // no zone: UTC
        {"2024-05-01T10:20Z", base - 30s},
        {"2024-05-01", sys_days{2024y / 5 / 1}},
    };
    for (const auto& [text, value] : good) EXPECT_EQ(engine::ParseIsoDateTime(text), value) << text;
    EXPECT_EQ(engine::FormatIsoDateTime(base), "2024-05-01T10:20:30Z");
    for (const char* bad : {"", "2024-13-01T00:00:00Z", "2023-02-29", "2024-05-01T24:00:00Z", "2024-05-01T10:20:30Zjunk",
                            "2024-05-01T10:20:30+25:00", "2024-05-01T10:20:30.", "yesterday", "20240501"})
        EXPECT_FALSE(engine::ParseIsoDateTime(bad).has_value()) << bad;
}

TEST(JsonUtility, DateTimeAndUntypedFieldsReadWriteAndRefuseWrongValues) {
    engine::LogCapture capture;
    auto a = JsonUtility::FromJson<Answer>(
        R"({"created_at": "2023-02-03T04:05:06Z", "label": {"any": [1, "two"]}, "extras": [null, 3.5, "x"]})");
    EXPECT_EQ(engine::FormatIsoDateTime(a.created_at), "2023-02-03T04:05:06Z");
    EXPECT_EQ(a.label, engine::Json::parse(R"({"any": [1, "two"]})"));
    ASSERT_EQ(a.extras.size(), 3u);
    EXPECT_TRUE(a.extras[0].is_null());
    EXPECT_EQ(a.extras[1], 3.5);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(JsonUtility::ToJson(a),
              R"({"created_at":"2023-02-03T04:05:06Z","label":{"any":[1,"two"]},"extras":[null,3.5,"x"]})");

    // An untyped member takes null as a value; a date-time null is no date.
    JsonUtility::FromJsonOverwrite(R"({"label": null, "created_at": null})", a);
    EXPECT_TRUE(a.label.is_null());
    EXPECT_EQ(a.created_at, std::chrono::sys_seconds{});

    // A text that is no date-time, or a number, keeps the field and is reported.
    a.created_at = *engine::ParseIsoDateTime("2020-01-01");
    JsonUtility::FromJsonOverwrite(R"({"created_at": "soon"})", a);
    JsonUtility::FromJsonOverwrite(R"({"created_at": 1700000000})", a);
    EXPECT_EQ(engine::FormatIsoDateTime(a.created_at), "2020-01-01T00:00:00Z");
    EXPECT_EQ(capture.Lines(engine::LogType::Warning),
              (std::vector<std::string>{
                  "JsonUtility: field \"created_at\": expected an ISO 8601 date-time (\"2024-05-01T10:20:30Z\"), got a "
                  "text (\"soon\")",
                  "JsonUtility: field \"created_at\": expected an ISO 8601 date-time (\"2024-05-01T10:20:30Z\"), got a "
                  "number (1700000000)"}));
}

// An optional member of a nested type with member initialisers (remote payloads have these).
struct Payload {
    struct Entry {
        std::string name = "unnamed";
        float timer = 2.0f;
        void Fields(engine::FieldVisitor& v) {
            v.Field("name", name);
            v.Field("timer", timer);
        }
    };
    std::optional<Entry> spaceship;
    void Fields(engine::FieldVisitor& v) { v.Field("spaceship", spaceship); }
};

TEST(JsonUtility, AnOptionalNestedValueIsMadeWithItsDefaultsThenFilled) {
    EXPECT_FALSE(JsonUtility::FromJson<Payload>("{}").spaceship.has_value());
    auto p = JsonUtility::FromJson<Payload>(R"({"spaceship": {"timer": 5}})");
    ASSERT_TRUE(p.spaceship.has_value());
    EXPECT_EQ(p.spaceship->name, "unnamed");
    EXPECT_FLOAT_EQ(p.spaceship->timer, 5.0f);
}

class JsonUtilityOnObjects : public enginetest::ContentTest {};

TEST_F(JsonUtilityOnObjects, OverwritesAComponentAndWritesAssetsByPath) {
    auto* probe = engine::GameObject::Create("P")->AddComponent<contenttest::Probe>();
    JsonUtility::FromJsonOverwrite(R"({"m_Count": 4, "m_Level": "Data/Level2", "m_Label": "json"})", *probe);
    EXPECT_EQ(probe->m_Count, 4);
    EXPECT_EQ(probe->m_Label, "json");
    ASSERT_TRUE(probe->m_Level);
    EXPECT_EQ(probe->m_Level->m_Goals, 4);
    auto doc = engine::Json::parse(JsonUtility::ToJson(*probe));
    EXPECT_EQ(doc["m_Level"], "Data/Level2");
    EXPECT_EQ(doc["m_Count"], 4);
    EXPECT_TRUE(doc["m_Buddy"].is_null());
}

}  // namespace
