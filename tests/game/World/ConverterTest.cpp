/*
 * Tests a converter that turns wood and stone into gold over timed cycles, built in code with
 * known numbers. MakeConverter wires the parts, Begin initialises the converter and runs the first
 * step, Pour fills an input, and Frames lets time pass. The tests then read the piles, the cycle
 * time and the wallet. Save values and the locked or unlocked progression are set before Begin,
 * because capacities and times are checked right after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "game/World/ProductionFixture.h"
#include "gameplay/player/HoldCurrencies_Dropable.h"
#include "gameplay/player/HoldCurrencies_Pickable.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/Converter.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/PermaBonusData.h"

using F = LevelUpgrade;

namespace {

// Plain pointers into the scene, with no ownership. They must not be used once the converter's
// game object is destroyed.
struct Machine {
    Converter* converter = nullptr;
    HoldCurrencies_Dropable* wood = nullptr;   // 2 per product
    HoldCurrencies_Dropable* stone = nullptr;  // 1 per product
    HoldCurrencies_Pickable* gold = nullptr;   // the product
    NeedCurrency* need = nullptr;
};

// A converter turning 2 wood and 1 stone into 1 gold. Its progression: 10 s per product and
// 5.9 places at level 0, then 5 s and 8 places for 10 gold.
class ConverterTest : public production::ProductionTest {
protected:
    // The capacity of 5.9 tells cutting from rounding: it has to come out as 5, not 6.
    LevelUpgradeData* Progression(bool _Unlocked) {
        return MakeProgression("Converter_Gold",
                               {{{{F::MACHINE_FREQUENCY, 10.0f}, {F::MACHINE_SPOTS, 5.9f}}, 0},
                                {{{F::MACHINE_FREQUENCY, 5.0f}, {F::MACHINE_SPOTS, 8.0f}}, 10}},
                               _Unlocked);
    }

    template <class Pile>
    Pile* MakePile(engine::GameObject* _Parent, const std::string& _Name, CurrencyData* _Data) {
        auto* pile = engine::GameObject::Create(_Name, _Parent->GetTransform())->AddComponent<Pile>();
        pile->m_CurrencyHolded = _Data;
        pile->m_MaxCapacity = 3;  // until the progression sets it
        // Set for input piles alone. With if constexpr the line is dropped for another pile type,
        // which then does not need this field.
        if constexpr (std::is_same_v<Pile, HoldCurrencies_Dropable>) pile->m_AddDuration = 0.1f;
        return pile;
    }

    Machine MakeConverter(LevelUpgradeData* _Data, bool _RepairedAtStart) {
        Machine m;
        // The batch stays open until the function returns, so the components are fully wired by
        // the time it closes.
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("GoldConverter");
        go->GetTransform()->SetPosition({0.0f, 0.0f, 8.0f});
        m.wood = MakePile<HoldCurrencies_Dropable>(go, "WoodInput", m_Wood);
        m.stone = MakePile<HoldCurrencies_Dropable>(go, "StoneInput", m_Stone);
        m.gold = MakePile<HoldCurrencies_Pickable>(go, "GoldOutput", m_Gold);
        m.need = engine::GameObject::Create("GoldConverterNeed", go->GetTransform())->AddComponent<NeedCurrency>();
        m.need->m_Needs = {NeedCurrency::Need(m_Wood, 5)};
        m.converter = go->AddComponent<Converter>();
        m.converter->m_NeedCurrency = m.need;
        m.converter->m_RepairedAtStart = _RepairedAtStart;
        m.converter->m_Needs = {{m.wood, 2}, {m.stone, 1}};
        m.converter->m_TargetZone = m.gold;
        m.converter->m_UpgradeData = _Data;
        // This 6 s holds while the progression is locked. Once unlocked, the level's time replaces
        // it, 10 s at level 0.
        m.converter->m_GenDuration = 6.0f;
        m.converter->m_SpeedBonusDuration = 9.0f;
        m.converter->m_SpeedBonusFactor = 2.0f;
        return m;
    }

    // Revived and started.
    void Begin(Machine& _M) {
        _M.converter->Init(true);
        Rt().Step(0.02);
    }

    void Pour(HoldCurrencies_Dropable* _Pile, int32_t _Amount) {
        // The pile has to take the whole amount. A failed ASSERT leaves this helper alone, so the
        // calling test is marked as failed but goes on.
        ASSERT_EQ(_Pile->GiveCurrency(MakeItem(_Pile->m_CurrencyHolded.Get()), _Amount), _Amount);
    }
};

TEST_F(ConverterTest, ACycleConsumesItsInputsAtItsEndAndTheConverterStopsWhenTheyRunOut) {
    Machine m = MakeConverter(Progression(true), true);
    Begin(m);
    ASSERT_TRUE(m.converter->IsUnlocked());
    EXPECT_EQ(m.wood->GetMaxCapacity(), 5);  // 5.9 places
    EXPECT_EQ(m.gold->GetMaxCapacity(), 5);
    EXPECT_FLOAT_EQ(m.converter->m_RGenDuration, 10.0f);

    Pour(m.wood, 4);
    Pour(m.stone, 1);
    // A short run lets the converter notice its inputs and start the cycle, so about 0.1 s of the
    // 10 s has passed.
    Frames(0.1);
    ASSERT_TRUE(m.converter->IsGenerating());
    // Inputs are taken at the end of the cycle, not at its start; what is poured meanwhile stays.
    Pour(m.stone, 1);
    Frames(9.0);
    EXPECT_EQ(m.wood->GetQuantity(), 4);
    EXPECT_EQ(m.stone->GetQuantity(), 2);
    EXPECT_EQ(m.gold->GetQuantity(), 0);
    // At about 10.1 s the cycle ends: 4 - 2 wood, 2 - 1 stone, and one gold.
    Frames(1.0);
    EXPECT_EQ(m.wood->GetQuantity(), 2);
    EXPECT_EQ(m.stone->GetQuantity(), 1);
    EXPECT_EQ(m.gold->GetQuantity(), 1);

    // Exactly enough for one more.
    Frames(10.1);
    // The second cycle takes the last 2 wood and 1 stone, which brings both inputs to exactly 0.
    EXPECT_EQ(m.wood->GetQuantity(), 0);
    EXPECT_EQ(m.stone->GetQuantity(), 0);
    EXPECT_EQ(m.gold->GetQuantity(), 2);
    Frames(1.0);
    EXPECT_FALSE(m.converter->IsGenerating());
    // One unit short keeps it idle.
    Pour(m.wood, 1);
    Pour(m.stone, 1);
    // Longer than a full cycle, so the unchanged gold means that no cycle began, not that one is
    // still running.
    Frames(11.0);
    EXPECT_FALSE(m.converter->IsGenerating());
    EXPECT_EQ(m.gold->GetQuantity(), 2);
}

TEST_F(ConverterTest, AFullOutputStartsNoCycleButARunningCycleStillAddsItsUnit) {
    Machine m = MakeConverter(Progression(true), true);
    Begin(m);
    // With 4 of 5 places taken there is still room, so a cycle may start.
    m.gold->AddCurrency(4, true);
    Pour(m.wood, 4);
    Pour(m.stone, 2);
    Frames(0.1);
    ASSERT_TRUE(m.converter->IsGenerating());
    m.gold->AddCurrency(1, true);  // full while the cycle runs
    Frames(10.0);
    // Room is checked when a cycle starts, not when it ends, so the pile goes one over its
    // capacity of 5.
    EXPECT_EQ(m.gold->GetQuantity(), 6);
    Frames(12.0);
    EXPECT_FALSE(m.converter->IsGenerating());
    EXPECT_EQ(m.wood->GetQuantity(), 2);
}

TEST_F(ConverterTest, ASpeedBonusFillsTheInputsAndShortensTheCycleUntilItEnds) {
    // The multiplier scales the level's time, 10 * 0.8 = 8 s, and the speed bonus divides that by
    // 2, giving 4 s.
    m_Save->SetConverterSpeedMultiplier(0.8f);
    Machine m = MakeConverter(Progression(true), true);
    Begin(m);
    EXPECT_FLOAT_EQ(m.converter->m_RGenDuration, 8.0f);

    m.converter->OnActivateSpeedBonus();
    // Activating the bonus tops both inputs up to their capacity of 5 without any pouring.
    EXPECT_EQ(m.wood->GetQuantity(), 5);
    EXPECT_EQ(m.stone->GetQuantity(), 5);
    EXPECT_FLOAT_EQ(m.converter->m_RGenDuration, 4.0f);
    EXPECT_TRUE(m.gold->IsProductionBoosted());
    Frames(4.1);
    EXPECT_EQ(m.gold->GetQuantity(), 1);
    EXPECT_EQ(m.wood->GetQuantity(), 3);

    Frames(5.0);  // the 9 s bonus is over
    EXPECT_FALSE(m.converter->m_IsSpeedBonusActivated);
    // The time returns to 8 s, not 10 s, because the saved multiplier outlasts the bonus.
    EXPECT_FLOAT_EQ(m.converter->m_RGenDuration, 8.0f);
    EXPECT_FALSE(m.gold->IsProductionBoosted());
}

TEST_F(ConverterTest, OnlyTheTwoConverterPermanentBonusesChangeIt) {
    Machine m = MakeConverter(Progression(true), true);
    Begin(m);
    PermaBonusData_ChestValue other;
    other.m_BonusKey = "PermaBonus_ExtractorFrequency";
    m_Save->SetConverterSpeedMultiplier(0.5f);
    // The saved multiplier is already 0.5 here, yet a bonus with another key must not make the
    // converter read it. The matching key below does, and 10 * 0.5 = 5 s.
    m.converter->OnPermaBonusActivated(&other);
    EXPECT_FLOAT_EQ(m.converter->m_RGenDuration, 10.0f);
    PermaBonusData_ChestValue speed;
    speed.m_BonusKey = "PermaBonus_ConverterSpeedMultiplier";
    m.converter->OnPermaBonusActivated(&speed);
    EXPECT_FLOAT_EQ(m.converter->m_RGenDuration, 5.0f);
}

TEST_F(ConverterTest, ALockedConverterHidesItsUpgradeAndNeverCharges) {
    // Far more than the upgrade's price of 10, so nothing being spent is due to the lock and not
    // to a lack of gold.
    m_Wallet->m_Amounts[m_Gold] = 100;
    Machine m = MakeConverter(Progression(false), true);
    Begin(m);
    ASSERT_FALSE(m.converter->IsUnlocked());
    m.converter->OnEnter(0);
    EXPECT_FALSE(m.converter->m_UpgradeUI.m_Visible);
    EXPECT_TRUE(m.converter->m_SpeedBonusUI.m_Visible);
    // Both ways in are tried, the button and the direct call, and neither may charge or raise the
    // level.
    m.converter->OnUpgradeButton();
    m.converter->Upgrade();
    EXPECT_TRUE(m_Wallet->m_Spent.empty());
    EXPECT_EQ(m.converter->m_UpgradeData->GetLevel(m.converter->GetGameObject()), 0);
    // Its stockpiles keep their own capacity and the time stays the designer's.
    EXPECT_EQ(m.wood->GetMaxCapacity(), 3);
    EXPECT_FLOAT_EQ(m.converter->m_RGenDuration, 6.0f);
}

TEST_F(ConverterTest, PayingTheRepairUnlocksTheProgressionAndTheUpgradeCharges) {
    m_Wallet->m_Amounts[m_Gold] = 100;
    Machine m = MakeConverter(Progression(false), false);
    Begin(m);
    EXPECT_FALSE(m.wood->CanGiveCurrency(m_Wood));  // disabled until repaired
    // Entering before the repair matters later: the upgrade button appears on payment without a
    // second OnEnter.
    m.converter->OnEnter(0);
    EXPECT_FALSE(m.converter->m_SpeedBonusUI.m_Visible);

    auto* item = MakeItem(m_Wood);
    EXPECT_EQ(m.need->GiveCurrency(item, 5), 5);
    // No frame runs between the payment and these checks, so repair, unlocking and the new
    // capacity have to take effect within GiveCurrency.
    ASSERT_TRUE(m.converter->IsRepaired());
    EXPECT_TRUE(m.converter->IsUnlocked());
    EXPECT_TRUE(m.wood->CanGiveCurrency(m_Wood));
    EXPECT_TRUE(m.converter->m_UpgradeUI.m_Visible);
    EXPECT_EQ(m.wood->GetMaxCapacity(), 5);

    m.converter->OnUpgradeButton();
    EXPECT_EQ(m_Wallet->m_Amounts[m_Gold], 90);
    EXPECT_EQ(m.converter->m_UpgradeData->GetLevel(m.converter->GetGameObject()), 1);
    EXPECT_EQ(m.wood->GetMaxCapacity(), 8);
    EXPECT_FLOAT_EQ(m.converter->m_RGenDuration, 5.0f);
    EXPECT_FALSE(m.converter->m_UpgradeUI.m_Visible);  // last level
}

TEST_F(ConverterTest, LeavingMidCycleLosesItsProgressButNoInput) {
    Machine m = MakeConverter(Progression(true), true);
    Begin(m);
    Pour(m.wood, 2);
    Pour(m.stone, 1);
    Frames(6.0);
    ASSERT_TRUE(m.converter->IsGenerating());
    engine::Object::Destroy(m.converter->GetGameObject());
    // Gives the destroyed converter a frame to go before another is built in its place.
    Rt().Step(0.02);

    // Uses the same progression again instead of making a second one, as the same machine would
    // when the level is loaded again.
    Machine again = MakeConverter(m_Progressions.back().get(), true);
    Begin(again);
    EXPECT_EQ(again.wood->GetQuantity(), 2);
    EXPECT_EQ(again.stone->GetQuantity(), 1);
    // Had the earlier 6 s been kept, the product would have come after 4 s. Nothing after 9 s
    // shows that the cycle began anew.
    Frames(9.0);
    EXPECT_EQ(again.gold->GetQuantity(), 0);
    Frames(1.2);
    EXPECT_EQ(again.gold->GetQuantity(), 1);
}

TEST_F(ConverterTest, AZeroProductionTimeProducesNothing) {
    // The progression is locked so that the zero set below is the time in use. An unlocked one
    // would bring its own 10 s.
    Machine m = MakeConverter(Progression(false), true);
    m.converter->m_GenDuration = 0.0f;
    Begin(m);
    Pour(m.wood, 2);
    Pour(m.stone, 1);
    Frames(1.0);
    EXPECT_EQ(m.gold->GetQuantity(), 0);
    // The inputs must stay untouched as well, or a cycle without a length would eat them for
    // nothing.
    EXPECT_EQ(m.wood->GetQuantity(), 2);
}

}  // namespace
