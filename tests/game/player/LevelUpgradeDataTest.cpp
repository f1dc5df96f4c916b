/*
 * Tests upgrade data that several machines share: levels and unlocks are saved per machine, while
 * prices and values come from one list of steps. A value is found by reading the machine's level
 * from the save and looking in the step with that index. Payment goes through the wallet, which
 * must exist before an upgrade can be paid for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "framework/Save/SaveManager.h"
#include "game/player/PlayerTestSupport.h"
#include "gameplay/player/LevelUpgradeData.h"
#include "support/game/GameTestFixture.h"

namespace {

class LevelUpgradeDataTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Save = CreateSaveManager();
        m_Gold = playertest::MakeCurrency("Gold");
        // The parent is here to show that its name stays out of the saved keys.
        m_Machine = engine::GameObject::Create("GoldExtractor", engine::GameObject::Create("Hub")->GetTransform());
        m_Data = std::make_unique<LevelUpgradeData>();
        m_Data->m_SaveKey = "Extractor";
        using V = LevelUpgradeData::Value;
        // A step's index is the level it belongs to, and its need is the price of reaching it: 40
        // gold for level 1, 90 for level 2, nothing for the start. The last step has no
        // MACHINE_SPOTS value, which the error test relies on.
        m_Data->m_Steps = {
            {{V{LevelUpgrade::MACHINE_FREQUENCY, 4.0f}, V{LevelUpgrade::MACHINE_SPOTS, 6.0f}}, {nullptr, 0}},
            {{V{LevelUpgrade::MACHINE_FREQUENCY, 3.0f}, V{LevelUpgrade::MACHINE_SPOTS, 8.0f}}, {m_Gold.get(), 40}},
            {{V{LevelUpgrade::MACHINE_FREQUENCY, 2.0f}}, {m_Gold.get(), 90}},
        };
    }
    SaveManager* m_Save = nullptr;
    // Declared before m_Data, whose steps point to it, so it is destroyed after m_Data.
    std::unique_ptr<CurrencyData> m_Gold;
    engine::GameObject* m_Machine = nullptr;
    std::unique_ptr<LevelUpgradeData> m_Data;
};

}  // namespace

TEST_F(LevelUpgradeDataTest, LevelsAreSavedPerMachineWithoutItsParentAndGiveTheirStepsValues) {
    EXPECT_EQ(m_Data->GetLevel(m_Machine), 0);
    EXPECT_EQ(m_Data->GetValue(LevelUpgrade::MACHINE_SPOTS, m_Machine), 6.0f);
    m_Data->Upgrade(m_Machine);
    EXPECT_EQ(m_Save->LoadFromCache<int32_t>("Extractor_GoldExtractor", -1, m_Save->LevelFileSettings()), 1);
    EXPECT_EQ(m_Data->GetValue(LevelUpgrade::MACHINE_FREQUENCY, m_Machine), 3.0f);
    EXPECT_EQ(m_Data->GetNextNeed(m_Machine).m_Amount, 90);
    EXPECT_FALSE(m_Data->IsMax(m_Machine));
    m_Data->Upgrade(m_Machine);
    EXPECT_TRUE(m_Data->IsMax(m_Machine));

    // Another machine keeps its own level.
    engine::GameObject* other = engine::GameObject::Create("WoodExtractor");
    EXPECT_EQ(m_Data->GetLevel(other), 0);
}

TEST_F(LevelUpgradeDataTest, AStepWithoutTheAskedKindAnswersZeroWithItsError) {
    m_Save->SetObjectState("Extractor", m_Machine, 2, false);
    // Cleared after the level is set, so the comparison below sees only what GetValue logs.
    m_Log.Clear();
    EXPECT_EQ(m_Data->GetValue(LevelUpgrade::MACHINE_SPOTS, m_Machine), 0.0f);
    EXPECT_EQ(m_Log.Lines(engine::LogType::Error),
              std::vector<std::string>{"Can't find any value for the upgrade of type MACHINE_SPOTS"});
}

TEST_F(LevelUpgradeDataTest, UnlockIsSavedPerMachineOrGivenAtStart) {
    EXPECT_FALSE(m_Data->IsUnlocked(m_Machine));
    m_Data->Unlock(m_Machine);
    EXPECT_TRUE(m_Data->IsUnlocked(m_Machine));
    EXPECT_EQ(m_Save->LoadFromCache<int32_t>("Extractor_Unlocked_GoldExtractor", 0, m_Save->LevelFileSettings()), 1);
    engine::GameObject* other = engine::GameObject::Create("WoodExtractor");
    EXPECT_FALSE(m_Data->IsUnlocked(other));
    // The flag is read when the question is asked: a machine with nothing saved counts as unlocked
    // as soon as it is set.
    m_Data->m_UnlockedAtStart = true;
    EXPECT_TRUE(m_Data->IsUnlocked(other));
}

TEST_F(LevelUpgradeDataTest, PayingTakesTheNextStepsNeedWhenCarried) {
    std::vector<std::string> events;
    engine::Subscription s = CurrencyWallet::onResourceSpent.Subscribe(
        [&events](const std::string& _Kind, int32_t _Amount, const std::string& _Type, const std::string& _Id) {
            events.push_back(_Kind + "," + std::to_string(_Amount) + "," + _Type + "," + _Id);
        });
    playertest::TestWallet* wallet = playertest::CreateWallet();
    // One gold short of the 40 asked: spending fails and raises no event, as the single entry at
    // the end shows. With 45 the price is taken and 5 remain.
    wallet->m_Amounts[m_Gold.get()] = 39;
    EXPECT_FALSE(m_Data->CanUpgrade(m_Machine));
    EXPECT_FALSE(m_Data->SpendCurrencyNeeds(m_Machine));
    wallet->m_Amounts[m_Gold.get()] = 45;
    EXPECT_TRUE(m_Data->CanUpgrade(m_Machine));
    EXPECT_TRUE(m_Data->SpendCurrencyNeeds(m_Machine));
    EXPECT_EQ(wallet->m_Amounts[m_Gold.get()], 5);
    EXPECT_EQ(events, std::vector<std::string>{"Soft,40,MachineUpgrade,Extractor"});
}
