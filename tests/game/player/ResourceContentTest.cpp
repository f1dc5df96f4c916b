/*
 * Checks the game's real content instead of objects made in code: the resources with their item
 * prefabs, the effect left by a collected item, and the upgrades with their prices and texts. Each
 * test loads assets through Resources from the content directory set at build time, then compares
 * fields and spawned objects with what the game expects. Adding, renaming or reordering a resource
 * or upgrade means updating the lists here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/LayerMask.h"
#include "engine/Resources.h"
#include "engine/TextAsset.h"
#include "framework/Localisation/LocaXml.h"
#include "engine/physics/Collider.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Currency_Diamond.h"
#include "gameplay/player/UpgradeData.h"
#include "support/game/FrameworkContent.h"
#include "support/game/GameTestFixture.h"

namespace {

class ResourceContentTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CreateSaveManager();
    }
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so the content
    // root is in place for the whole test.
    gametest::ContentRootScope m_Content{std::string(OUTPOST_CONTENT_DIR)};
};

}  // namespace

TEST_F(ResourceContentTest, EveryResourceLoadsWithItsOwnKeyAndAnItemOfItsType) {
    std::vector<CurrencyData*> resources = engine::Resources::LoadAll<CurrencyData>("Currencies");
    std::set<std::string> keys;
    for (CurrencyData* data : resources) keys.insert(data->m_SaveKey);
    EXPECT_EQ(keys, (std::set<std::string>{"Money", "RVTicket", "Wood", "Stone", "Food", "Metal", "Gold", "Diamond"}));
    // The set merges equal keys, so the comparison above would miss two resources sharing one.
    // Equal sizes rule that out.
    EXPECT_EQ(keys.size(), resources.size());

    for (CurrencyData* data : resources) {
        SCOPED_TRACE(data->m_SaveKey);
        EXPECT_EQ(data->Name(), data->m_SaveKey);
        EXPECT_EQ(data->m_IsSoftCurrency, data->m_SaveKey == "Money");
        EXPECT_EQ(data->m_IsHardCurrency, data->m_SaveKey == "RVTicket");
        EXPECT_EQ(data->m_IsInBag, data->IsPlanetResource());
        EXPECT_TRUE(data->m_Icon);
        // Fatal, unlike the checks before it, because the prefab is instantiated next.
        ASSERT_TRUE(data->m_Prefab);

        Currency* item = engine::Instantiate(data->m_Prefab, engine::Vector3{1.0f, 0.0f, 2.0f}, engine::Quaternion::Identity());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_CurrencyData.Get(), data);
        // Compares two truths, so it fails both when the diamond lacks its special type and when
        // another resource has it.
        EXPECT_EQ(dynamic_cast<Currency_Diamond*>(item) != nullptr, data->m_SaveKey == "Diamond");
        ASSERT_TRUE(item->m_Trigger);
        EXPECT_TRUE(item->m_Trigger->IsTrigger());
        EXPECT_EQ(item->m_Trigger->GetGameObject()->Layer(), engine::LayerMask::NameToLayer("Currency"));
        EXPECT_TRUE(item->m_ModelTr);
        EXPECT_TRUE(item->m_BaseModel);
        EXPECT_GT(item->m_MoveDuration, 0.0f);
        EXPECT_GT(item->m_RotationDuration, 0.0f);
    }
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(ResourceContentTest, ACollectedItemLeavesAnEffectThatGoesAwayOnceItHasPlayed) {
    auto* wood = engine::Resources::Load<CurrencyData>("Currencies/Wood");
    ASSERT_NE(wood, nullptr);
    Currency* item = engine::Instantiate(wood->m_Prefab, engine::Vector3{3.0f, 0.0f, 0.0f}, engine::Quaternion::Identity());
    Rt().Step(0.1);
    item->Collect();
    // The effect is looked up by the name of its template, so this relies on the spawned copy
    // keeping that name.
    engine::Ref<engine::GameObject> fx = engine::GameObject::Find(item->m_CollectFX.Name());
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->GetTransform()->Position(), (engine::Vector3{3.0f, 0.0f, 0.0f}));
    Rt().RunFor(3.0);
    // The Ref turns false once the effect object is destroyed, so nothing may be left of it after
    // 3 seconds.
    EXPECT_FALSE(fx);
}

TEST_F(ResourceContentTest, TheAstronautsUpgradesAreOrderedAndPaidInMoney) {
    std::vector<UpgradeData*> upgrades = engine::Resources::LoadAll<UpgradeData>("Upgrades");
    // Sorting by m_Order makes the final key list a check of the order stored in the content,
    // whatever order loading returns.
    std::sort(upgrades.begin(), upgrades.end(),
              [](const UpgradeData* _A, const UpgradeData* _B) { return _A->m_Order < _B->m_Order; });
    std::map<std::string, LocaXml::Table> localised;
    for (const char* language : {"English", "French"}) {
        auto* file = engine::Resources::Load<engine::TextAsset>(std::string("LocFiles/Texts/") + language);
        ASSERT_NE(file, nullptr) << language;
        // The index operator creates the language's empty table on the spot, and parsing fills it.
        ASSERT_TRUE(LocaXml::Parse(file->Text(), language, localised[language]));
    }
    std::vector<std::string> keys;
    for (UpgradeData* upgrade : upgrades) {
        SCOPED_TRACE(upgrade->m_SaveKey);
        keys.push_back(upgrade->m_SaveKey);
        ASSERT_TRUE(upgrade->m_CurrencyData);
        EXPECT_EQ(upgrade->m_CurrencyData->m_SaveKey, "Money");
        // At least two steps guarantee that the loop below compares something. With a single step
        // it would pass without checking anything.
        ASSERT_GE(upgrade->m_Steps.size(), 2u);
        for (size_t i = 1; i < upgrade->m_Steps.size(); ++i) {
            // Both rises are strict, so a step that repeats the amount or the value of the one
            // before fails.
            EXPECT_GT(upgrade->m_Steps[i].m_Amount, upgrade->m_Steps[i - 1].m_Amount);
            EXPECT_GT(upgrade->m_Steps[i].m_Value, upgrade->m_Steps[i - 1].m_Value);
        }
        for (const auto& [language, texts] : localised) {
            // The label key must exist in both languages, and the message names the key and the
            // language that lacks it.
            EXPECT_TRUE(texts.count(upgrade->m_LabelLocaKey)) << upgrade->m_LabelLocaKey << " in " << language;
        }
        EXPECT_EQ(upgrade->GetLevel(), 0);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Speed", "Life", "Stacking", "Grinding", "FireRate"}));
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}
