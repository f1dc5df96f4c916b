/*
 * Checks how an upgrade table turns saved levels into values, prices, display text and payments.
 * Each test builds an UpgradeData over the fixture's Money currency, writes levels through the
 * SaveManager and reads the answers back, so the save is the state both sides share. The purchased
 * level sets the price, while purchased and bonus levels together set the value. Paying and
 * upgrading are separate steps: SpendCurrencyNeeds takes money from the wallet and Upgrade raises
 * the saved level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "framework/Save/SaveManager.h"
#include "game/player/PlayerTestSupport.h"
#include "gameplay/player/CurrencyWallet.h"
#include "gameplay/player/UpgradeData.h"
#include "support/game/GameTestFixture.h"

namespace {

class UpgradeDataTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Save = CreateSaveManager();
        m_Money = playertest::MakeCurrency("Money", false);
        // Shows up as the "Soft" kind in the spending event of the payment test.
        m_Money->m_IsSoftCurrency = true;
    }
    // Five levels: prices 0, 10, 25, 50, 2500 and values 1, 2, 2.5, 3.5, 5.
    std::unique_ptr<UpgradeData> MakeUpgrade(const std::string& _Key = "Speed", bool _Infinite = false) {
        auto data = std::make_unique<UpgradeData>();
        data->m_SaveKey = _Key;
        // A raw pointer into the fixture; the upgrades are locals of the tests, so they are gone
        // before m_Money is released.
        data->m_CurrencyData = m_Money.get();
        data->m_Steps = {{0, 1.0f}, {10, 2.0f}, {25, 2.5f}, {50, 3.5f}, {2500, 5.0f}};
        data->m_IsInfinite = _Infinite;
        // Added to the value for each level beyond the last row: level 5 is 5 + 2 = 7 and level 25
        // is 5 + 21 x 2 = 47.
        data->m_InfiniteValueOffset = 2;
        // Multiplies the last row's price once for each level beyond it.
        data->m_InfinitePriceFactor = 1.5f;
        // The price stops growing at this level, while the value goes on rising.
        data->m_InfiniteMaxLevelPrice = 10;
        return data;
    }
    // Prices the level after the purchased one. The amount starts at -1, so an output that was
    // never written cannot pass for a price, and the currency is checked on each call.
    int32_t Price(const UpgradeData& _Data) {
        CurrencyData* data = nullptr;
        int32_t amount = -1;
        _Data.GetNextNeeds(data, amount);
        EXPECT_EQ(data, m_Money.get());
        return amount;
    }

    SaveManager* m_Save = nullptr;
    std::unique_ptr<CurrencyData> m_Money;
};

}  // namespace

// A saved level past the table reads as the last index: 7 gives level 4 and value 5. There is no
// next row at that point, so the price falls back to 2500 and logs an error.
TEST_F(UpgradeDataTest, AFiniteTableAnswersLevelValueAndPriceAndReadsPastItsEndAsTheLastLevel) {
    struct Case {
        int32_t saved;
        int32_t level;
        float value;
        bool max;
        int32_t price;
        int32_t errors;  // out-of-range lines
    };
    const Case cases[] = {
        {0, 0, 1.0f, false, 10, 0},
        {1, 1, 2.0f, false, 25, 0},
        {3, 3, 3.5f, false, 2500, 0},
        {4, 4, 5.0f, true, 2500, 1},  // the price past the table is the last one, with its error
        {7, 4, 5.0f, true, 2500, 1},
    };
    auto upgrade = MakeUpgrade();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        m_Save->SetUpgradeLevel("Speed", c.saved);
        // Cleared for each case, so the count below covers only this case's reads.
        m_Log.Clear();
        EXPECT_EQ(upgrade->GetLevel(), c.level);
        EXPECT_EQ(upgrade->GetValue(), c.value);
        EXPECT_EQ(upgrade->IsMax(), c.max);
        EXPECT_EQ(Price(*upgrade), c.price);
        EXPECT_EQ(m_Log.Count(engine::LogType::Error, "Get out of range need, check the case..."),
                  static_cast<size_t>(c.errors));
    }
    m_Log.Clear();
    // Asking for an explicit level past the end also gives the last value, with a message
    // different from the price's.
    EXPECT_EQ(upgrade->GetValue(9), 5.0f);
    EXPECT_EQ(m_Log.Lines(engine::LogType::Error), std::vector<std::string>{"Get out of range value, check the case..."});
    // Upgrading saves the raw level + 1, even past the table.
    upgrade->Upgrade();
    EXPECT_EQ(m_Save->GetUpgradeLevel("Speed"), 8);
}

// Rows inside the table are used as they are, so a saved 0 still costs 10. Beyond it the price is
// rounded up to the next thousand, 5625 becoming 6000, and it holds at 29000 once level 10's price
// is reached.
TEST_F(UpgradeDataTest, AnInfiniteTableGrowsItsValueAndItsPriceInThousandsUpToTheMaxPriceLevel) {
    struct Case {
        int32_t saved;
        float value;
        int32_t price;
    };
    const Case cases[] = {
        {0, 1.0f, 10},
        {4, 5.0f, 4000},    // level 5: 1.5 x 2500 = 3750, up to the thousand
        {5, 7.0f, 6000},    // level 6: 5625
        {9, 15.0f, 29000},  // level 10: 1.5^6 x 2500 = 28476.6
        {10, 17.0f, 29000},
        {25, 47.0f, 29000},
    };
    auto upgrade = MakeUpgrade("Stacking", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        m_Save->SetUpgradeLevel("Stacking", c.saved);
        // The level is not clamped here as it is for a finite table, and the maximum is never
        // reported.
        EXPECT_EQ(upgrade->GetLevel(), c.saved);
        EXPECT_EQ(upgrade->GetValue(), c.value);
        EXPECT_FALSE(upgrade->IsMax());
        EXPECT_EQ(Price(*upgrade), c.price);
    }
    EXPECT_TRUE(m_Log.Lines(engine::LogType::Error).empty());
}

TEST_F(UpgradeDataTest, BonusLevelsAddToTheValueButNotToThePriceAndStopAtTheLastLevel) {
    auto upgrade = MakeUpgrade();
    m_Save->SetUpgradeLevel("Speed", 2);
    m_Save->SetUpgradeBonusLevel("Speed", 1);
    EXPECT_EQ(upgrade->GetLevelWithBonus(), 3);
    // Purchased level 2 plus one bonus level reads row 3.
    EXPECT_EQ(upgrade->GetValue(), 3.5f);
    EXPECT_EQ(Price(*upgrade), 50);  // level 3's price: bonus levels never enter the price
    EXPECT_EQ(upgrade->MaxBonusAddable(), 1);
    EXPECT_TRUE(upgrade->CanAddBonusLevel(1));
    EXPECT_FALSE(upgrade->CanAddBonusLevel(2));

    // Only one more level fits, so adding two is refused as a whole and not cut down to one.
    upgrade->AddBonusLevel(2);
    EXPECT_EQ(m_Save->GetUpgradeBonusLevel("Speed"), 1);
    upgrade->AddBonusLevel(1);
    EXPECT_EQ(m_Save->GetUpgradeBonusLevel("Speed"), 2);
    EXPECT_TRUE(upgrade->IsMax());
    EXPECT_EQ(upgrade->MaxBonusAddable(), 0);
    EXPECT_EQ(upgrade->GetCurrentValueFormated(), "5");

    // Bonus levels granted before a purchase can push past the table: a finite table still
    // answers 0, never the "unbounded" -1.
    m_Save->SetUpgradeLevel("Speed", 3);
    EXPECT_EQ(upgrade->GetLevelWithBonus(), 5);
    // 3 purchased and 2 bonus levels make 5, one past the last index 4, so the plain difference
    // would be -1, the very value that means unbounded.
    EXPECT_EQ(upgrade->MaxBonusAddable(), 0);
    EXPECT_FALSE(upgrade->CanAddBonusLevel(1));
}

TEST_F(UpgradeDataTest, AnInfiniteTableTakesAnyBonusButNeverANegativeOne) {
    auto upgrade = MakeUpgrade("Stacking", true);
    m_Save->SetUpgradeLevel("Stacking", 4);
    // This result is a marker and not an amount, so it must be told apart before it is used in
    // arithmetic.
    EXPECT_EQ(upgrade->MaxBonusAddable(), UpgradeData::c_UnboundedBonus);
    EXPECT_TRUE(upgrade->CanAddBonusLevel(50));
    // A caller that passes MaxBonusAddable() on as an amount adds nothing.
    upgrade->AddBonusLevel(upgrade->MaxBonusAddable());
    upgrade->AddBonusLevel(0);
    EXPECT_EQ(m_Save->GetUpgradeBonusLevel("Stacking"), 0);
    upgrade->AddBonusLevel(3);
    EXPECT_EQ(upgrade->GetLevelWithBonus(), 7);
    // Level 7 is three past the last row: 5 + 3 x 2 = 11.
    EXPECT_EQ(upgrade->GetValue(), 11.0f);
}

TEST_F(UpgradeDataTest, TheCostMultiplierScalesEveryPriceRoundedHalfToEven) {
    auto upgrade = MakeUpgrade();
    m_Save->SetUpgradeLevel("Speed", 1);
    // The base price is 25, so three cases land exactly on a half: 12.5 goes to 12, 37.5 to 38 and
    // 2.5 to 2. Rounding halves up would give 13 and 3 instead.
    const std::tuple<float, int32_t> cases[] = {{0.5f, 12}, {1.5f, 38}, {1.0f, 25}, {0.1f, 2}};
    for (const auto& [multiplier, price] : cases) {
        SCOPED_TRACE(multiplier);
        m_Save->SetUpgradeCostMultiplier(multiplier);
        EXPECT_EQ(Price(*upgrade), price);
    }
}

TEST_F(UpgradeDataTest, ValuesAreShownWithThePatternAndItsDecimals) {
    struct Case {
        const char* pattern;
        int32_t digits;
        float value;
        const char* text;
    };
    // Each % in the pattern is replaced, so "%/%" shows the value twice. With no decimals a half
    // goes to the even digit: 2.5 shows as 2 and 3.5 as 4.
    const Case cases[] = {
        {"x%", 0, 2.5f, "x2"},       {"x%", 0, 3.5f, "x4"},         {"%", 0, 120.0f, "120"},
        {"% m/s", 1, 4.4f, "4.4 m/s"}, {"%/%", 2, 2.5f, "2.50/2.50"}, {"LVL %", 0, 3.0f, "LVL 3"},
    };
    auto upgrade = MakeUpgrade();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        upgrade->m_ValueFormat = c.pattern;
        upgrade->m_ValueFormatDigitCount = c.digits;
        // The value goes into row 1, the level that GetValueFormated(1) reads below.
        upgrade->m_Steps[1].m_Value = c.value;
        EXPECT_EQ(upgrade->GetValueFormated(1), c.text);
    }
    m_Save->SetUpgradeLevel("Speed", 0);
    // The loop left its last value, 3, in this row, so it is set again before the next value is
    // compared.
    upgrade->m_Steps[1].m_Value = 2.0f;
    upgrade->m_ValueFormat = "%";
    upgrade->m_ValueFormatDigitCount = 1;
    EXPECT_EQ(upgrade->GetCurrentValueFormated(), "1.0");
    EXPECT_EQ(upgrade->GetNextValueFormated(), "2.0");
}

TEST_F(UpgradeDataTest, PurchasedAndBonusLevelsSurviveAReload) {
    {
        auto upgrade = MakeUpgrade("Life");
        upgrade->Upgrade();
        upgrade->Upgrade();
        upgrade->AddBonusLevel(1);
        // Stores the levels before the scene is dropped; what follows reads them through a new
        // manager and a new table.
        m_Save->StoreCachedFiles();
    }
    UnloadScene();
    NewStore();
    // The fixture's pointer has to be replaced, because the earlier manager went with the unloaded
    // scene.
    m_Save = CreateSaveManager();
    auto reloaded = MakeUpgrade("Life");
    EXPECT_EQ(reloaded->GetLevel(), 2);
    EXPECT_EQ(reloaded->GetLevelWithBonus(), 3);
    EXPECT_EQ(reloaded->GetValue(), 3.5f);
}

TEST_F(UpgradeDataTest, PayingSendsTheAnalyticsThenTakesThePriceAndNeverWhatIsNotCarried) {
    auto upgrade = MakeUpgrade();
    std::vector<std::string> events;
    // Captured by reference and still null at first, so the listener has to check it before
    // looking at the wallet.
    playertest::TestWallet* wallet = nullptr;
    engine::Subscription s = CurrencyWallet::onResourceSpent.Subscribe(
        [&events, &wallet](const std::string& _Kind, int32_t _Amount, const std::string& _Type, const std::string& _Id) {
            // The suffix records whether the wallet had already paid when the event arrived, which
            // fixes the order: event first, then the money.
            events.push_back(_Kind + "," + std::to_string(_Amount) + "," + _Type + "," + _Id +
                             (wallet && !wallet->m_Spent.empty() ? " after" : " before"));
        });

    EXPECT_FALSE(upgrade->CanUpgrade());  // nobody carries anything
    EXPECT_FALSE(upgrade->SpendCurrencyNeeds());

    wallet = playertest::CreateWallet();
    // One short of the price of 10, so neither a payment nor an event may happen.
    wallet->m_Amounts[m_Money.get()] = 9;
    EXPECT_FALSE(upgrade->CanUpgrade());
    EXPECT_FALSE(upgrade->SpendCurrencyNeeds());
    EXPECT_TRUE(events.empty());

    wallet->m_Amounts[m_Money.get()] = 30;
    EXPECT_TRUE(upgrade->CanUpgrade());
    EXPECT_TRUE(upgrade->SpendCurrencyNeeds());
    EXPECT_EQ(events, std::vector<std::string>{"Soft,10,PlayerUpgrade,Speed before"});
    EXPECT_EQ(wallet->m_Amounts[m_Money.get()], 20);
    EXPECT_EQ(m_Save->GetUpgradeLevel("Speed"), 0);  // paying does not upgrade

    m_Save->SetUpgradeLevel("Speed", 4);
    EXPECT_FALSE(upgrade->CanUpgrade());  // at the maximum
}
