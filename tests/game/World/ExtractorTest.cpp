/*
 * Tests a machine that produces a currency at a fixed interval, both in play and for the time the
 * player was away. MakeExtractor builds it, AwayFor sets how long ago the last session was, and
 * the first step turns that time into stock. Reviving the element then starts production, and
 * Frames moves time on. Saved stock, bonuses and tunables must be in place before that first step.
 * Quantities are read from the machine and often from the save too, since stock changes are
 * written at once.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/LayerMask.h"
#include "engine/Time.h"
#include "flow/Notifications/NotificationsManager.h"
#include "game/World/ProductionFixture.h"
#include "gameplay/player/NeedCurrency.h"
#include "monetisation/Bonus/BonusData.h"
#include "gameplay/world/Extractor.h"
#include "gameplay/world/GenerateCurrency.h"
#include "gameplay/world/Revivable.h"
#include "platform/culture/DateTime.h"
#include "platform/culture/TimeSpan.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/engine/CaseName.h"

using platform::DateTime;
using platform::TimeSpan;
using F = LevelUpgrade;

namespace {

// Plain pointers into the scene. The game object is kept because the save looks up quantities and
// states by key and object.
struct Machine {
    GenerateCurrency* gen = nullptr;
    Revivable* revivable = nullptr;
    NeedCurrency* need = nullptr;
    engine::GameObject* go = nullptr;
};

class ExtractorTest : public production::ProductionTest {
protected:
    // Interval and capacity per level; level 1 costs 10 gold.
    LevelUpgradeData* Progression(const std::string& _Key, float _Interval, float _Capacity, bool _Unlocked,
                                  float _NextInterval = 1.0f, float _NextCapacity = 7.9f) {
        // The default capacity of 7.9 for the next level has a fraction so that cutting it to 7
        // can be told from rounding to 8.
        return MakeProgression(_Key,
                               {{{{F::MACHINE_FREQUENCY, _Interval}, {F::MACHINE_SPOTS, _Capacity}}, 0},
                                {{{F::MACHINE_FREQUENCY, _NextInterval}, {F::MACHINE_SPOTS, _NextCapacity}}, 10}},
                               _Unlocked);
    }

    // Builds the machine without reviving it, so a test decides when production may begin. Leaving
    // _DataAB null means there is no second progression to switch to.
    Machine MakeExtractor(LevelUpgradeData* _Data, LevelUpgradeData* _DataAB = nullptr) {
        Machine m;
        // Stays open until the return, so the references below are set before the batch closes.
        engine::AwakeBatch batch;
        m.go = engine::GameObject::Create("WoodExtractor");
        m.go->GetTransform()->SetPosition({3.0f, 0.0f, 3.0f});
        m.revivable = m.go->AddComponent<Revivable>();
        auto* needGo = engine::GameObject::Create("WoodExtractorNeed", m.go->GetTransform());
        m.need = needGo->AddComponent<NeedCurrency>();
        m.need->m_Needs = {NeedCurrency::Need(m_Wood, 5)};
        auto* modelGo = engine::GameObject::Create("Model", m.go->GetTransform());
        auto* model = modelGo->AddComponent<Extractor>();
        m.gen = m.go->AddComponent<GenerateCurrency>();
        m.gen->m_Revivable = m.revivable;
        m.gen->m_CurrencyData = m_Wood;
        m.gen->m_NeedCurrency = m.need;
        m.gen->m_Extractor = model;
        m.gen->m_UpgradeData = _Data;
        m.gen->m_UpgradeData_AB = _DataAB;
        m.gen->m_SpeedBonusDuration = 9.0f;
        m.gen->m_SpeedBonusFactor = 2.0f;
        return m;
    }

    // Last played `_Seconds` ago (negative: in the future, a clock set back).
    void AwayFor(double _Seconds) { m_Save->SetLastDateTime(DateTime::Now() - TimeSpan::FromSeconds(_Seconds)); }

    int32_t Saved(const Machine& _M, const std::string& _Key) {
        // The key is the progression's save key, so two progressions on one machine have separate
        // stocks.
        return m_Save->GetObjectCurrencyQuantity(_Key, _M.go, false);
    }
};

TEST_F(ExtractorTest, ProducesOneUnitPerIntervalUpToItsCapacityAndSavesEachUnit) {
    Machine m = MakeExtractor(Progression("Extractor_Wood", 2.0f, 3.0f, true));
    // Sets the last session to now, so that no units for time away mix with those produced in
    // play.
    AwayFor(0);
    Rt().Step(0.02);
    EXPECT_FALSE(m.gen->IsGenerating());  // dead until its element revives
    m.revivable->Revive(true);
    ASSERT_TRUE(m.gen->IsGenerating());
    EXPECT_EQ(m.go->Layer(), engine::LayerMask::NameToLayer("CollectCurrency"));

    // Just short of the 2 s interval. The next 0.2 s crosses it and gives the first unit.
    Frames(1.9);
    EXPECT_EQ(m.gen->m_Count, 0);
    Frames(0.2);
    EXPECT_EQ(m.gen->m_Count, 1);
    EXPECT_EQ(Saved(m, "Extractor_Wood"), 1);
    EXPECT_EQ(m.gen->m_Gauge.m_CountText, "1/3");
    // Time enough for five more units, but the stock stops at its capacity of 3.
    Frames(10.0);
    EXPECT_EQ(m.gen->m_Count, 3);
    EXPECT_TRUE(m.gen->IsFull());
    EXPECT_EQ(m.gen->m_Gauge.m_Color, GenerateCurrency::GaugeColor::Full);
    EXPECT_EQ(Saved(m, "Extractor_Wood"), 3);
}

TEST_F(ExtractorTest, AMachineRevivedBeforeItsFirstFrameStartsWithItsSavedStockAndCapacity) {
    Machine m = MakeExtractor(Progression("Extractor_Wood", 2.0f, 3.0f, true));
    // Written before the machine starts, as a stock left by an earlier session would be.
    m_Save->SaveObjectCurrencyQuantity("Extractor_Wood", m.go, 2, false);
    AwayFor(0);
    m.revivable->Revive(true);  // the level's circles revive it in the frame it is loaded
    Rt().Step(0.02);
    EXPECT_TRUE(m.gen->IsGenerating());
    // Reviving comes before the first step here, and production must still start from the saved 2
    // units and not from 0.
    EXPECT_EQ(m.gen->m_Count, 2);
    EXPECT_EQ(m.gen->m_MaxCapacity, 3);
    Frames(2.1);
    EXPECT_EQ(m.gen->m_Count, 3);
}

TEST_F(ExtractorTest, AFrameThatCrossesTwoIntervalsYieldsOneUnitAndStartsTheNextCycleThere) {
    Machine m = MakeExtractor(Progression("Extractor_Wood", 1.0f, 10.0f, true));
    AwayFor(0);
    Rt().Step(0.02);
    m.revivable->Revive(true);
    // A single frame of 2.5 s passes the 1 s interval twice but gives one unit, and the rest is
    // dropped. The next unit then takes a full second from this frame: none after 0.9 s, one after
    // 1.1 s.
    Rt().Step(2.5);
    EXPECT_EQ(m.gen->m_Count, 1);
    Frames(0.9);
    EXPECT_EQ(m.gen->m_Count, 1);
    Frames(0.2);
    EXPECT_EQ(m.gen->m_Count, 2);
}

TEST_F(ExtractorTest, TakingFromAFullStockRestartsTheCycleAtThatMoment) {
    Machine m = MakeExtractor(Progression("Extractor_Wood", 2.0f, 2.0f, true));
    AwayFor(0);
    Rt().Step(0.02);
    m.revivable->Revive(true);
    Frames(9.0);  // full since 4 s
    ASSERT_TRUE(m.gen->IsFull());
    Currency* item = m.gen->PickCurrency();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->m_IsPassive);
    // Picking lowers the stock from 2 to 1, and the save must show the new quantity without
    // waiting for a frame.
    EXPECT_EQ(m.gen->m_Count, 1);
    EXPECT_EQ(Saved(m, "Extractor_Wood"), 1);
    // The machine stood full for about 5 s, enough for two units if that time counted. Nothing
    // after 1.9 s shows that it does not.
    Frames(1.9);
    EXPECT_EQ(m.gen->m_Count, 1);  // a fresh cycle, not the time spent full
    Frames(0.2);
    EXPECT_EQ(m.gen->m_Count, 2);
}

TEST_F(ExtractorTest, AnEmptyStockHandsOutNothing) {
    Machine m = MakeExtractor(Progression("Extractor_Wood", 2.0f, 2.0f, true));
    AwayFor(0);
    Rt().Step(0.02);
    EXPECT_FALSE(m.gen->HasCurrency());
    // The caller gets null from an empty stock, so HasCurrency() or the result has to be checked.
    EXPECT_EQ(m.gen->PickCurrency(), nullptr);
}

// One row of the table below. The name serves both as the failure message and, through CaseName,
// as the test's name.
struct OfflineCase {
    const char* name;
    double awaySeconds;  // negative: the last session is in the future
    float interval;
    float capacity;
    int32_t stock;
    bool unlocked;
    int32_t expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OfflineCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const OfflineCase& _Case, std::ostream* _Out) { *_Out << _Case.name; }

// TEST_P needs the parameter interface as well as the fixture, and this class joins the two.
class ExtractorOffline : public ExtractorTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(ExtractorOffline, TimeAwayProducesAtATenthOfTheRateCappedAtTheCapacityAndIsSavedAtOnce) {
    const OfflineCase& c = GetParam();
    Machine m = MakeExtractor(Progression("Extractor_Wood", c.interval, c.capacity, c.unlocked));
    m_Save->SaveObjectCurrencyQuantity("Extractor_Wood", m.go, c.stock, false);
    AwayFor(c.awaySeconds);
    // The element is never revived in this test: time away is credited at the first step even
    // while the machine is not producing.
    Rt().Step(0.02);
    EXPECT_EQ(m.gen->m_Count, c.expected) << c.name;
    EXPECT_EQ(Saved(m, "Extractor_Wood"), c.expected) << c.name;
}

// At a tenth of the rate, 5 h is 18000 s and counts as 1800 s, so an interval of 100 s gives 18
// units, and with 10 in stock the 28 are capped at 20. After 7 h the stock is full although 2520 /
// 2000 gives just one unit. The cases of 25 h and 26 h would fail if whole days were dropped,
// leaving 1 h and 2 h. The last argument turns the free text into a name, since gtest accepts no
// spaces or punctuation there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractorOffline,
    ::testing::Values(OfflineCase{"95 s at 3 s: floor(9 / 3)", 95, 3, 10, 0, true, 3},
                      OfflineCase{"9 s: nothing", 9, 3, 10, 0, true, 0},
                      OfflineCase{"5 h under the notification delay: computed", 5 * 3600, 100, 20, 0, true, 18},
                      OfflineCase{"computed units are capped", 5 * 3600, 100, 20, 10, true, 20},
                      OfflineCase{"7 h: full", 7 * 3600, 2000, 20, 0, true, 20},
                      OfflineCase{"25 h: full as well, never less than 7 h", 25 * 3600, 2000, 20, 0, true, 20},
                      OfflineCase{"1 day 2 h: full", 26 * 3600, 2000, 20, 3, true, 20},
                      OfflineCase{"clock set back: nothing, stock kept", -3600, 3, 10, 4, true, 4},
                      OfflineCase{"locked: nothing", 95, 3, 10, 0, false, 0},
                      OfflineCase{"zero interval: a content error, nothing", 95, 0, 10, 2, true, 2}),
    [](const ::testing::TestParamInfo<OfflineCase>& _Info) { return testsupport::CaseName(_Info.param.name); });

TEST_F(ExtractorTest, TheFirstNotificationDelayDecidesWhenTheStockIsSimplyFull) {
    NotificationsManager* notifications = nullptr;
    {
        engine::AwakeBatch batch;
        notifications = engine::GameObject::Create("NotificationsManager")->AddComponent<NotificationsManager>();
        // With 2 h set here, 3 h away is past the delay. In the cases above, 5 h was still under
        // it.
        notifications->m_NbHourBeforeFirstNotification = 2;
    }
    Machine m = MakeExtractor(Progression("Extractor_Wood", 2000.0f, 20.0f, true));
    AwayFor(3 * 3600);  // computed, this would be floor(1080 / 2000) = 0
    Rt().Step(0.02);
    EXPECT_EQ(m.gen->m_Count, 20);
    // Removed at the end so that the shorter delay does not stay around after this test.
    engine::Object::Destroy(notifications->GetGameObject());
}

TEST_F(ExtractorTest, AZeroIntervalProducesNothingInPlayAndSaysSoOnce) {
    // Opened before the machine's first step, because the message about offline units is logged
    // there.
    engine::LogCapture capture;
    Machine m = MakeExtractor(Progression("Extractor_Wood", 0.0f, 5.0f, true));
    AwayFor(0);
    Rt().Step(0.02);
    m.revivable->Revive(true);
    Frames(1.0);
    EXPECT_EQ(m.gen->m_Count, 0);
    // Once for the offline units at start, once in play: never once per frame.
    EXPECT_EQ(capture.Count("no offline units"), 1u);
    EXPECT_EQ(capture.Count("production interval of 0 or less"), 2u);
}

TEST_F(ExtractorTest, ASpeedBonusDividesTheIntervalUntilItRunsOut) {
    Machine m = MakeExtractor(Progression("Extractor_Wood", 4.0f, 100.0f, true));
    AwayFor(0);
    Rt().Step(0.02);
    m.revivable->Revive(true);
    // The interval drops from 4 s to 4 / 2 = 2 s for the 9 s that the bonus lasts.
    m.gen->OnActivateSpeedBonus();
    EXPECT_EQ(m.gen->m_Gauge.m_Color, GenerateCurrency::GaugeColor::Golden);
    Frames(1.5);
    // The 7.5 s that are left show as 8s.
    EXPECT_EQ(m.gen->m_SpeedBonusUI.m_RemainingText, "8s");
    Frames(7.0);  // 8.5 s: units at 2, 4, 6 and 8 s
    EXPECT_EQ(m.gen->m_Count, 4);
    Frames(0.7);  // the 9 s bonus is over
    EXPECT_FALSE(m.gen->m_IsSpeedBonusActivated);
    EXPECT_EQ(m.gen->m_Gauge.m_Color, GenerateCurrency::GaugeColor::Normal);
    Frames(2.6);  // 11.8 s: the cycle begun at 8 s now needs 4 s
    EXPECT_EQ(m.gen->m_Count, 4);
    // At about 12.2 s the cycle begun at 8 s has had its 4 s, so the fifth unit arrives.
    Frames(0.4);
    EXPECT_EQ(m.gen->m_Count, 5);
}

TEST_F(ExtractorTest, TheSpeedBonusClockWaitsWhileTheStockIsFull) {
    Machine m = MakeExtractor(Progression("Extractor_Wood", 4.0f, 2.0f, true));
    AwayFor(0);
    Rt().Step(0.02);
    m.revivable->Revive(true);
    m.gen->OnActivateSpeedBonus();
    Frames(20.0);  // full after 4 s
    EXPECT_TRUE(m.gen->IsFull());
    EXPECT_TRUE(m.gen->m_IsSpeedBonusActivated);
    // Units at 2 s and 4 s fill the stock, and the bonus clock then stands still at 9 - 4 = 5 s,
    // although 20 s have passed.
    EXPECT_NEAR(m.gen->m_SpeedBonusRemTime, 5.0f, 0.1f);
}

TEST_F(ExtractorTest, AnUpgradeIsPaidOnlyOnAnUnlockedProgressionAndAppliesTruncatedCapacityWithTheBonuses) {
    // Three saved bonuses act together: the two offsets add 2 and 1 places, and the multiplier
    // halves the interval. They are set before either machine starts.
    m_Save->SetExtractorCapacityOffset(2);
    m_Save->SetExtractorFrequencyMultiplier(0.5f);
    m_Save->SetMachineCapacityOffset(1);
    // Enough for two upgrades at 10 gold, so the refusal at the last level cannot come from a lack
    // of gold.
    m_Wallet->m_Amounts[m_Gold] = 25;

    Machine locked = MakeExtractor(Progression("Extractor_Locked", 2.0f, 3.0f, false));
    Rt().Step(0.02);
    locked.gen->OnUpgradeButton();
    EXPECT_TRUE(m_Wallet->m_Spent.empty());
    EXPECT_EQ(m_Save->GetObjectState("Extractor_Locked", locked.go, false), 0);
    // Calling Upgrade() directly goes past the button, and the saved level must still stay at 0.
    locked.gen->Upgrade();
    EXPECT_EQ(m_Save->GetObjectState("Extractor_Locked", locked.go, false), 0);

    Machine m = MakeExtractor(Progression("Extractor_Wood", 2.0f, 3.0f, true));
    // Declared before the subscription, whose lambda refers to it, and so destroyed after it.
    int32_t upgrades = 0;
    engine::Subscription counted = m.gen->onUpgrade.Subscribe([&upgrades] { ++upgrades; });
    Rt().Step(0.02);
    EXPECT_EQ(m.gen->m_MaxCapacity, 3 + 2 + 1);
    // 2 s at level 0 times 0.5. After the upgrade, 1 s times 0.5 gives 0.5 s.
    EXPECT_FLOAT_EQ(m.gen->m_Frequency, 1.0f);
    EXPECT_TRUE(m.gen->m_UpgradeUI.m_IsBuyable);
    EXPECT_EQ(m.gen->m_UpgradeUI.m_Price, 10);
    m.gen->OnUpgradeButton();
    ASSERT_EQ(m_Wallet->m_Spent.size(), 1u);
    EXPECT_EQ(m_Wallet->m_Spent[0], std::make_tuple(std::string("Gold"), 10));
    EXPECT_EQ(m_Save->GetObjectState("Extractor_Wood", m.go, false), 1);
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(m.gen->m_MaxCapacity, 7 + 2 + 1);  // 7.9 truncated
    EXPECT_FLOAT_EQ(m.gen->m_Frequency, 0.5f);
    EXPECT_TRUE(m.gen->m_UpgradeUI.m_IsMax);
    m.gen->OnUpgradeButton();  // at the last level: nothing more is taken
    EXPECT_EQ(m_Wallet->m_Spent.size(), 1u);
}

TEST_F(ExtractorTest, APermanentBonusIsReadAgainWhenItIsApplied) {
    Machine m = MakeExtractor(Progression("Extractor_Wood", 2.0f, 3.0f, true));
    Rt().Step(0.02);
    EXPECT_EQ(m.gen->m_MaxCapacity, 3);
    m_Save->SetExtractorCapacityOffset(4);
    BonusData other;
    other.m_BonusKey = "PermaBonus_EnemyLife";
    // The offset of 4 is already saved, but a bonus with another key leaves the capacity at 3. The
    // extractor's own key makes it read the save again, and 3 + 4 = 7.
    m.gen->OnPermaBonusActivated(&other);
    EXPECT_EQ(m.gen->m_MaxCapacity, 3);
    BonusData capacity;
    capacity.m_BonusKey = "PermaBonus_ExtractorCapacity";
    m.gen->OnPermaBonusActivated(&capacity);
    EXPECT_EQ(m.gen->m_MaxCapacity, 7);
}

TEST_F(ExtractorTest, TheTunableSwitchesToTheOtherProgressionWithItsOwnSavedStock) {
    Machine m = MakeExtractor(Progression("Extractor_Wood", 2.0f, 3.0f, true), Progression("Extractor_Wood_AB", 1.0f, 9.0f, true));
    m_Save->SaveObjectCurrencyQuantity("Extractor_Wood", m.go, 2, false);
    m_Save->SaveObjectCurrencyQuantity("Extractor_Wood_AB", m.go, 5, false);
    // Pushed before the first step, in which the machine settles on its progression and loads that
    // one's stock.
    RavuvEvora::Tarsk::RemoteLayerDriver::PushUpdate(nlohmann::json{{"EXTRACTOR_CAPACITY_AND_TIME", true}});
    AwayFor(0);
    Rt().Step(0.02);
    EXPECT_EQ(m.gen->GetUpgradeData()->m_SaveKey, "Extractor_Wood_AB");
    // The 5 saved under the second key, not the 2 under the first: stock is neither merged nor
    // carried over by the switch.
    EXPECT_EQ(m.gen->m_Count, 5);
    EXPECT_EQ(m.gen->m_MaxCapacity, 9);
}

TEST_F(ExtractorTest, ALockedMachineOpensItsNeedWhenRevivedAndProducesOncePaid) {
    Machine m = MakeExtractor(Progression("Extractor_Wood", 2.0f, 3.0f, false));
    AwayFor(0);
    Rt().Step(0.02);
    // Nobody can pay while the element is still dead. Reviving it opens the need, but production
    // waits for the payment.
    EXPECT_FALSE(m.need->IsEnabled());
    m.revivable->Revive(true);
    EXPECT_TRUE(m.need->IsEnabled());
    EXPECT_FALSE(m.gen->IsGenerating());
    m.need->GiveCurrency(MakeItem(m_Wood), 5);
    ASSERT_TRUE(m.need->IsValidated());
    EXPECT_TRUE(m.gen->m_IsUnlocked);
    // Payment unlocks the machine and starts it with no frame in between. The unlocked state is
    // saved under the progression's key with _Unlocked added.
    EXPECT_TRUE(m.gen->IsGenerating());
    EXPECT_EQ(m_Save->GetObjectState("Extractor_Wood_Unlocked", m.go, false), 1);
    Frames(2.1);
    EXPECT_EQ(m.gen->m_Count, 1);
}

TEST_F(ExtractorTest, AnElementThatDiesAgainStopsProduction) {
    Machine m = MakeExtractor(Progression("Extractor_Wood", 1.0f, 10.0f, true));
    AwayFor(0);
    Rt().Step(0.02);
    m.revivable->ReviveTemporary(true, true);
    EXPECT_TRUE(m.gen->IsGenerating());
    m.revivable->ReviveTemporary(false, true);
    EXPECT_FALSE(m.gen->IsGenerating());
    // Three intervals pass, so a machine that went on producing would show 3 units here.
    Frames(3.0);
    EXPECT_EQ(m.gen->m_Count, 0);
}

TEST_F(ExtractorTest, TheZoneShowsTheButtonsOnlyWhileProducing) {
    Machine m = MakeExtractor(Progression("Extractor_Wood", 2.0f, 3.0f, true));
    AwayFor(0);
    Rt().Step(0.02);
    m.gen->OnEnter(0);
    EXPECT_FALSE(m.gen->m_SpeedBonusUI.m_Visible);
    // The zone is left and entered again around the revival, so the buttons are checked on a fresh
    // entry into a producing machine.
    m.gen->OnExit(0);
    m.revivable->Revive(true);
    m.gen->OnEnter(0);
    EXPECT_TRUE(m.gen->m_SpeedBonusUI.m_Visible);
    EXPECT_TRUE(m.gen->m_UpgradeUI.m_Visible);
    m.gen->OnExit(0);
    EXPECT_FALSE(m.gen->m_SpeedBonusUI.m_Visible);
    EXPECT_FALSE(m.gen->m_UpgradeUI.m_Visible);
}

}  // namespace
