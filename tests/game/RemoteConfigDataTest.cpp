/*
 * Exercises RemoteConfigData in its two modes: with the editor flag set its members answer the
 * public designer fields, and without it they answer the values that come through
 * RemoteLayerDriver. The first fixture works on plain assets and on assets loaded from content;
 * the second builds on the SDK fixture so that a test can push updates. The instance and the
 * editor flag are static, so both fixtures put them into a known state before a test. The parsed
 * space capsule model is cached, and several tests follow what makes the asset parse its text
 * again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Content.h"
#include "engine/ContentLog.h"
#include "engine/DataAssetRegistry.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/RuntimeInitialize.h"
#include "framework/Data/RemoteConfigData.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/game/FrameworkContent.h"
#include "support/sdk/SdkTestFixture.h"

using Data::RemoteConfigData;
using RavuvEvora::Tarsk::RemoteLayerDriver;
using Json = nlohmann::json;

namespace {

// Each test starts with no instance, in device mode, over the build's content with an
// empty asset cache.
class RemoteConfigDataTest : public ::testing::Test {
protected:
    // The same reset runs on both sides of a test, so nothing is left over even when an ASSERT
    // ends the test body early.
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    static void Restore() {
        RemoteConfigData::ResetInstance();
        RemoteConfigData::SetInsideEditor(false);
        engine::Resources::UnloadAll();
        engine::Content::ResetRoot();
        // The count is shared between tests, and the checks below compare it with absolute values
        // such as 0 and 1.
        engine::ContentLog::ResetErrorCount();
    }
    // The flag is not tied to one asset: once set here it applies to every RemoteConfigData until
    // Restore clears it. The caller owns the asset, which is not the instance until Init is called
    // on it.
    static std::unique_ptr<RemoteConfigData> EditorAsset() {
        RemoteConfigData::SetInsideEditor(true);
        return std::make_unique<RemoteConfigData>();
    }
};

}  // namespace

// Reads the fields directly and not through the members, so device mode has no part in the result.
TEST_F(RemoteConfigDataTest, NewAssetHoldsItsConstructorValues) {
    RemoteConfigData asset;
    EXPECT_FLOAT_EQ(asset.rvBubbleTimerThreshold, 15);
    EXPECT_FLOAT_EQ(asset.rvBubbleTimerTimeChunk, 30);
    EXPECT_EQ(asset.interstitialSafeGuardCooldown, 0);
    EXPECT_FALSE(asset.narrativePanelsEnabled);
    EXPECT_EQ(asset.freeTrialHoverboard + asset.freeTrialBag + asset.freeTrialGoldSuit, 0);
    EXPECT_FALSE(RemoteConfigData::InsideEditor());  // device mode unless asked
}

// The numbers and texts all differ from one another, so a member that reads its neighbour's field
// is caught.
TEST_F(RemoteConfigDataTest, InsideTheEditorEveryMemberAnswersItsDesignerField) {
    auto asset = EditorAsset();
    asset->rvBubbleTimerThreshold = 7;
    asset->rvBubbleTimerTimeChunk = 11;
    asset->repairableConfigWorld1 = "repairables";
    asset->interstitialTriggersConfig = "triggers";
    asset->interstitialFirstCooldownConfig = "first";
    asset->interstitialRegularCooldownConfig = "regular";
    asset->interstitialAfterRvCooldownConfig = "afterRv";
    asset->interstitialSafeGuardCooldown = 42;
    asset->narrativePanelsEnabled = true;
    asset->narrativePanelMissions = "narrative";
    asset->freeTrialHoverboard = 1;
    asset->freeTrialBag = 2;
    asset->freeTrialGoldSuit = 3;
    EXPECT_FLOAT_EQ(asset->RVBubbleTimerThreshold(), 7);
    EXPECT_FLOAT_EQ(asset->RVBubbleTimerTimeChunk(), 11);
    // There is no field of this name: the answer follows from the chunk of 11 being above zero.
    EXPECT_TRUE(asset->UseRvBubbleTimerTimeChunk());
    EXPECT_EQ(asset->RepairableConfigWorld1(), "repairables");
    EXPECT_EQ(asset->InterstitialTriggersConfig(), "triggers");
    EXPECT_EQ(asset->InterstitialFirstCooldownConfig(), "first");
    EXPECT_EQ(asset->InterstitialRegularCooldownConfig(), "regular");
    EXPECT_EQ(asset->InterstitialAfterRvCooldownConfig(), "afterRv");
    EXPECT_EQ(asset->InterstitialSafeGuardCooldown(), 42);
    EXPECT_TRUE(asset->NarrativePanelsEnabled());
    EXPECT_EQ(asset->NarrativePanelMissions(), "narrative");
    EXPECT_EQ(asset->FreeTrialHoverboardUses(), 1);
    EXPECT_EQ(asset->FreeTrialBagUses(), 2);
    EXPECT_EQ(asset->FreeTrialGoldSuitUses(), 3);
}

// The result pairs a flag for removing the whole timer with the amount taken off. The whole timer
// goes when it is below twice the chunk: with a chunk of 30, a timer of 59.99 is removed entirely,
// while one of 60 only loses 30. With a chunk of 0 no timer is below twice the chunk, so even a
// timer of 0 gives false and 0.
TEST_F(RemoteConfigDataTest, RewardedVideoTimeReductionByChunk) {
    auto asset = EditorAsset();
    struct Case {
        float chunk, timer;
        bool removesAll;
        float value;
    };
    const Case cases[] = {
        {30, 59, true, 59}, {30, 60, false, 30}, {30, 0, true, 0},  {30, 59.99f, true, 59.99f},
        {30, 600, false, 30}, {0, 0, false, 0},  {0, 10, false, 0}, {0.5f, 0.9f, true, 0.9f},
    };
    // One asset serves all the cases, so each pass also shows that the chunk is read at the call
    // and not remembered from an earlier one.
    for (const auto& c : cases) {
        asset->rvBubbleTimerTimeChunk = c.chunk;
        auto [removesAll, value] = asset->GetBubbleRVTimeReduction(c.timer);
        EXPECT_EQ(removesAll, c.removesAll) << "chunk " << c.chunk << " timer " << c.timer;
        EXPECT_FLOAT_EQ(value, c.value) << "chunk " << c.chunk << " timer " << c.timer;
        EXPECT_EQ(asset->UseRvBubbleTimerTimeChunk(), c.chunk > 0);
    }
}

TEST_F(RemoteConfigDataTest, SpaceCapsuleIsParsedOnceUntilTheAssetIsEnabledAgain) {
    auto asset = EditorAsset();
    asset->spaceCapsuleRemoteConfig = R"({"enabled": true, "distance": 8})";
    const auto& first = asset->SpaceCapsuleRemoteConfig();
    EXPECT_TRUE(first.enabled);
    EXPECT_FLOAT_EQ(first.distance, 8);
    // The payload has no cooldown, so the model keeps its default of 5.
    EXPECT_FLOAT_EQ(first.cooldown, 5);

    asset->spaceCapsuleRemoteConfig = R"({"enabled": false, "distance": 2})";
    EXPECT_FLOAT_EQ(asset->SpaceCapsuleRemoteConfig().distance, 8);  // cached
    asset->OnEnable();
    EXPECT_FLOAT_EQ(asset->SpaceCapsuleRemoteConfig().distance, 2);

    // Init makes this asset the one the reset applies to. The member is not called between the
    // change to distance 3 and the reset, so the last check has to parse again to answer 3 and not
    // the cached 2.
    asset->Init();
    asset->spaceCapsuleRemoteConfig = R"({"distance": 3})";
    RemoteConfigData::ResetInstance();
    EXPECT_EQ(RemoteConfigData::Instance(), nullptr);
    EXPECT_FLOAT_EQ(asset->SpaceCapsuleRemoteConfig().distance, 3);  // the reset cleared its cache
}

TEST_F(RemoteConfigDataTest, EmptyOrMalformedSpaceCapsuleTextYieldsTheDefaultModel) {
    auto asset = EditorAsset();
    engine::LogCapture capture;
    // The text is still empty here, which counts as no payload and is therefore not logged.
    EXPECT_FLOAT_EQ(asset->SpaceCapsuleRemoteConfig().distance, 5);
    EXPECT_TRUE(capture.Entries().empty());

    asset->spaceCapsuleRemoteConfig = R"({"enabled": true, "distance": )";
    // The call above has already cached the default model. Without this the malformed text would
    // not be parsed and no error would appear.
    asset->OnEnable();
    EXPECT_FALSE(asset->SpaceCapsuleRemoteConfig().enabled);
    // Asked twice on purpose: the fallback model is cached as well, and parsing again would log a
    // second error and break the count of 1.
    EXPECT_FALSE(asset->SpaceCapsuleRemoteConfig().enabled);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "spaceCapsuleRemoteConfig"), 1u);  // reported once
}

TEST_F(RemoteConfigDataTest, InitMakesTheAssetTheInstance) {
    auto asset = std::make_unique<RemoteConfigData>();
    EXPECT_EQ(RemoteConfigData::Instance(), nullptr);
    asset->Init();
    EXPECT_EQ(RemoteConfigData::Instance(), asset.get());
    // A second Init takes over without a reset in between; the last caller wins.
    auto other = std::make_unique<RemoteConfigData>();
    other->Init();
    EXPECT_EQ(RemoteConfigData::Instance(), other.get());
    // An asset that is gone is no instance (never a dangling one).
    other.reset();
    // The first asset is still alive at this point, but the instance does not fall back to it.
    EXPECT_EQ(RemoteConfigData::Instance(), nullptr);
}

TEST_F(RemoteConfigDataTest, TheShippedAssetLoadsFromTheResources) {
    engine::LogCapture capture;
    auto* asset = RemoteConfigData::LoadFromResources();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(engine::Resources::Load<RemoteConfigData>("RemoteConfigData"), asset);  // one cached asset
    EXPECT_EQ(asset->Name(), "RemoteConfigData");
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    // Switched on only now, so that the members below answer the fields read from the file and not
    // the remote values.
    RemoteConfigData::SetInsideEditor(true);
    EXPECT_FLOAT_EQ(asset->RVBubbleTimerThreshold(), 15);
    EXPECT_FLOAT_EQ(asset->RVBubbleTimerTimeChunk(), 30);
    EXPECT_FLOAT_EQ(asset->SpaceCapsuleRemoteConfig().offeredResourcePercentage, 0.5f);
    EXPECT_EQ(asset->RepairableConfigWorld1(), "{}");
    EXPECT_EQ(asset->InterstitialFirstCooldownConfig(), R"({"cooldownPerDay":[300,120,120,120]})");

    // Unloading the resources takes the instance with them.
    asset->Init();
    // The loaded asset belongs to the resource cache, so the raw pointer must not be used after
    // this line.
    engine::Resources::UnloadAll();
    EXPECT_EQ(RemoteConfigData::Instance(), nullptr);
}

// Takes one path through three states of the file: absent, cut-off JSON, and valid JSON with a
// surplus field. The last load succeeds after two that gave null, so a failed load must not be
// remembered as the answer for that path.
TEST_F(RemoteConfigDataTest, MissingAssetIsSilentAndBrokenAssetIsAContentError) {
    const char* tmp = std::getenv("OUTPOST_TEST_TMP");
    auto root = std::filesystem::path(tmp ? tmp : std::filesystem::temp_directory_path().string()) / "remote_config_res";
    // Removes what an earlier run may have left when an ASSERT stopped it before the cleanup at
    // the end; the first check needs the file to be absent.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Resources");
    gametest::ContentRootScope content(root.string());
    const auto file = root / "Resources" / "RemoteConfigData.json";

    engine::LogCapture capture;
    EXPECT_EQ(RemoteConfigData::LoadFromResources(), nullptr);
    EXPECT_TRUE(capture.Entries().empty());

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load reads it. Opening the file again further down truncates it, which replaces the broken
    // text.
    std::ofstream(file) << R"({"type": "RemoteConfigData", "fields": {"rvBubbleTimerThreshold": )";
    EXPECT_EQ(RemoteConfigData::LoadFromResources(), nullptr);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "Content error in Resources/RemoteConfigData.json: malformed JSON"), 1u);

    // Fields the asset does not have are reported; the rest still load.
    capture.Clear();
    // Starts the count anew, so that the 1 expected below comes from the unknown field alone.
    engine::ContentLog::ResetErrorCount();
    std::ofstream(file) << R"({"type": "RemoteConfigData", "fields": {"rvBubbleTimerThreshold": 4, "unknown": 1}})";
    auto* asset = RemoteConfigData::LoadFromResources();
    ASSERT_NE(asset, nullptr);
    EXPECT_FLOAT_EQ(asset->rvBubbleTimerThreshold, 4);
    // The file does not name this field, so it keeps its constructor value.
    EXPECT_FLOAT_EQ(asset->rvBubbleTimerTimeChunk, 30);
    EXPECT_EQ(capture.Lines(engine::LogType::Error),
              std::vector<std::string>{
                  "Content error in Resources/RemoteConfigData.json: field \"unknown\": no such field"});
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 1);
    std::filesystem::remove_all(root);
}

TEST_F(RemoteConfigDataTest, LoadingEnablesTheAssetWhichClearsItsSpaceCapsuleCache) {
    auto* asset = RemoteConfigData::LoadFromResources();
    ASSERT_NE(asset, nullptr);
    RemoteConfigData::SetInsideEditor(true);
    EXPECT_FLOAT_EQ(asset->SpaceCapsuleRemoteConfig().distance, 5);
    asset->spaceCapsuleRemoteConfig = R"({"distance": 7})";
    EXPECT_FLOAT_EQ(asset->SpaceCapsuleRemoteConfig().distance, 5);  // cached
    // Editing the text does not touch the cached model. Unloading makes the next load build and
    // enable a new asset instead of returning the one already held.
    engine::Resources::UnloadAll();
    auto* again = RemoteConfigData::LoadFromResources();
    ASSERT_NE(again, nullptr);
    // The earlier edit was made on the unloaded asset and is not in the file, so it has to be made
    // again on the new one.
    again->spaceCapsuleRemoteConfig = R"({"distance": 7})";
    EXPECT_FLOAT_EQ(again->SpaceCapsuleRemoteConfig().distance, 7);
}

namespace {

class RemoteConfigDataOnDevice : public Nuvio::Sdk::Testing::SdkTestFixture {
protected:
    void SetUp() override {
        // The SDK fixture comes up first and goes down last, so the instance is reset while the
        // SDK state is still in place.
        SdkTestFixture::SetUp();
        RemoteConfigData::ResetInstance();
        // With the flag on, the members would answer the designer fields and the pushed values
        // would never show.
        RemoteConfigData::SetInsideEditor(false);
    }
    void TearDown() override {
        RemoteConfigData::ResetInstance();
        SdkTestFixture::TearDown();
    }
};

}  // namespace

TEST_F(RemoteConfigDataOnDevice, MembersAnswerTheTunablesNotTheDesignerFields) {
    // Completes the first update without any values, so the members must answer the compiled
    // defaults, such as 15 and 30, and not the 1 and 2 set on the fields below.
    RemoteLayerDriver::CompleteFirstUpdate();
    RemoteConfigData asset;
    asset.rvBubbleTimerThreshold = 1;
    asset.rvBubbleTimerTimeChunk = 2;
    asset.repairableConfigWorld1 = "designer";
    asset.interstitialSafeGuardCooldown = 9;
    asset.narrativePanelsEnabled = true;
    asset.freeTrialBag = 4;
    EXPECT_FLOAT_EQ(asset.RVBubbleTimerThreshold(), 15);
    EXPECT_FLOAT_EQ(asset.RVBubbleTimerTimeChunk(), 30);
    EXPECT_EQ(asset.RepairableConfigWorld1(), "{}");
    EXPECT_EQ(asset.InterstitialSafeGuardCooldown(), 0);
    EXPECT_FALSE(asset.NarrativePanelsEnabled());
    EXPECT_EQ(asset.FreeTrialBagUses(), 0);
    // Compared as parsed JSON, so that spacing in the text does not matter.
    EXPECT_EQ(Json::parse(asset.NarrativePanelMissions()), Json::parse(R"({"missionSteps":[6,9,12,15,19,23]})"));
    EXPECT_EQ(Json::parse(asset.InterstitialFirstCooldownConfig()), Json::parse(R"({"cooldownPerDay":[300,120,120,120]})"));
    EXPECT_EQ(asset.SpaceCapsuleRemoteConfig().distance, 5);

    // The types are mixed on purpose. The chunk of 0.0 is a float and takes effect, while the
    // integer 20 leaves the float threshold at 15. The regular cooldown is sent as an object, and
    // the member answers it as JSON text.
    RemoteLayerDriver::PushUpdate(Json{{"RV_BUBBLETIMER_TIMECHUNK", 0.0},
                                       {"RV_BUBBLETIMER_THRESHOLD", 20},  // an integer: not seen
                                       {"FREETRIAL_BAG", 3},
                                       {"IS_SAFEGUARD_COOLDOWN", 45},
                                       {"IS_REGULAR_COOLDOWN", {{"cooldownPerDay", {60}}}}});
    Pump();
    EXPECT_FALSE(asset.UseRvBubbleTimerTimeChunk());
    // With the chunk at 0, a timer of 12 is neither removed nor shortened.
    EXPECT_EQ(asset.GetBubbleRVTimeReduction(12), std::make_pair(false, 0.0f));
    EXPECT_FLOAT_EQ(asset.RVBubbleTimerThreshold(), 15);
    EXPECT_EQ(asset.FreeTrialBagUses(), 3);
    EXPECT_EQ(asset.InterstitialSafeGuardCooldown(), 45);
    EXPECT_EQ(Json::parse(asset.InterstitialRegularCooldownConfig()), (Json{{"cooldownPerDay", {60}}}));
}

TEST_F(RemoteConfigDataOnDevice, SpaceCapsulePayloadWithEscapedQuotesParses) {
    // In the raw literal the backslashes are real characters, so this value only parses as JSON
    // once each escaped quote has been turned back into a plain one.
    RemoteLayerDriver::CompleteFirstUpdate(
        Json{{"RV_SPACECAPSULE_CONFIG", R"({\"enabled\":true,\"minimumPlayTime\":120,\"distance\":9})"}});
    RemoteConfigData asset;
    const auto& capsule = asset.SpaceCapsuleRemoteConfig();
    EXPECT_TRUE(capsule.enabled);
    EXPECT_FLOAT_EQ(capsule.minimumPlayTime, 120);
    EXPECT_FLOAT_EQ(capsule.distance, 9);
    // Not in the payload, so it stays at the default of the model.
    EXPECT_FLOAT_EQ(capsule.offeredResourcePercentage, 0.5f);

    // Cached for the rest of the run: a later update is not seen.
    RemoteLayerDriver::PushUpdate(Json{{"RV_SPACECAPSULE_CONFIG", {{"distance", 1}}}});
    Pump();
    EXPECT_FLOAT_EQ(asset.SpaceCapsuleRemoteConfig().distance, 9);
}

// The two payloads fail at different steps. The first is cut off and fails as JSON; the second
// holds \q, an escape that RegexUnescape refuses with an exception. Both have to end in the
// default model and one error that names the key.
TEST_F(RemoteConfigDataOnDevice, MalformedSpaceCapsulePayloadFallsBackAndNamesTheKey) {
    for (const char* payload : {R"({"enabled":true,"distance":)", R"({"enabled":\q})"}) {
        // Each pass completes a first update of its own, so the configuration is put back before
        // it.
        RavuvEvora::Tarsk::Config::Reset();
        RemoteLayerDriver::CompleteFirstUpdate(Json{{"RV_SPACECAPSULE_CONFIG", payload}});
        // Cleared so that the count of 1 covers only what this payload logs.
        m_Log.Clear();
        // A new asset for each payload: the first one has cached its fallback model and would not
        // read the second text.
        RemoteConfigData asset;
        const auto& capsule = asset.SpaceCapsuleRemoteConfig();
        EXPECT_FALSE(capsule.enabled) << payload;
        EXPECT_FLOAT_EQ(capsule.distance, 5) << payload;
        EXPECT_EQ(m_Log.Count(engine::LogType::Error, "RV_SPACECAPSULE_CONFIG"), 1u) << payload;
    }
}

TEST_F(RemoteConfigDataTest, BootStepClearsTheInstanceBeforeTheFirstScene) {
    // The boot sequence runs the BeforeSceneLoad start-up steps before it loads a scene.
    auto asset = std::make_unique<RemoteConfigData>();
    asset->Init();
    // The reset is not called by name but reached through the registered steps, so a missing
    // registration fails here. The asset is still alive at the check, so the null comes from the
    // step and not from an asset that is gone.
    engine::RuntimeInitialize::Run(engine::RuntimeInitializeLoadType::BeforeSceneLoad);
    EXPECT_EQ(RemoteConfigData::Instance(), nullptr);
}

// Content files name their type in text, like the "type" entry written in the broken-asset test
// above, so a class has to be known under exactly this name to be made from a file.
TEST(FrameworkTypes, ComponentsAndDataAssetsAreKnownToContentByClassName) {
    for (const char* name : {"ABTest_BubbleVariant", "ABTest_NoMetalNoEnemy", "FPSDisplayer", "SidePointPath",
                             "SidePathPopulate", "Cheats"})
        EXPECT_TRUE(engine::ComponentRegistry::IsRegistered(name)) << name;
    EXPECT_FALSE(engine::ComponentRegistry::IsRegistered("ABTest"));  // abstract
    for (const char* name : {"RemoteConfigData", "StoryTellingData", "CorlenStoreData"})
        EXPECT_TRUE(engine::DataAssetRegistry::IsRegistered(name)) << name;
}
