#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "framework/Data/InterstitialCooldownPerDay.h"
#include "framework/Data/InterstitialsTriggersConfig.h"
#include "framework/Data/NarrativeMissions.h"
#include "framework/Data/SpaceCapsuleRemoteConfig.h"
#include "framework/RemotePayloads/BubblesRemoteConfig.h"
#include "framework/RemotePayloads/RepairableRemoteConfig.h"
#include "framework/Tunables/DVRTable.h"
#include "framework/Utils/Utilities.h"

using Utils::Utilities;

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
    ASSERT_TRUE(config.bubbles.has_value());
    ASSERT_EQ(config.bubbles->size(), 2u);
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
    EXPECT_EQ((*config.bubbles)[0].tiers.size(), 2u);
    EXPECT_EQ((*config.bubbles)[1].tiers.size(), 1u);
    for (const auto& row : rows) {
        const auto& bubble = (*config.bubbles)[row.bubble];
        EXPECT_EQ(bubble.name, row.name);
        const auto& tier = bubble.tiers.at(row.tier);
        EXPECT_EQ(tier.tierNumber, row.tierNumber);
        EXPECT_FLOAT_EQ(tier.timer, row.timer);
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
    EXPECT_EQ(config.bridges[0].ToString(), "[Bridge1 - 2 - (Wood - 10,Gold - 5)]");
    EXPECT_EQ(config.bridges[1].ToString(), "[Bridge2 - 0.5 - ()]");  // resources absent: empty
    ASSERT_EQ(config.barricades.size(), 1u);
    EXPECT_EQ(config.barricades[0].ToString(), "[Barricade1 - 1 - (Metal - 3)]");
    ASSERT_EQ(config.converters.size(), 1u);
    EXPECT_TRUE(config.converters[0].resources.empty());
    ASSERT_EQ(config.workerHouses.size(), 1u);
    EXPECT_FLOAT_EQ(config.workerHouses[0].timer, 6);
    ASSERT_TRUE(config.spaceship.has_value());
    EXPECT_EQ(config.spaceship->ToString(), "[Ship - 12 - (Diamond - 40)]");
}

TEST(RemotePayloads, CooldownsTriggersAndNarrativeStepsParseFromTheirCompiledDefaults) {
    auto first = Utilities::DeserializeOrNew<Data::InterstitialCooldownPerDay>(DVRDefaults::c_IsFirstCooldown);
    EXPECT_EQ(first.cooldownPerDay, (std::vector<float>{300, 120, 120, 120}));
    auto regular = Utilities::DeserializeOrNew<Data::InterstitialCooldownPerDay>(DVRDefaults::c_IsRegularCooldown);
    EXPECT_EQ(regular.cooldownPerDay, (std::vector<float>{120, 120, 120, 120}));
    auto afterRv = Utilities::DeserializeOrNew<Data::InterstitialCooldownPerDay>(DVRDefaults::c_IsAfterRvCooldown);
    EXPECT_EQ(afterRv.cooldownPerDay, (std::vector<float>{300, 300, 300, 300}));
    auto narrative = Utilities::DeserializeOrNew<NarrativeMissions>(DVRDefaults::c_NarrativePanelsMissions);
    EXPECT_EQ(narrative.missionSteps, (std::vector<int32_t>{6, 9, 12, 15, 19, 23}));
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
    for (const char* text : {R"({"bubbles": [{"name": "A",)", "not json", "[1, 2]", R"({"bubbles": })"}) {
        capture.Clear();
        auto config = Utilities::DeserializeOrNew<BubblesRemoteConfig>(text, "BUBBLE_SPOTS_CONFIG_WORLD2");
        EXPECT_FALSE(config.bubbles.has_value()) << text;
        auto errors = capture.Lines(engine::LogType::Error);
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find("BUBBLE_SPOTS_CONFIG_WORLD2"), std::string::npos) << errors[0];
    }
    // An empty text is no payload at all: a newly made model and nothing logged.
    capture.Clear();
    EXPECT_FALSE(Utilities::DeserializeOrNew<BubblesRemoteConfig>("", "BUBBLE_SPOTS_CONFIG_WORLD2").bubbles.has_value());
    EXPECT_TRUE(capture.Entries().empty());
}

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
