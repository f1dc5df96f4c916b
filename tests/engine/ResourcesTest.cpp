/*
 * Checks loading by path through Resources: which asset comes back, when null is the answer, what
 * gets logged and how long a loaded asset lives. The tests load through the content fixture, then
 * compare the returned pointers, their fields and the lines gathered by Errors(). Loaded assets
 * are cached, so a second load of the same path and type gives the same pointer, until UnloadAll
 * empties the cache. Asynchronous loads need a step of the runtime before their request is done.
 */
#include <gtest/gtest.h>

#include "engine/AudioClip.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/TextAsset.h"
#include "support/engine/ContentFixture.h"
#include "support/engine/ContentTypes.h"

using contenttest::TestLevelData;
using engine::Resources;

namespace {

class ResourceLoading : public enginetest::ContentTest {};

TEST_F(ResourceLoading, DataAssetsLoadOnceWithFieldsAndReferencesToEachOther) {
    auto* level1 = Resources::Load<TestLevelData>("Data/Level1");
    ASSERT_NE(level1, nullptr);
    EXPECT_EQ(level1->Name(), "Level1");
    EXPECT_EQ(level1->Path(), "Data/Level1");
    EXPECT_EQ(level1->m_Goals, 12);
    EXPECT_EQ(level1->m_Path, "Templates/Ship");
    ASSERT_EQ(level1->m_Rows.size(), 1u);
    EXPECT_EQ(level1->m_Rows[0].amount, 3);
    EXPECT_EQ(level1->m_Enabled, 1);  // OnEnable once its fields were filled
    // A cycle of references: Level1 -> Level2 -> Level1.
    ASSERT_TRUE(level1->m_Next);
    EXPECT_EQ(level1->m_Next->m_Goals, 4);
    // Comparing pointers shows that the cycle closes on the one loaded asset. A loader that made a
    // new Level1 for each reference would never come to an end.
    EXPECT_EQ(level1->m_Next->m_Next.Get(), level1);
    EXPECT_EQ(Resources::Load<TestLevelData>("Data/Level1"), level1);
    EXPECT_EQ(level1->m_Icon->Name(), "L1");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ResourceLoading, WrongTypeOrMissingPathGivesNullWithoutError) {
    EXPECT_EQ(Resources::Load<TestLevelData>("Data/Nope"), nullptr);
    EXPECT_EQ(Resources::Load<TestLevelData>("Data/Other"), nullptr);
    // Level1 loads as TestLevelData in the test above, but asking for it as a Template counts as
    // not found: null, with nothing logged.
    EXPECT_EQ(Resources::Load<engine::Template>("Data/Level1"), nullptr);
    EXPECT_NE(Resources::Load<engine::Template>("Templates/Ship"), nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ResourceLoading, LoadAllIsOrderedByPathAndKeepsTheType) {
    auto levels = Resources::LoadAll<TestLevelData>("Data");
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0]->Path(), "Data/Level1");
    EXPECT_EQ(levels[1]->Path(), "Data/Level2");
    EXPECT_EQ(levels[2]->Path(), "Data/Sub/Level3");
    // A trailing slash is accepted. The wider type matches 4 assets: the three levels and one data
    // asset of another type.
    EXPECT_EQ(Resources::LoadAll<engine::DataAsset>("Data/").size(), 4u);
    EXPECT_TRUE(Resources::LoadAll<TestLevelData>("NoFolder").empty());
}

TEST_F(ResourceLoading, TextFilesAndNamedRecords) {
    auto* text = Resources::Load<engine::TextAsset>("Text/Hello");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "<resources><string name=\"greeting\">Hello</string></resources>\n");
    auto* sprite = Resources::Load<engine::Sprite>("Sprites/Anything");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Name(), "Anything");
    EXPECT_EQ(Resources::Load<engine::Sprite>("Sprites/Anything"), sprite);
    // The same name as another kind of record is another record.
    auto* clip = Resources::Load<engine::AudioClip>("Sprites/Anything");
    ASSERT_NE(clip, nullptr);
    // The casts bring both pointers to their common base, since pointers to unrelated classes
    // can't be compared directly.
    EXPECT_NE(static_cast<engine::Asset*>(clip), static_cast<engine::Asset*>(sprite));
}

