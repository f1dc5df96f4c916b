/*
 * Checks reading and writing structures as JSON through JsonUtility, with types whose Fields
 * method hands each member to a visitor under a key. That one method serves both directions:
 * FromJson and FromJsonOverwrite store into the members, ToJson reads them in the order of the
 * calls. Most tests need only plain structures, while the last one works on a component in the
 * content fixture, where an asset reference travels as its path.
 */
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/FieldJson.h"
#include "engine/JsonUtility.h"
#include "support/engine/ContentFixture.h"
#include "support/engine/ContentTypes.h"

using engine::JsonUtility;

namespace {

// The non-zero defaults, 0.5 and 5, let a test tell a field that was left alone from one that was
// reset to zero.
struct Capsule {
    bool enabled = false;
    float minimumPlayTime = 0.0f;
    float offeredResourcePercentage = 0.5f;
    float distance = 5.0f;
    std::vector<float> cooldownPerDay;
    std::optional<contenttest::Row> spaceship;
    contenttest::Mood mood = contenttest::Mood::Calm;
    // The order of these calls is the key order ToJson writes, and the names are matched exactly,
    // so moving or renaming one breaks the text comparison further down.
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

// FromJson refuses a top-level array, so a list has to travel inside an object, here under the key
// "array".
template <class T>
struct Wrapper {
    std::vector<T> array;
    void Fields(engine::FieldVisitor& v) { v.Field("array", array); }
};

// Neither a missing nor an unknown key leaves a log entry. The whole number 3 is accepted for a
// float, and an enum is read from its name.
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
    // Broken or empty text throws, and so does well-formed JSON whose top level is an array, a
    // number or a text.
    for (const char* text : {"{\"enabled\": tru", "", "[1, 2]", "5", "\"text\""})
        EXPECT_THROW(JsonUtility::FromJson<Capsule>(text), engine::JsonUtilityError) << text;
}

// A wrong type costs only its own field: distance stays at 5, one warning names the field and the
// value, and reading goes on to enabled.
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
    // The nearest float to 0.1 is not exactly a tenth, so the expected "0.1" needs the shortest
    // float text, not the digits of the widened double. Whole floats keep a fraction, as in 30.0.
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

    // Pretty text indents by four spaces a level, puts each array element on its own line and has
    // no newline at the end.
    std::string pretty = JsonUtility::ToJson(Wrapper<int32_t>{{1, 2}}, true);
    EXPECT_EQ(pretty, "{\n    \"array\": [\n        1,\n        2\n    ]\n}");
}

class JsonUtilityOnObjects : public enginetest::ContentTest {};

TEST_F(JsonUtilityOnObjects, OverwritesAComponentAndWritesAssetsByPath) {
    auto* probe = engine::GameObject::Create("P")->AddComponent<contenttest::Probe>();
    JsonUtility::FromJsonOverwrite(R"({"m_Count": 4, "m_Level": "Data/Level2", "m_Label": "json"})", *probe);
    EXPECT_EQ(probe->m_Count, 4);
    EXPECT_EQ(probe->m_Label, "json");
    ASSERT_TRUE(probe->m_Level);
    // The text given for m_Level is resolved to an asset while reading, so this 4 comes from that
    // asset and not from the JSON.
    EXPECT_EQ(probe->m_Level->m_Goals, 4);
    auto doc = engine::Json::parse(JsonUtility::ToJson(*probe));
    EXPECT_EQ(doc["m_Level"], "Data/Level2");
    EXPECT_EQ(doc["m_Count"], 4);
    EXPECT_TRUE(doc["m_Buddy"].is_null());
}

}  // namespace
