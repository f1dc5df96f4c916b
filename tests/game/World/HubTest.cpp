/*
 * Exercises the HUB's resource store and the food depot, from delivery to picking up or eating. A
 * delivery is counted and saved as soon as it is accepted, while the depot's fill models wait
 * until the item lands. Deliver therefore lets a second pass, and tests about items still in
 * flight call GiveCurrency directly. Both buildings take their capacity from a progression with
 * one value per level, and the HUB tests create the level before the HUB.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Debug.h"
#include "game/World/ProductionFixture.h"
#include "gameplay/world/FoodDepot.h"
#include "gameplay/world/HUB.h"

using F = LevelUpgrade;

namespace {

class HubTest : public production::ProductionTest {
protected:
    LevelUpgradeData* Capacity(LevelUpgrade _Kind, std::vector<float> _Values, bool _Unlocked = true) {
        std::vector<production::StepSpec> steps;
        // The first level is free and each later one costs 10, which is the amount the upgrade
        // tests put in the wallet.
        for (size_t i = 0; i < _Values.size(); ++i) steps.push_back({{{_Kind, _Values[i]}}, i == 0 ? 0 : 10});
        return MakeProgression(_Kind == F::HUB_CAPACITY ? "HUB" : "FoodDepot", steps, _Unlocked);
    }

    HUB* MakeHub(LevelUpgradeData* _Data, int32_t _Spots = 2, int32_t _PerLine = 2) {
        engine::AwakeBatch batch;
        auto* go = engine::GameObject::Create("HUB");
        go->GetTransform()->SetPosition({0.0f, 0.0f, 10.0f});
        auto* hub = go->AddComponent<HUB>();
        hub->m_UpgradeData = _Data;
        hub->m_CurrencyPerLine = _PerLine;
        for (int32_t i = 0; i < _Spots; ++i) {
            auto* spot = engine::GameObject::Create("Spot" + std::to_string(i), go->GetTransform());
            // With the HUB at z = 10, spot 0 stands at (1, 0, 10) in the world and spot 1 at (2,
            // 0, 10).
            spot->GetTransform()->SetLocalPosition({static_cast<float>(i + 1), 0.0f, 0.0f});
            hub->m_WorkerTargets.emplace_back(spot->GetTransform());
        }
        // Three entries, for 0, 1 and 2 rows. That covers three types at two lines per row; one
        // line per row would need a fourth entry.
        for (int32_t rows = 0; rows <= 2; ++rows) {
            hub->m_UpgradeUILocalPos.push_back({0.0f, 3.0f + static_cast<float>(rows), 0.0f});
            hub->m_UpgradeUIOffsets.push_back({0.0f, 10.0f * static_cast<float>(rows)});
            hub->m_CurrencyUILocalPos.push_back({0.0f, 2.0f + static_cast<float>(rows), 0.0f});
            hub->m_CurrencyUIOffsets.push_back({0.0f, 5.0f * static_cast<float>(rows)});
        }
        return hub;
    }

    // Delivers and lands the items.
    void Deliver(HUB* _Hub, CurrencyData* _Data, int32_t _Amount) {
        _Hub->GiveCurrency(MakeItem(_Data), _Amount);
        Frames(1.0);
    }

    // Picks until the store answers null and records that too, so an expected list also proves
    // that the store ran empty at that point. The limit ends the loop if it never does.
    static std::vector<std::string> PickAll(HUB* _Hub, int32_t _Max = 10) {
        std::vector<std::string> picked;
        for (int32_t i = 0; i < _Max; ++i) {
            Currency* item = _Hub->PickCurrency();
            if (!item) {
                picked.push_back("null");
                break;
            }
            picked.push_back(item->m_CurrencyData->m_SaveKey);
            item->Destroy();
        }
        return picked;
    }

    FoodDepot* MakeDepot(LevelUpgradeData* _Data, int32_t _FillModels = 4) {
        engine::AwakeBatch batch;
        auto* go = engine::GameObject::Create("FoodDepot");
        auto* depot = go->AddComponent<FoodDepot>();
        depot->m_UpgradeData = _Data;
        depot->m_FoodQuantityTakenPerWorker = 10;
        // Values are food points per unit. Food is listed twice on purpose: the first entry, 10,
        // must win over 99.
        depot->m_CurrencyTypeAccepted = {{m_Food, 10}, {m_Wood, 20}, {m_Food, 99}};
        for (int32_t i = 0; i < _FillModels; ++i)
            depot->m_FillStep.emplace_back(engine::GameObject::Create("Fill" + std::to_string(i), go->GetTransform()));
        return depot;
    }
    static std::vector<bool> FillShown(FoodDepot* _Depot) {
        std::vector<bool> shown;
        for (auto& model : _Depot->m_FillStep) shown.push_back(model->ActiveSelf());
        return shown;
    }
};

TEST_F(HubTest, HandsTheStoredTypesOutInTurnAndDropsAnEmptiedType) {
    MakeLevel({m_Wood, m_Gold, m_Stone});
    HUB* hub = MakeHub(Capacity(F::HUB_CAPACITY, {50}));
    Rt().Step(0.02);
    Deliver(hub, m_Wood, 2);
    Deliver(hub, m_Gold, 1);
    // Wood and Gold take turns; Gold's only unit is then gone, so Wood follows again.
    EXPECT_EQ(PickAll(hub), (std::vector<std::string>{"Wood", "Gold", "Wood", "null"}));

    Deliver(hub, m_Wood, 2);
    Deliver(hub, m_Gold, 1);
    Deliver(hub, m_Stone, 2);
    // When Gold leaves index 1, Stone slides into its place. The cursor still moves on to 2, past
    // the end of the shortened list, and wraps to 0, which is why Wood comes before Stone.
    ASSERT_NE(hub->PickCurrency(), nullptr);  // Wood; the cursor is on Gold
    // Gold's last unit: Gold leaves, the cursor moves on by one and wraps to Wood.
    EXPECT_EQ(PickAll(hub), (std::vector<std::string>{"Gold", "Wood", "Stone", "Stone", "null"}));
    EXPECT_EQ(hub->m_TotalCurrencyAmountHolded, 0);
}

TEST_F(HubTest, DeliveriesNeverOverfillTheStoreAndAreSavedBeforeTheyLand) {
    Level* level = MakeLevel({m_Wood, m_Gold});
    HUB* hub = MakeHub(Capacity(F::HUB_CAPACITY, {10}));
    Rt().Step(0.02);
    // The answer is the amount accepted: 6 of 10 here, then only the remaining 4 of the next 6,
    // then 0.
    EXPECT_EQ(hub->GiveCurrency(MakeItem(m_Wood), 6), 6);
    // A second worker who checked the room before the first delivery.
    EXPECT_EQ(hub->GiveCurrency(MakeItem(m_Gold), 6), 4);
    EXPECT_EQ(hub->m_TotalCurrencyAmountHolded, 10);
    EXPECT_EQ(hub->GetStorageSpaceLeft(), 0);
    EXPECT_EQ(hub->GiveCurrency(MakeItem(m_Wood), 3), 0);
    // Still flying: already in the save, so quitting now loses nothing.
    EXPECT_EQ(m_Save->GetObjectCurrencyQuantity("HubCurrencyHolded_Gold", hub->GetGameObject(), false), 4);

    UnloadScene();
    (void)level;
    // A new save manager replaces the old one, so the amounts checked below must come from what
    // was stored.
    m_Save = CreateSaveManager();
    // The currencies are listed the other way round, so that the level's order can be told apart
    // from the order of delivery.
    MakeLevel({m_Gold, m_Wood});
    HUB* reloaded = MakeHub(Capacity(F::HUB_CAPACITY, {10}));
    EXPECT_EQ(reloaded->m_TotalCurrencyAmountHolded, 10);
    EXPECT_EQ(reloaded->GetCurrencyAmount(m_Wood), 6);
    ASSERT_EQ(reloaded->m_CurrenciesHolded.size(), 2u);
    EXPECT_EQ(reloaded->m_CurrenciesHolded[0].m_Data.Get(), m_Gold);  // the level's order after a load
    EXPECT_TRUE(reloaded->m_IsNotEmptyBackground);
}

TEST_F(HubTest, BackgroundRowsAndPlacementFollowTheStoredTypes) {
    MakeLevel({m_Wood, m_Gold, m_Stone});
    HUB* hub = MakeHub(Capacity(F::HUB_CAPACITY, {50}));
    Rt().Step(0.02);
    EXPECT_EQ(hub->m_UIRows, 0);
    EXPECT_EQ(hub->m_CountText, "0/50");
    Deliver(hub, m_Wood, 1);
    // One stored type does not raise this flag; the second one does.
    EXPECT_FALSE(hub->m_IsNotEmptyBackground);
    EXPECT_EQ(hub->m_UIRows, 1);
    Deliver(hub, m_Gold, 1);
    EXPECT_TRUE(hub->m_IsNotEmptyBackground);
    Deliver(hub, m_Stone, 1);
    EXPECT_EQ(hub->m_UIRows, 2);  // two lines per row
    // Two rows select entry 2 of the placement list, whose height is 3 + 2 = 5.
    EXPECT_EQ(hub->m_UpgradeUIPos, engine::Vector3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(hub->m_CountText, "3/50");
}

TEST_F(HubTest, BadPlacementSettingsAreReportedAtLoadAndNeverOverrun) {
    // Capturing starts before MakeHub because the settings are already reported while the HUB is
    // being built.
    engine::LogCapture capture;
    MakeLevel({m_Wood, m_Gold, m_Stone});
    // Zero lines per row is handled as one, so three types make three rows. Rows 0 to 3 need four
    // entries, but the helper supplies three.
    HUB* hub = MakeHub(Capacity(F::HUB_CAPACITY, {50}), 1, 0);
    EXPECT_EQ(capture.Count("needs at least one resource line per row"), 1u);
    EXPECT_EQ(capture.Count("placement lists need 4 entries"), 1u);  // 3 rows with one line per row
    Rt().Step(0.02);
    Deliver(hub, m_Wood, 1);
    Deliver(hub, m_Gold, 1);
    Deliver(hub, m_Stone, 1);
    EXPECT_EQ(hub->m_UIRows, 3);
    EXPECT_EQ(hub->m_UpgradeUIPos, engine::Vector3(0.0f, 5.0f, 0.0f));  // the last entry serves
}

TEST_F(HubTest, WorkerSpotsAreLockedInOrderAndFreedOneByOne) {
    MakeLevel({m_Wood});
    HUB* hub = MakeHub(Capacity(F::HUB_CAPACITY, {50}), 2);
    engine::Vector3 at;
    EXPECT_EQ(hub->LockWorkerTarget(at), 0);
    EXPECT_EQ(at, engine::Vector3(1.0f, 0.0f, 10.0f));
    EXPECT_EQ(hub->LockWorkerTarget(at), 1);
    // With both spots taken the answer is -1 and the position is reset to zero instead of keeping
    // the previous spot.
    EXPECT_EQ(hub->LockWorkerTarget(at), -1);
    EXPECT_EQ(at, engine::Vector3::Zero());
    hub->FreeWorkerTarget(0);
    EXPECT_EQ(hub->LockWorkerTarget(at), 0);
}

TEST_F(HubTest, CapacitiesRoundHalvesToEven) {
    MakeLevel({m_Wood});
    HUB* hub = MakeHub(Capacity(F::HUB_CAPACITY, {12.5f, 13.5f}));
    Rt().Step(0.02);
    // 12.5 goes down to 12 and 13.5 goes up to 14; rounding halves upwards would give 13 for the
    // first.
    EXPECT_EQ(hub->m_StorageCapacity, 12);
    m_Wallet->m_Amounts[m_Gold] = 10;
    hub->OnUpgradeButton();
    EXPECT_EQ(hub->m_StorageCapacity, 14);
    EXPECT_EQ(m_Wallet->m_Spent.size(), 1u);
    EXPECT_TRUE(hub->m_UpgradeUI.m_IsMax);
    hub->OnEnter(0);
    EXPECT_FALSE(hub->m_UpgradeUI.m_Visible);  // no button at the last level
}

TEST_F(HubTest, ALockedProgressionTakesNothingForAnUpgrade) {
    MakeLevel({m_Wood});
    HUB* hub = MakeHub(Capacity(F::HUB_CAPACITY, {10, 20}, false));
    Rt().Step(0.02);
    // There is gold enough for the upgrade, so the refusal can only come from the lock.
    m_Wallet->m_Amounts[m_Gold] = 10;
    hub->OnEnter(0);
    EXPECT_FALSE(hub->m_UpgradeUI.m_Visible);
    hub->OnUpgradeButton();
    EXPECT_TRUE(m_Wallet->m_Spent.empty());
    EXPECT_EQ(hub->m_StorageCapacity, 10);
}

TEST_F(HubTest, TheDepotCountsFoodPointsAndTellsTheGiverWholeUnitsOnly) {
    FoodDepot* depot = MakeDepot(Capacity(F::HUB_FOOD_DEPOT_CAPACITY, {100}));
    // Set before the first step, so that the depot starts out with this stock.
    m_Save->SetFoodDepotQuantity(90);
    Rt().Step(0.02);
    EXPECT_EQ(depot->FoodQuantityStocked(), 90);
    EXPECT_EQ(depot->GetCurrencyNeededAmount(m_Wood), 0);  // 10 points left, a wood is worth 20
    EXPECT_EQ(depot->GetCurrencyNeededAmount(m_Food), 1);  // the first entry of a type wins
    EXPECT_FALSE(depot->CanGiveCurrency(m_Gold));
    EXPECT_EQ(depot->GetCurrencyNeededAmount(m_Gold), 0);
    EXPECT_EQ(depot->GiveCurrency(MakeItem(m_Gold), 1), 0);
    EXPECT_EQ(depot->GiveCurrency(MakeItem(m_Food), 1), 1);
    EXPECT_EQ(depot->FoodQuantityStocked(), 100);
    EXPECT_EQ(m_Save->GetFoodQuantity(), 100);  // saved before the item lands
    EXPECT_FALSE(depot->CanGiveCurrency());
}

TEST_F(HubTest, AnOverflowingDeliveryIsClampedToTheCapacity) {
    FoodDepot* depot = MakeDepot(Capacity(F::HUB_FOOD_DEPOT_CAPACITY, {100}));
    m_Save->SetFoodDepotQuantity(95);
    Rt().Step(0.02);
    // With 5 points of room a food unit worth 10 is still accepted. 95 + 10 is cut to 100 and the
    // surplus is lost.
    depot->GiveCurrency(MakeItem(m_Food), 1);
    EXPECT_EQ(depot->FoodQuantityStocked(), 100);
    Frames(1.0);
    EXPECT_EQ(depot->m_StockText, "100/100");
}

TEST_F(HubTest, UnitsBeyondTheCapacityStayWithTheGiver) {
    FoodDepot* depot = MakeDepot(Capacity(F::HUB_FOOD_DEPOT_CAPACITY, {100}));
    m_Save->SetFoodDepotQuantity(85);
    Rt().Step(0.02);
    // The first unit brings the stock to 95, the second to 105, which is cut to 100, and the third
    // finds no room and is not taken.
    EXPECT_EQ(depot->GiveCurrency(MakeItem(m_Food), 3), 2);  // 15 points of room: the second unit overflows
    EXPECT_EQ(depot->FoodQuantityStocked(), 100);
    EXPECT_EQ(depot->GiveCurrency(MakeItem(m_Food), 1), 0);
}

TEST_F(HubTest, FillModelsRiseOnArrivalAndFollowAMealOnlyAtTheNextRefresh) {
    FoodDepot* depot = MakeDepot(Capacity(F::HUB_FOOD_DEPOT_CAPACITY, {100}), 4);
    Rt().Step(0.02);
    EXPECT_EQ(FillShown(depot), (std::vector<bool>{false, false, false, false}));
    depot->GiveCurrency(MakeItem(m_Food), 5);  // 50 points, 25 per model
    EXPECT_EQ(FillShown(depot), (std::vector<bool>{false, false, false, false}));
    Frames(1.0);
    EXPECT_EQ(FillShown(depot), (std::vector<bool>{true, true, false, false}));
    ASSERT_TRUE(depot->CanFeedHimself());
    // Three meals of 10 points take the stock from 50 to 20. The text follows at once, but the
    // models keep showing the old level.
    depot->TakeFood();
    depot->TakeFood();
    depot->TakeFood();
    EXPECT_EQ(depot->FoodQuantityStocked(), 20);
    EXPECT_EQ(depot->m_StockText, "20/100");
    EXPECT_EQ(FillShown(depot), (std::vector<bool>{true, true, false, false}));
    // 20 points do not fill even one model of 25, so the refresh hides them all.
    depot->RefreshUpgrade();
    EXPECT_EQ(FillShown(depot), (std::vector<bool>{false, false, false, false}));
}

}  // namespace
