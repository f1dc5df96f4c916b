/*
 * Covers three pieces of worker behaviour: what a worker house earns while the player is away, how
 * a bag pours into a HUB, and the state of a HUB worker house that is repaired from the start. The
 * first two are tables of cases run through one body each, the first calling a static function
 * with no scene at all. The other tests build a small level, set the fields of the objects in
 * code, and step the runtime before they read the results.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/World/ProductionFixture.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/HUB.h"
#include "gameplay/world/HUB_WorkerStack.h"
#include "gameplay/world/Revivable_HUBWorkerHouse.h"
#include "gameplay/world/Revivable_WorkerHouse.h"

namespace {

// --- Offline fill of a worker house ---------------------------------------------------------

struct OfflineCase {
    const char* name;
    double seconds;
    int32_t hoursBeforeFull;
    int32_t freeSpots;
    // Expected result: it never exceeds freeSpots, and it is 0 for an absence below 500 seconds or
    // a negative one.
    int32_t items;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OfflineCase; without it a failing case would be printed as raw bytes.
void PrintTo(const OfflineCase& _Case, std::ostream* _Out) {
    *_Out << _Case.name << ": " << _Case.seconds << " s away, full after " << _Case.hoursBeforeFull << " h, "
          << _Case.freeSpots << " free spots";
}

class WorkerHouseOfflineTest : public ::testing::TestWithParam<OfflineCase> {};

TEST_P(WorkerHouseOfflineTest, EarnsOneItemPer500SecondsUpToTheFreeSpots) {
    const OfflineCase& c = GetParam();
    EXPECT_EQ(Revivable_WorkerHouse::OfflineItems(c.seconds, c.hoursBeforeFull, c.freeSpots), c.items);
}

// 3600 / 500 is 7.2, so seven items; 499 seconds is short of the first one. The case of 25 hours
// tells a full duration from its hours part: with the whole day dropped, one hour would earn 7 and
// not 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkerHouseOfflineTest,
    ::testing::Values(OfflineCase{"AnHourEarnsItsSeventhItem", 3600.0, 6, 10, 7},  // floor(3600 / 500)
                      OfflineCase{"PastTheThresholdEveryFreeSpot", 7 * 3600.0, 6, 10, 10},
                      OfflineCase{"ADayAndAnHourIsMoreThanSixHours", 25 * 3600.0, 6, 10, 10},
                      OfflineCase{"NeverBeyondTheFreeSpots", 25 * 3600.0, 6, 4, 4},
                      OfflineCase{"UnderOneItemsTimeNothing", 499.0, 6, 10, 0},
                      OfflineCase{"NoFreeSpotNothing", 1000.0, 6, 0, 0},
                      OfflineCase{"AClockSetBackEarnsNothing", -3600.0, 6, 10, 0}),
    [](const ::testing::TestParamInfo<OfflineCase>& _Info) { return std::string(_Info.param.name); });

// --- The bag's send routine -----------------------------------------------------------------

struct SendCase {
    const char* name;
    int32_t bag;
    int32_t hubCapacity;
    int32_t hubStored;
    // The free room divided by this, rounded down, is the size of a step; 0 means one unit at a
    // time.
    int32_t divisor;
    // Drops of the bag's count in the order they are seen; they add up to bag minus left.
    std::vector<int32_t> steps;
    int32_t left;
};

void PrintTo(const SendCase& _Case, std::ostream* _Out) {
    *_Out << _Case.name << ": a bag of " << _Case.bag << " into a HUB holding " << _Case.hubStored << " of "
          << _Case.hubCapacity << ", divisor " << _Case.divisor;
}

class WorkerBagSendTest : public production::ProductionTest, public ::testing::WithParamInterface<SendCase> {
protected:
    HUB* MakeHub(int32_t _Capacity) {
        engine::AwakeBatch batch;
        auto* go = engine::GameObject::Create("HUB");
        go->GetTransform()->SetPosition({0.0f, 0.0f, 10.0f});
        auto* hub = go->AddComponent<HUB>();
        // The capacity is not a field of the HUB: it comes from a progression with a single, free
        // level.
        hub->m_UpgradeData = MakeProgression("HUB", {{{{LevelUpgrade::HUB_CAPACITY, static_cast<float>(_Capacity)}}, 0}}, true);
        hub->m_UpgradeUILocalPos = hub->m_CurrencyUILocalPos = {engine::Vector3::Zero(), engine::Vector3::Zero()};
        hub->m_UpgradeUIOffsets = hub->m_CurrencyUIOffsets = {engine::Vector2::Zero(), engine::Vector2::Zero()};
        return hub;
    }
};

TEST_P(WorkerBagSendTest, PoursStepsOfTheRoomOverTheDivisorWhileTheHubHasRoom) {
    const SendCase& c = GetParam();
    MakeLevel({m_Stone});
    HUB* hub = MakeHub(c.hubCapacity);
    Rt().Step(0.02);
    if (c.hubStored > 0) {
        // The stock is given and played out before the bag exists, so the pour starts from the
        // reduced room: 30 - 26 leaves 4.
        hub->GiveCurrency(MakeItem(m_Stone), c.hubStored);
        Frames(1.0);
    }
    HUB_WorkerStack* bag = nullptr;
    {
        engine::AwakeBatch batch;
        bag = engine::GameObject::Create("Bag")->AddComponent<HUB_WorkerStack>();
    }
    bag->m_NbCurrencyGivenMax = c.divisor;
    bag->m_CurrencyType = m_Stone;
    bag->m_MaxCapacity = c.bag;
    bag->m_CurrencyAmount = c.bag;
    int32_t done = 0;
    auto listener = bag->onCurrencySendDone.Subscribe([&] { ++done; });
    bag->SendCurrencyToHub();
    std::vector<int32_t> steps;
    int32_t last = c.bag;
    // The count is read before each step of 0.01 s, so two pours within one frame would show up as
    // a single entry. The limit of 200 frames, or 2 seconds, keeps a bag that never finishes from
    // hanging the test; done then stays 0 and the check below fails.
    for (int i = 0; i < 200 && done == 0; ++i) {
        if (bag->GetCurrencyCount() != last) steps.push_back(last - bag->GetCurrencyCount());
        last = bag->GetCurrencyCount();
        Rt().Step(0.01);
    }
    // The frame that reports the end may also have lowered the count, and the loop leaves before
    // comparing again, so the last drop is picked up here.
    if (bag->GetCurrencyCount() != last) steps.push_back(last - bag->GetCurrencyCount());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(bag->GetCurrencyCount(), c.left);
    EXPECT_LE(hub->m_TotalCurrencyAmountHolded, c.hubCapacity);
    // No unit is lost or made on the way: in the last case 26 + 10 - 6 gives 30, which is also the
    // HUB's capacity.
    EXPECT_EQ(hub->m_TotalCurrencyAmountHolded, c.hubStored + c.bag - c.left);
}

// In the first case 30 / 4 rounds down to 7, which is poured twice; the 6 units left are fewer
// than a step and go singly. In the last case the room is 4, so the step is 1 and the pour stops
// after four units with 6 still in the bag.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkerBagSendTest,
    ::testing::Values(SendCase{"TheStepDropsBelowSevenUnits", 20, 30, 0, 4, {7, 7, 1, 1, 1, 1, 1, 1}, 0},
                      SendCase{"AStepOfSevenExceedsTheBag", 3, 30, 0, 4, {1, 1, 1}, 0},
                      SendCase{"NoDivisorOneByOne", 20, 30, 0, 0, std::vector<int32_t>(20, 1), 0},
                      SendCase{"TheHubFillsAndUnitsStay", 10, 30, 26, 4, {1, 1, 1, 1}, 6}),
    [](const ::testing::TestParamInfo<SendCase>& _Info) { return std::string(_Info.param.name); });

// --- HUB worker house repaired at start -----------------------------------------------------

class HUBWorkerHouseStartTest : public production::ProductionTest {};

TEST_F(HUBWorkerHouseStartTest, AHouseRepairedAtStartHasNoAssignmentAndItsUpgradesUnlocked) {
    MakeLevel({m_Stone, m_Gold});
    LevelUpgradeData* data = MakeProgression(
        "HUBWorkerHouse", {{{{LevelUpgrade::HUB_WORKER_CAPACITY, 3.0f}}, 0}, {{{LevelUpgrade::HUB_WORKER_CAPACITY, 5.0f}}, 10}}, false);
    Revivable_HUBWorkerHouse* house = nullptr;
    {
        engine::AwakeBatch batch;
        auto* go = engine::GameObject::Create("WorkerHouse");
        auto* need = engine::GameObject::Create("Need", go->GetTransform())->AddComponent<NeedCurrency>();
        // These 10 stone are never paid in the test; the house counts as repaired through
        // m_RepairedAtStart alone.
        need->m_Needs.emplace_back(m_Stone, 10);
        house = go->AddComponent<Revivable_HUBWorkerHouse>();
        house->m_NeedCurrency = need;
        house->m_RepairedAtStart = true;
        house->m_UpgradeData = data;
        house->m_WorkerCurrencies = {m_Stone, m_Gold};
    }
    house->Init(true);  // inside a bubble at load
    Rt().Step(0.02);
    ASSERT_TRUE(house->IsRepaired());
    EXPECT_FALSE(house->WorkerHasAffectation());
    // -1 is the value read for a house whose workers have no resource assigned.
    EXPECT_EQ(m_Save->GetObjectState(Revivable_HUBWorkerHouse::c_AffectationSaveKey, house->GetGameObject(), false), -1);
    EXPECT_TRUE(data->IsUnlocked(house->GetGameObject()));
    // The progression works: one paid step raises the level by one.
    m_Wallet->m_Amounts[m_Gold] = 10;
    // The wallet holds exactly the 10 that the progression's second entry costs.
    house->OnUpgradeButton();
    EXPECT_EQ(house->GetUpgradeLevel(), 1);
}

}  // namespace
