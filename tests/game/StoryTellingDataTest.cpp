/*
 * Loads a story dialog through the resource system and checks the fields it reads, then feeds
 * three resource paths as JSON into a Cheats component to see which of them resolve. Both tests
 * open a ContentRootScope before loading and use a LogCapture to tell a silent load from one that
 * warns.
 */
#include <gtest/gtest.h>

#include "engine/ContentLog.h"
#include "engine/Debug.h"
#include "engine/JsonUtility.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "framework/Data/Cheats.h"
#include "framework/Data/StoryTellingData.h"
#include "support/engine/EngineFixture.h"
#include "support/game/FrameworkContent.h"

TEST(StoryTellingData, DialogAssetReadsItsLinesUnderTheDesignerFieldNames) {
    gametest::ContentRootScope content;
    engine::LogCapture capture;
    // The capture is already running, so the check for empty entries below covers this load and
    // the sprite reference it resolves.
    auto* data = engine::Resources::Load<StoryTellingData>("Story/Intro");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Name(), "Intro");  // the dialog's save identity
    ASSERT_EQ(data->m_DialogInfos.size(), 2u);
    EXPECT_EQ(data->m_DialogInfos[0].m_LocalKey, "STORY_1");
    EXPECT_EQ(data->m_DialogInfos[0].m_SpriteKey, "Narrative/Panel1");
    EXPECT_EQ(data->m_DialogInfos[0].unLocalizedText, "We crashed.");
    ASSERT_TRUE(data->m_DialogInfos[0].m_StanceSprite);
    EXPECT_EQ(data->m_DialogInfos[0].m_StanceSprite->Path(), "Stances/Worried");
    // Loading the same path again gives the same pointer, so the dialog shares the sprite object.
    EXPECT_EQ(data->m_DialogInfos[0].m_StanceSprite.Get(), engine::Resources::Load<engine::Sprite>("Stances/Worried"));
    EXPECT_EQ(data->m_DialogInfos[1].unLocalizedText, "Find oxygen.");
    EXPECT_EQ(data->m_DialogInfos[1].m_SpriteKey, "");
    EXPECT_FALSE(data->m_DialogInfos[1].m_StanceSprite);
    EXPECT_TRUE(data->m_BagFullStoryTelling);
    // The flag is off by default, so the true value above must come from the asset.
    EXPECT_FALSE(StoryTellingData{}.m_BagFullStoryTelling);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

namespace {
class CheatsTest : public enginetest::EngineTest {};
}  // namespace

TEST_F(CheatsTest, CurrenciesAreDataAssetsByResourcePath) {
    gametest::ContentRootScope content;
    auto* cheats = engine::GameObject::Create("Cheats")->AddComponent<Cheats>();
    engine::LogCapture capture;
    engine::JsonUtility::FromJsonOverwrite(R"({"currencies": ["Story/Intro", "Props/Rock", "Nowhere/Gold"]})", *cheats);
    // Rejected paths keep their slots, so the index in a warning matches the position in the list.
    ASSERT_EQ(cheats->currencies.size(), 3u);
    EXPECT_EQ(cheats->currencies[0].Get(), engine::Resources::Load<StoryTellingData>("Story/Intro"));
    // A template is no data asset, and a missing asset is reported; both stay empty.
    EXPECT_FALSE(cheats->currencies[1]);
    EXPECT_FALSE(cheats->currencies[2]);
    EXPECT_EQ(capture.Lines(engine::LogType::Warning),
              (std::vector<std::string>{
                  "JsonUtility: field \"currencies[1]\": asset \"Props/Rock\" is not of the field's type",
                  "JsonUtility: field \"currencies[2]\": asset \"Nowhere/Gold\" not found"}));
}
