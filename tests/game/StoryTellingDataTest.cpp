#include <gtest/gtest.h>

#include "framework/Data/StoryTellingData.h"
#include "framework/Serialization/JsonFields.h"

TEST(StoryTellingData, DialogAssetReadsItsLinesUnderTheDesignerFieldNames) {
    auto data = Serialization::FromJson<StoryTellingData>(R"({
        "m_DialogInfos": [
            {"m_LocalKey": "STORY_1", "m_SpriteKey": "Narrative/Panel1", "unLocalizedText": "We crashed.",
             "m_StanceSprite": "Stances/Worried"},
            {"unLocalizedText": "Find oxygen."}
        ],
        "m_BagFullStoryTelling": true
    })");
    ASSERT_EQ(data.m_DialogInfos.size(), 2u);
    EXPECT_EQ(data.m_DialogInfos[0].m_SpriteKey, "Narrative/Panel1");
    EXPECT_EQ(data.m_DialogInfos[0].unLocalizedText, "We crashed.");
    EXPECT_EQ(data.m_DialogInfos[0].m_StanceSprite, "Stances/Worried");
    EXPECT_EQ(data.m_DialogInfos[1].unLocalizedText, "Find oxygen.");
    EXPECT_EQ(data.m_DialogInfos[1].m_SpriteKey, "");
    EXPECT_TRUE(data.m_BagFullStoryTelling);
    EXPECT_FALSE(StoryTellingData{}.m_BagFullStoryTelling);
}