TEST_F(ResourceLoading, BrokenAssetFilesAreReportedAndUnsafePathsRefused) {
    EXPECT_EQ(Resources::Load<TestLevelData>("Broken/UnknownType"), nullptr);
    EXPECT_EQ(Resources::Load<TestLevelData>("Broken/Malformed"), nullptr);
    // This file has two bad fields and so logs two errors, which is why five loads give six lines.
    // The result is kept and checked at the end.
    auto* partial = Resources::Load<TestLevelData>("Broken/SceneRef");
    EXPECT_EQ(Resources::Load<TestLevelData>("../Scenes/Nested"), nullptr);
    EXPECT_EQ(Resources::Load<TestLevelData>("/etc/passwd"), nullptr);
    // Errors come in the order of the loads above, so moving a Load call also moves the indexes
    // below.
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0], "Content error in Resources/Broken/UnknownType.json: unknown data asset type \"NoSuchData\"");
    // rfind with position 0 tests for a prefix: it gives 0 only if the text starts with the
    // pattern. The parser's own wording after it stays free to change.
    EXPECT_EQ(errors[1].rfind("Content error in Resources/Broken/Malformed.json: malformed JSON:", 0), 0u);
    EXPECT_EQ(errors[2], "Content error in Resources/Broken/SceneRef.json: field \"m_Path\": expected a text, got a number (5)");
    EXPECT_EQ(errors[3], "Content error in Resources/Broken/SceneRef.json: field \"m_Next\": asset \"Data/Nope\" not found");
    EXPECT_EQ(errors[4].rfind("Resource path \"../Scenes/Nested\" is not allowed", 0), 0u);
    EXPECT_EQ(errors[5].rfind("Resource path \"/etc/passwd\" is not allowed", 0), 0u);
    // The rest of a partly broken asset loaded.
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->m_Goals, 2);
}

TEST_F(ResourceLoading, AsyncLoadsCompleteAtTheEndOfTheFrameAndUnloadOnlyCounts) {
    auto request = Resources::LoadAsync<TestLevelData>("Data/Level2");
    // Even a request for an existing asset is not done before the frame has been stepped, so a
    // subscriber added right after the call still gets its event.
    EXPECT_FALSE(request->IsDone());
    int completed = 0;
    auto sub = request->onCompleted().Subscribe([&] { ++completed; });
    Rt().Step(0.016);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
    ASSERT_NE(request->Get<TestLevelData>(), nullptr);
    EXPECT_EQ(request->Get<TestLevelData>()->m_Goals, 4);

    // A missing path also completes the request. Callers must test the asset for null, as IsDone
    // alone does not mean success.
    auto missing = Resources::LoadAsync<TestLevelData>("Data/Nope");
    Rt().Step(0.016);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->GetAsset(), nullptr);

    size_t cached = Resources::CachedCount();
    // The returned operation is done at once and the call is counted, but the cache keeps its
    // size.
    EXPECT_TRUE(Resources::UnloadUnusedAssets()->IsDone());
    EXPECT_EQ(Resources::UnloadUnusedAssetsCalls(), 1);
    EXPECT_EQ(Resources::CachedCount(), cached);
}

TEST_F(ResourceLoading, UnloadingAllLeavesReferencesNull) {
    // A Ref notices that its asset has gone and turns false. A raw pointer to the same asset could
    // not tell.
    engine::Ref<TestLevelData> held = Resources::Load<TestLevelData>("Data/Level2");
    ASSERT_TRUE(held);
    Resources::UnloadAll();
    EXPECT_FALSE(held);
    EXPECT_EQ(Resources::CachedCount(), 0u);
}

}  // namespace
