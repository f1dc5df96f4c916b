/*
 * Pins down how remote payload texts become models. DeserializeOrNew starts from a newly made
 * model, fills in the keys the text holds, and on a text it cannot use logs an error with the
 * given key and returns the defaults. The first tests apply this to the real models and to the
 * compiled default texts. The later ones use a small local type to check the reading rules one by
 * one: missing, unknown, mistyped and null values, unusable documents, and writing a model back to
 * JSON.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/FieldVisitor.h"
#include "engine/JsonUtility.h"
#include "framework/Data/InterstitialCooldownPerDay.h"
#include "framework/Data/InterstitialsTriggersConfig.h"
#include "framework/Data/NarrativeMissions.h"
#include "framework/Data/SpaceCapsuleRemoteConfig.h"
#include "framework/RemotePayloads/BubblesRemoteConfig.h"
#include "framework/RemotePayloads/RepairableRemoteConfig.h"
#include "framework/Tunables/DVRTable.h"
#include "framework/Utils/Utilities.h"

using Utils::Utilities;

// These values count for more than plain construction: they are also what a caller gets for an
// empty or malformed payload, and for each key that a valid payload leaves out.
TEST(RemotePayloads, NewlyMadeModelsHoldTheirDocumentedDefaults) {
    Data::SpaceCapsuleRemoteConfig capsule;
    EXPECT_FALSE(capsule.enabled);
    EXPECT_FLOAT_EQ(capsule.minimumPlayTime, 0);
    EXPECT_FLOAT_EQ(capsule.offeredResourcePercentage, 0.5f);
    EXPECT_FLOAT_EQ(capsule.distance, 5);
    EXPECT_FLOAT_EQ(capsule.availableTime, 1);
    EXPECT_FLOAT_EQ(capsule.cooldown, 5);

    Data::InterstitialsTriggersConfig triggers;
    EXPECT_FALSE(triggers.worldElementUpgraded || triggers.missionCompleted || triggers.resourcesDropped ||
                 triggers.resourcesCollected || triggers.menuClosed);
    EXPECT_TRUE(Data::InterstitialCooldownPerDay{}.cooldownPerDay.empty());
    EXPECT_TRUE(NarrativeMissions{}.missionSteps.empty());
    // The list is optional here, so a missing list can be told from an empty one. The plain
    // vectors below cannot make that difference.
    EXPECT_FALSE(BubblesRemoteConfig{}.bubbles.has_value());
    RepairableRemoteConfig repairables;
    EXPECT_TRUE(repairables.bridges.empty() && repairables.barricades.empty() && repairables.converters.empty() &&
                repairables.workerHouses.empty());
    EXPECT_FALSE(repairables.spaceship.has_value());
}

TEST(RemotePayloads, EmptyObjectTextsParseIntoNewlyMadeModels) {
    EXPECT_FALSE(Utilities::DeserializeOrNew<BubblesRemoteConfig>("{}").bubbles.has_value());
    auto repairables = Utilities::DeserializeOrNew<RepairableRemoteConfig>("{}");
    EXPECT_TRUE(repairables.bridges.empty());
    EXPECT_FALSE(repairables.spaceship.has_value());
    // Valid JSON that lacks the one key checked here: the list under another name is passed over
    // and the model's own list stays empty.
    EXPECT_TRUE(Utilities::DeserializeOrNew<Data::InterstitialCooldownPerDay>(R"({"other": [1]})").cooldownPerDay.empty());
    auto triggers = Utilities::DeserializeOrNew<Data::InterstitialsTriggersConfig>("{}");
    EXPECT_FALSE(triggers.menuClosed || triggers.missionCompleted);
    auto capsule = Utilities::DeserializeOrNew<Data::SpaceCapsuleRemoteConfig>(
        R"({"enabled": true, "minimumPlayTime": 60, "offeredResourcePercentage": 0.25, "availableTime": 2, "cooldown": 10})");
    EXPECT_TRUE(capsule.enabled);
    EXPECT_FLOAT_EQ(capsule.minimumPlayTime, 60);
    EXPECT_FLOAT_EQ(capsule.offeredResourcePercentage, 0.25f);
    EXPECT_FLOAT_EQ(capsule.distance, 5);  // omitted: stays at its default
    EXPECT_FLOAT_EQ(capsule.availableTime, 2);
    EXPECT_FLOAT_EQ(capsule.cooldown, 10);
}

TEST(RemotePayloads, CompiledBubbleDefaultOfTheFirstWorldHoldsTheTwoBubbles) {
    auto config = Utilities::DeserializeOrNew<BubblesRemoteConfig>(DVRDefaults::c_BubbleSpotsConfigWorld1);
    // ASSERT and not EXPECT, because the lines below dereference the optional and index the list
    // without checking again.
    ASSERT_TRUE(config.bubbles.has_value());
    ASSERT_EQ(config.bubbles->size(), 2u);
    // One row stands for one tier, found by the position of its bubble in the list and its own
    // position within that bubble.
    struct Row {
        size_t bubble, tier;
        const char* name;
        int32_t tierNumber;
        float timer;
        std::vector<std::pair<std::string, int32_t>> resources;
    };
    const Row rows[] = {
        {0, 0, "EastCloseBubble", 0, 0.2f, {{"Diamond", 35}, {"Wood", 20}}},
        {0, 1, "EastCloseBubble", 1, 30.f, {{"Gold", 25}, {"Wood", 35}, {"Diamond", 50}}},
        {1, 0, "SouthCloseBubble", 0, 0.3f, {{"Diamond", 85}, {"Gold", 30}}},
    };
    // The two sizes add up to the three rows above, so a tier added to the compiled text fails
    // here and does not go unchecked.
    EXPECT_EQ((*config.bubbles)[0].tiers.size(), 2u);
    EXPECT_EQ((*config.bubbles)[1].tiers.size(), 1u);
    for (const auto& row : rows) {
        const auto& bubble = (*config.bubbles)[row.bubble];
        EXPECT_EQ(bubble.name, row.name);
        // A missing tier makes at() throw, which fails the test and avoids a read past the end.
        const auto& tier = bubble.tiers.at(row.tier);
        EXPECT_EQ(tier.tierNumber, row.tierNumber);
        EXPECT_FLOAT_EQ(tier.timer, row.timer);
        // Copied into pairs so that the whole list, its order included, is compared in one check.
        std::vector<std::pair<std::string, int32_t>> got;
        for (const auto& r : tier.resources) got.emplace_back(r.type, r.amount);
        EXPECT_EQ(got, row.resources) << row.name << " tier " << row.tierNumber;
    }
}

TEST(RemotePayloads, FullRepairablePayloadFillsEveryListAndTheSpaceship) {
    const char* text = R"({
        "bridges": [{"name": "Bridge1", "timer": 2, "resources": [{"type": "Wood", "amount": 10}, {"type": "Gold", "amount": 5}]},
                    {"name": "Bridge2", "timer": 0.5}],
        "barricades": [{"name": "Barricade1", "timer": 1, "resources": [{"type": "Metal", "amount": 3}]}],
        "converters": [{"name": "Converter1", "timer": 4, "resources": []}],
        "workerHouses": [{"name": "House1", "timer": 6, "resources": [{"type": "Wood", "amount": 1}]}],
        "spaceship": {"name": "Ship", "timer": 12, "resources": [{"type": "Diamond", "amount": 40}]},
        "comment": "ignored"
    })";
    auto config = Utilities::DeserializeOrNew<RepairableRemoteConfig>(text, "REPAIRABLES_CONFIG_WORLD1");
    ASSERT_EQ(config.bridges.size(), 2u);
    // ToString joins name, timer and resources, so one comparison covers a whole entry together
    // with the order of its resources.
    EXPECT_EQ(config.bridges[0].ToString(), "[Bridge1 - 2 - (Wood - 10,Gold - 5)]");
    EXPECT_EQ(config.bridges[1].ToString(), "[Bridge2 - 0.5 - ()]");  // resources absent: empty
    ASSERT_EQ(config.barricades.size(), 1u);
    EXPECT_EQ(config.barricades[0].ToString(), "[Barricade1 - 1 - (Metal - 3)]");
    ASSERT_EQ(config.converters.size(), 1u);
    // An empty list in the payload ends up the same as the absent one of Bridge2.
    EXPECT_TRUE(config.converters[0].resources.empty());
    ASSERT_EQ(config.workerHouses.size(), 1u);
    EXPECT_FLOAT_EQ(config.workerHouses[0].timer, 6);
    ASSERT_TRUE(config.spaceship.has_value());
    EXPECT_EQ(config.spaceship->ToString(), "[Ship - 12 - (Diamond - 40)]");
}

// Parses the same constants the program falls back on. A slip in one of them would otherwise only
// show as a model with its default values, since a text that cannot be read does not stop the
// caller.
TEST(RemotePayloads, CooldownsTriggersAndNarrativeStepsParseFromTheirCompiledDefaults) {
    auto first = Utilities::DeserializeOrNew<Data::InterstitialCooldownPerDay>(DVRDefaults::c_IsFirstCooldown);
    EXPECT_EQ(first.cooldownPerDay, (std::vector<float>{300, 120, 120, 120}));
    auto regular = Utilities::DeserializeOrNew<Data::InterstitialCooldownPerDay>(DVRDefaults::c_IsRegularCooldown);
    EXPECT_EQ(regular.cooldownPerDay, (std::vector<float>{120, 120, 120, 120}));
    auto afterRv = Utilities::DeserializeOrNew<Data::InterstitialCooldownPerDay>(DVRDefaults::c_IsAfterRvCooldown);
    EXPECT_EQ(afterRv.cooldownPerDay, (std::vector<float>{300, 300, 300, 300}));
    auto narrative = Utilities::DeserializeOrNew<NarrativeMissions>(DVRDefaults::c_NarrativePanelsMissions);
    EXPECT_EQ(narrative.missionSteps, (std::vector<int32_t>{6, 9, 12, 15, 19, 23}));
    // This text is written out here and not taken from a constant. With one false among four true
    // values, a mix-up between resourcesDropped and any other flag is caught.
    auto triggers = Utilities::DeserializeOrNew<Data::InterstitialsTriggersConfig>(
        R"({"worldElementUpgraded": true, "missionCompleted": true, "resourcesDropped": false, "resourcesCollected": true, "menuClosed": true})");
    EXPECT_TRUE(triggers.worldElementUpgraded);
    EXPECT_TRUE(triggers.missionCompleted);
    EXPECT_FALSE(triggers.resourcesDropped);
    EXPECT_TRUE(triggers.resourcesCollected);
    EXPECT_TRUE(triggers.menuClosed);
}

TEST(RemotePayloads, MalformedPayloadFallsBackToANewModelAndLogsTheKey) {
    engine::LogCapture capture;
    // Four ways to be unusable: cut off in the middle, not JSON at all, valid JSON whose top level
    // is a list, and a key without a value.
    for (const char* text : {R"({"bubbles": [{"name": "A",)", "not json", "[1, 2]", R"({"bubbles": })"}) {
        capture.Clear();
        auto config = Utilities::DeserializeOrNew<BubblesRemoteConfig>(text, "BUBBLE_SPOTS_CONFIG_WORLD2");
        EXPECT_FALSE(config.bubbles.has_value()) << text;
        auto errors = capture.Lines(engine::LogType::Error);
        // Has to stop on failure, because the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find("BUBBLE_SPOTS_CONFIG_WORLD2"), std::string::npos) << errors[0];
    }
    // An empty text is no payload at all: a newly made model and nothing logged.
    capture.Clear();
    EXPECT_FALSE(Utilities::DeserializeOrNew<BubblesRemoteConfig>("", "BUBBLE_SPOTS_CONFIG_WORLD2").bubbles.has_value());
    EXPECT_TRUE(capture.Entries().empty());
}

// A timer of 2 gives "2", where std::to_string would give "2.000000", and 0.2f gives "0.2"
// although the stored float is not exactly that. A negative amount keeps its sign after the
// separator, hence the two dashes in "Wood - -1".
TEST(RemotePayloads, RepairableConfigTextFormsTheTimerWithoutTrailingZeros) {
    RepairableRemoteConfig::RepairableConfig config;
    config.name = "Bridge1";
    config.timer = 2;
    config.resources = {{"Wood", 10}, {"Gold", 5}};
    EXPECT_EQ(config.ToString(), "[Bridge1 - 2 - (Wood - 10,Gold - 5)]");
    config.timer = 0.2f;
    config.resources = {{"Wood", -1}};
    EXPECT_EQ(config.ToString(), "[Bridge1 - 0.2 - (Wood - -1)]");
}

// The reading rules every payload gets from the engine's JSON utility.
namespace {

// Apart from note, each field starts at a value that differs from zero, false or empty. That lets
// the tests tell a field that kept its default from one that was cleared.
struct Sample {
    int32_t count = 7;
    float ratio = 0.5f;
    bool flag = true;
    std::string label = "start";
    std::vector<int32_t> steps{1};
    std::optional<std::string> note;

    // One list of fields serves both reading and writing, and its order is the order in which
    // ToJson writes the keys.
    void Fields(engine::FieldVisitor& v) {
        v.Field("count", count);
        v.Field("ratio", ratio);
        v.Field("flag", flag);
        v.Field("label", label);
        v.Field("steps", steps);
        v.Field("note", note);
    }
};

}  // namespace

TEST(PayloadReading, MissingKeysKeepTheModelValuesAndUnknownOrMiscasedKeysAreIgnored) {
    engine::LogCapture capture;
    // Keys match by exact case: "Count" is not "count", so the 3 is dropped, the 7 stays, and
    // nothing is logged.
    auto s = Utilities::DeserializeOrNew<Sample>(R"({"Count": 3, "other": 1, "label": "x"})", "KEY");
    EXPECT_EQ(s.count, 7);
    EXPECT_FLOAT_EQ(s.ratio, 0.5f);
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.label, "x");
    EXPECT_EQ(s.steps, std::vector<int32_t>{1});
    EXPECT_FALSE(s.note.has_value());
    EXPECT_TRUE(capture.Entries().empty());
}

// A warning marks one bad value and an error a bad payload. The value that does not fit costs only
// its own field, which keeps its default.
TEST(PayloadReading, ValuesOfAnUnusableTypeLeaveTheFieldWithAWarning) {
    // Holds the expected state of three fields after reading. A field that the text does not name
    // is listed at its default of 7, 0.5 or true.
    struct Case {
        const char* json;
        int32_t count;
        float ratio;
        bool flag;
        bool warned;
    };
    // 1e12 is a whole number but lies above 2147483647, the largest int32_t. 4294967296 is 2 to
    // the power of 32 and would wrap to 0 in 32 bits, so the kept 7 shows that it is refused and
    // not wrapped. Texts are not converted to numbers, and 0 does not stand for false.
    const Case cases[] = {
        {R"({"count": 2.0})", 2, 0.5f, true, false},  // a whole number written as a float
        {R"({"count": 2.7})", 7, 0.5f, true, true},   // not a whole number: kept, not truncated
        {R"({"count": -2.7})", 7, 0.5f, true, true},
        {R"({"count": 1e12})", 7, 0.5f, true, true},  // out of range
        {R"({"count": 4294967296})", 7, 0.5f, true, true},
        {R"({"count": "3"})", 7, 0.5f, true, true},
        {R"({"ratio": 3})", 7, 3.0f, true, false},  // an integer is a number for a float field
        {R"({"ratio": "1.5"})", 7, 0.5f, true, true},
        {R"({"flag": 0})", 7, 0.5f, true, true},
        {R"({"flag": false})", 7, 0.5f, false, false},
    };
    engine::LogCapture capture;
    for (const auto& c : cases) {
        capture.Clear();
        auto s = Utilities::DeserializeOrNew<Sample>(c.json, "KEY");
        EXPECT_EQ(s.count, c.count) << c.json;
        EXPECT_FLOAT_EQ(s.ratio, c.ratio) << c.json;
        EXPECT_EQ(s.flag, c.flag) << c.json;
        EXPECT_EQ(capture.Lines(engine::LogType::Warning).size(), c.warned ? 1u : 0u) << c.json;
        EXPECT_TRUE(capture.Lines(engine::LogType::Error).empty()) << c.json;  // the payload itself is fine
    }
}

// A null is not the same as a missing key. A missing key keeps the model's value, while null
// empties steps and label, although they start as {1} and "start".
TEST(PayloadReading, NullClearsListsTextsAndOptionalValues) {
    auto s = Utilities::DeserializeOrNew<Sample>(R"({"steps": null, "label": null, "note": "n"})");
    EXPECT_TRUE(s.steps.empty());
    EXPECT_EQ(s.label, "");
    EXPECT_EQ(s.note, "n");
    s = Utilities::DeserializeOrNew<Sample>(R"({"note": null})");
    EXPECT_FALSE(s.note.has_value());
}

// Mixes broken syntax with documents that parse but are no object, such as 5 or null. The last
// text holds a good count of 3 before the trailing word, yet the result is 7: a payload is used as
// a whole or not at all.
TEST(PayloadReading, MalformedTextAndNonObjectDocumentsFallBackToANewModel) {
    engine::LogCapture capture;
    for (const char* text : {"{", "{\"count\": }", "[1, 2]", "5", "\"text\"", "null", "{\"count\": 3} trailing"}) {
        capture.Clear();
        auto s = Utilities::DeserializeOrNew<Sample>(text, "SAMPLE_KEY");
        EXPECT_EQ(s.count, 7) << text;
        EXPECT_EQ(s.steps, std::vector<int32_t>{1}) << text;
        EXPECT_EQ(capture.Count(engine::LogType::Error, "[Utilities] Malformed JSON payload for SAMPLE_KEY, using the defaults: "),
                  1u)
            << text;
    }
}

TEST(PayloadReading, WritingKeepsFieldOrderAndFloatsAsTyped) {
    Sample s;
    s.ratio = 0.2f;
    s.steps = {3, 4};
    // Widened to double, 0.2f would print as 0.20000000298023224, so the writer has to format it
    // as a float. An optional without a value is written as null and not left out.
    EXPECT_EQ(engine::JsonUtility::ToJson(s),
              R"({"count":7,"ratio":0.2,"flag":true,"label":"start","steps":[3,4],"note":null})");
    // These 20 characters take in the brace, the line break, the first entry with its indent of
    // four spaces, and the start of the next indent.
    EXPECT_EQ(engine::JsonUtility::ToJson(s, true).substr(0, 20), "{\n    \"count\": 7,\n  ");
    // What is written reads back the same.
    auto back = Utilities::DeserializeOrNew<Sample>(engine::JsonUtility::ToJson(s));
    EXPECT_FLOAT_EQ(back.ratio, 0.2f);
    EXPECT_EQ(back.steps, s.steps);
    EXPECT_FALSE(back.note.has_value());
}
