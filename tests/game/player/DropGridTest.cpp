/*
 * Exercises the places that hold resources in the world: grids with one item per spot, and
 * stockpiles that show a quantity as a few pieces. MakeGrid and MakePile assemble them under one
 * parent, gifts and pickups change them, and the tests compare the items in the scene, the saved
 * count and the widget text. A gift is counted when it is accepted but settles only when its item
 * lands, so some checks come in pairs around a stretch of simulated time. Saved counts are keyed
 * by names, so a grid made again under the same name finds the old count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Instantiate.h"
#include "engine/Template.h"
#include "engine/physics/Collider.h"
#include "game/World/ProductionFixture.h"
#include "gameplay/player/CurrencyZone_Dropable.h"
#include "gameplay/player/CurrencyZone_Pickable.h"
#include "gameplay/player/HoldCurrencies_Dropable.h"
#include "gameplay/player/HoldCurrencies_Pickable.h"
#include "gameplay/player/PlayerStack.h"
#include "support/game/FrameworkContent.h"
#include "ui/CurrencyLine.h"
#include "ui/World/GenerateCurrencyUI.h"
#include "ui/World/WorldCurrencyUI.h"

namespace {

// Grids and stockpiles over the build's content, under a "Workshop" parent (their saved
// quantities include the parent's name).
class DropGridTest : public production::ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        m_Parent = engine::GameObject::Create("Workshop");
    }

    // Builds a grid with _Spots places one unit apart along x. The batch stays open until the
    // return, so spots, save key and resource are set before the grid wakes; the restore tests
    // read the restored items right after this call, with no frame between.
    template <class Grid>
    Grid* MakeGrid(int32_t _Spots, const std::string& _Name = "Grid") {
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create(_Name, m_Parent->GetTransform());
        go->GetTransform()->SetPosition({10.0f, 0.0f, 0.0f});
        auto* grid = go->AddComponent<Grid>();
        for (int32_t i = 0; i < _Spots; ++i) {
            engine::GameObject* spot = engine::GameObject::Create("Spot" + std::to_string(i), go->GetTransform());
            spot->GetTransform()->SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
            grid->m_SpotTrs.emplace_back(spot->GetTransform());
        }
        grid->m_SaveKey = "Workshop";
        grid->m_CurrencyType = m_Wood;
        if constexpr (std::is_same_v<Grid, CurrencyZone_Dropable>)
            grid->m_CurrencyUIPrefab = engine::Resources::Load<engine::Template>("Templates/World/WorldCurrencyUI");
        return grid;
    }

    // The key is the grid's save key, then the parent's name and its own, so "Workshop" appears
    // twice. The -1 tells a count that was never saved from a saved 0.
    int32_t SavedGridCount(const std::string& _Name = "Grid") {
        return m_Save->LoadFromCache<int32_t>("Workshop_CurrencyQuantity_Workshop_" + _Name, -1,
                                              m_Save->LevelFileSettings());
    }

    // Answers "(none)" when the widget, its line or the text is missing, so a comparison fails
    // with a readable value instead of a crash.
    static std::string WidgetText(CurrencyZone_Dropable* _Grid, const CurrencyData* _Data) {
        auto* ui = dynamic_cast<WorldCurrencyUI*>(_Grid->m_CurrencyUI.Get());
        CurrencyLine* line = ui ? ui->GetLine(_Data->Name()) : nullptr;
        return line && line->m_CountText ? line->m_CountText->GetText() : "(none)";
    }

    gametest::ContentRootScope m_Content{std::string(OUTPOST_CONTENT_DIR)};
    engine::GameObject* m_Parent = nullptr;
};

TEST_F(DropGridTest, TheAstronautFillsAGridThatShowsSavesAndRestoresItsItems) {
    auto* grid = MakeGrid<CurrencyZone_Dropable>(12);
    Level* level = MakeLevel({m_Wood, m_Gold});
    PlayerStack* stack = nullptr;
    {
        engine::AwakeBatch batch;
        stack = engine::GameObject::Create("Stack")->AddComponent<PlayerStack>();
        stack->m_CurrentLevel = level;
        stack->m_MaxCapacity = 50;
    }
    Rt().Step(0.02);
    stack->LoadStack();
    stack->GiveCurrency(m_Wood, 20);
    EXPECT_EQ(WidgetText(grid, m_Wood), "12");

    // 12 free spots over 5 gifts: shares of two units, each placed as two items.
    stack->GiveCurrency(static_cast<INeedCurrency*>(grid));
    // Here Frames takes seconds, not a number of steps. Two seconds let the 12 units leave the
    // stack and land, which leaves it 20 - 12 = 8.
    Frames(2.0);
    EXPECT_FALSE(stack->IsGiving(grid));
    EXPECT_EQ(stack->GetCurrencyCount(m_Wood), 8);
    EXPECT_EQ(grid->GetNbSpotTaken(), 12);
    EXPECT_EQ(grid->GetCurrencyAmount(m_Wood), 12);
    EXPECT_EQ(SavedGridCount(), 12);
    EXPECT_EQ(WidgetText(grid, m_Wood), "0");
    for (const CurrencyZone::DropSpot& spot : grid->m_DropSpots) {
        ASSERT_TRUE(spot.m_Currency);
        EXPECT_EQ(spot.m_Currency->GetTransform()->Position(), spot.m_Target->Position());
    }

    // A new scene: the grid re-creates its saved items on its spots without saving again.
    engine::Object::Destroy(grid->GetGameObject());
    // The frame lets the destroyed grid go before another one of the same name takes over its
    // saved count.
    Rt().Step(0.02);
    auto* again = MakeGrid<CurrencyZone_Dropable>(12);
    EXPECT_EQ(again->GetNbSpotTaken(), 12);
    EXPECT_EQ(again->GetCurrencyAmount(m_Wood), 12);
    EXPECT_EQ(SavedGridCount(), 12);
    EXPECT_EQ(again->m_DropSpots[11].m_Currency->GetTransform()->Position(),
              again->m_DropSpots[11].m_Target->Position());
}

TEST_F(DropGridTest, AGridRestoresOnlyItsSavedItemsOnTheFirstSpots) {
    {
        auto* probe = MakeGrid<CurrencyZone_Dropable>(6);
        probe->AddSavedCount(4);
        engine::Object::Destroy(probe->GetGameObject());
        Rt().Step(0.02);
    }
    auto* grid = MakeGrid<CurrencyZone_Dropable>(6);
    EXPECT_EQ(grid->GetNbSpotTaken(), 4);
    // Items go back to the lowest spots: 0 to 3 are taken, 4 and 5 free. The streamed i names the
    // failing spot.
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(grid->m_DropSpots[static_cast<size_t>(i)].m_IsFree, i >= 4) << i;
    EXPECT_EQ(SavedGridCount(), 4);
    EXPECT_EQ(WidgetText(grid, m_Wood), "2");
}

TEST_F(DropGridTest, AFlyingItemHoldsItsSpotButIsNeitherNeededNorSettled) {
    auto* grid = MakeGrid<CurrencyZone_Dropable>(2);
    Rt().Step(0.02);
    // One of the two spots is now reserved by an item in the air: one more is needed and room for
    // one is left, yet the amount held is still 0.
    EXPECT_EQ(grid->GiveCurrency(MakeItem(m_Wood), 1), 1);
    EXPECT_EQ(grid->GetCurrencyNeededAmount(m_Wood), 1);
    EXPECT_EQ(grid->GetCurrencyAmount(m_Wood), 0);
    EXPECT_EQ(grid->GetCapacity(), 1);
    EXPECT_EQ(SavedGridCount(), 1);  // counted before it lands
    EXPECT_EQ(grid->GetCurrencyNeededAmount(m_Gold), 0);
    EXPECT_FALSE(grid->CanGiveCurrency(m_Gold));

    // The flight lasts about a second: still in the air at 0.98 s, landed by 1.04 s.
    Frames(0.98);
    EXPECT_EQ(grid->GetCurrencyAmount(m_Wood), 0);
    Frames(0.06);
    EXPECT_EQ(grid->GetCurrencyAmount(m_Wood), 1);

    // A share larger than the room left: only what fits is taken, the giver keeps the rest.
    EXPECT_EQ(grid->GiveCurrency(MakeItem(m_Wood), 3), 1);
    EXPECT_FALSE(grid->CanGiveCurrency());
    EXPECT_EQ(SavedGridCount(), 2);
    EXPECT_EQ(grid->GiveCurrency(MakeItem(m_Wood), 1), 0);

    // Taken back by its owner: spots freed, the count left to TookCurrency.
    Frames(1.1);
    // Asking for 5 gives the 2 that are there. Picking frees the spots but leaves the saved count
    // at 2, so the picker has to call TookCurrency with the number taken, or a later grid would
    // restore items that are gone.
    std::vector<Currency*> taken = grid->PickCurrencyCount(m_Wood, 5);
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_EQ(grid->GetCapacity(), 2);
    EXPECT_EQ(SavedGridCount(), 2);
    grid->TookCurrency(2);
    EXPECT_EQ(SavedGridCount(), 0);
}

// An item beyond the last spot becomes a child of the grid but takes no spot and does not raise
// the saved count, so a later grid would not restore it.
TEST_F(DropGridTest, AnItemAddedToAFullGridOnlyStaysUnderIt) {
    auto* grid = MakeGrid<CurrencyZone_Dropable>(1);
    grid->FillSlot(1);
    Currency* extra = MakeItem(m_Wood);
    grid->AddCurrency(extra, true, true);
    EXPECT_EQ(extra->GetTransform()->Parent(), grid->GetTransform());
    EXPECT_EQ(grid->GetNbSpotTaken(), 1);
    EXPECT_EQ(SavedGridCount(), 1);
}

TEST_F(DropGridTest, APickingGridHandsOutEachItemWhenTheAstronautTouchesIt) {
    auto* grid = MakeGrid<CurrencyZone_Pickable>(4);
    int32_t picks = 0;
    engine::Subscription listener = grid->onPickCurrency.Subscribe([&picks] { ++picks; });
    grid->FillSlot(3);
    EXPECT_EQ(SavedGridCount(), 3);
    Currency* second = grid->m_DropSpots[1].m_Currency.Get();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->m_Trigger);
    EXPECT_TRUE(second->m_Trigger->Enabled());

    // Collect is called directly in place of a touch. It reports the pick, frees the item's own
    // spot and lowers the saved count from 3 to 2, with no TookCurrency call from the test.
    second->Collect();
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(grid->m_DropSpots[1].m_IsFree);
    EXPECT_EQ(grid->GetNbSpotTaken(), 2);
    EXPECT_EQ(SavedGridCount(), 2);
    // The freed spot is the next to be filled.
    grid->FillSlot(1);
    EXPECT_FALSE(grid->m_DropSpots[1].m_IsFree);
    EXPECT_TRUE(grid->m_DropSpots[3].m_IsFree);
}

// ---- Stockpiles ----

class StockpileTest : public DropGridTest {
protected:
    // Builds a pile whose pieces appear by threshold: an entry of _Steps is the quantity from
    // which one more piece shows. Durations are set to 0.2 s, so a wait of 0.3 s sees an animation
    // or a flight through.
    template <class Pile>
    Pile* MakePile(std::vector<int32_t> _Steps, int32_t _Capacity, const std::string& _Name = "Pile") {
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create(_Name, m_Parent->GetTransform());
        go->GetTransform()->SetPosition({0.0f, 0.0f, 5.0f});
        auto* pile = go->AddComponent<Pile>();
        pile->m_CurrencyHolded = m_Wood;
        pile->m_CurrencyPrefab = engine::Resources::Load<engine::Template>("Templates/Currencies/Currency_Wood");
        pile->m_MaxCapacity = _Capacity;
        pile->m_Duration = 0.2f;
        for (int32_t count : _Steps) {
            HoldCurrencies::Step step;
            step.m_CurrencyTransform = engine::GameObject::Create("Anchor", go->GetTransform())->GetTransform();
            step.m_Count = count;
            pile->m_Steps.push_back(step);
        }
        if constexpr (std::is_same_v<Pile, HoldCurrencies_Dropable>) {
            pile->m_CurrencyUIPrefab = engine::Resources::Load<engine::Template>("Templates/World/WorldCurrencyUI");
            pile->m_AddDuration = 0.2f;
        } else {
            pile->m_GenerateCurrencyUIPrefab = engine::Resources::Load<engine::Template>("Templates/World/GenerateCurrencyUI");
        }
        return pile;
    }
    // A pile's key starts with its resource's name, where a grid's starts with its save key.
    int32_t SavedPile(const std::string& _Name = "Pile") {
        return m_Save->LoadFromCache<int32_t>("Wood_CurrencyQuantity_Workshop_" + _Name, -1, m_Save->LevelFileSettings());
    }
};

// Seven units reach the steps at 1 and 5 but not 10, so two pieces show; taking 3 leaves 4, below
// 5, and the second piece goes. A new piece starts at scale zero and grows to full size.
TEST_F(StockpileTest, PiecesFollowTheQuantityStepByStep) {
    auto* pile = MakePile<HoldCurrencies_Pickable>({1, 5, 10}, 20);
    Rt().Step(0.02);
    pile->AddCurrency(7, true);
    EXPECT_EQ(pile->GetShownPieceCount(), 2);
    EXPECT_EQ(pile->GetQuantity(), 7);
    engine::GameObject* piece = pile->m_Steps[1].GetCurrencyGO();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetTransform()->LocalScale(), engine::Vector3::Zero());
    Frames(0.3);
    EXPECT_EQ(piece->GetTransform()->LocalScale(), engine::Vector3::One());

    pile->TookCurrency(3, true);
    EXPECT_EQ(pile->GetShownPieceCount(), 1);
    EXPECT_FALSE(pile->m_Steps[1].IsCurrencyInstantiated());
    EXPECT_EQ(SavedPile(), 4);
}

TEST_F(StockpileTest, AStockpileLoadsItsSavedQuantityAtStart) {
    auto* pile = MakePile<HoldCurrencies_Pickable>({1, 5}, 20);
    // Saved after the pile is built but before its first frame: a pile reads its quantity during
    // that frame, unlike a grid, which has restored its items by the time MakeGrid returns.
    m_Save->SaveObjectCurrencyQuantity("Wood", pile->GetGameObject(), 6, true);
    Rt().Step(0.02);
    EXPECT_EQ(pile->m_Quantity, 6);
    EXPECT_EQ(pile->GetShownPieceCount(), 2);
    GenerateCurrencyUI* gauge = pile->m_GenerateCurrencyUI.Get();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->m_CurrencyAmount->GetText(), "6/20");
}

TEST_F(StockpileTest, AFullInputRefusesEveryGiftAndAGiftNeverOverfillsIt) {
    auto* pile = MakePile<HoldCurrencies_Dropable>({1}, 20);
    Rt().Step(0.02);
    EXPECT_EQ(pile->GiveCurrency(MakeItem(m_Wood), 18), 18);
    EXPECT_EQ(pile->GetCurrencyNeededAmount(m_Gold), 2);  // whatever the resource
    // With 18 of 20 in, a gift of 5 is cut to 2, and the giver learns from the answer that 3 are
    // left.
    EXPECT_EQ(pile->GiveCurrency(MakeItem(m_Wood), 5), 2);
    EXPECT_EQ(pile->GetQuantity(), 20);
    EXPECT_FALSE(pile->CanGiveCurrency());
    EXPECT_FALSE(pile->CanGiveCurrency(m_Wood));
    EXPECT_EQ(pile->GetCurrencyNeededAmount(m_Wood), 0);
    // Counted at once; the pile shows them when the item lands.
    EXPECT_EQ(pile->GetShownPieceCount(), 0);
    Frames(0.3);
    EXPECT_EQ(pile->GetShownPieceCount(), 1);
    EXPECT_EQ(CountItems(m_Wood), 1);  // only the piece: the flown items are gone
}

TEST_F(StockpileTest, ADisabledInputTakesNothingAndHidesItsWidget) {
    auto* pile = MakePile<HoldCurrencies_Dropable>({1}, 10);
    Rt().Step(0.02);
    pile->SetEnabled(false);
    EXPECT_FALSE(pile->CanGiveCurrency(m_Wood));
    EXPECT_FALSE(pile->m_CurrencyUIObject->ActiveSelf());
    pile->SetEnabled(true);
    EXPECT_TRUE(pile->m_CurrencyUIObject->ActiveSelf());
    auto* ui = dynamic_cast<WorldCurrencyUI*>(pile->m_CurrencyUI.Get());
    // Nothing was given, so the widget shows the whole capacity as still needed.
    EXPECT_EQ(ui->GetLine(m_Wood->Name())->m_CountText->GetText(), "10");
}

TEST_F(StockpileTest, PickingTakesOneUnitAtATimeUntilEmpty) {
    auto* pile = MakePile<HoldCurrencies_Pickable>({1}, 10);
    Rt().Step(0.02);
    pile->AddCurrency(1, true);
    EXPECT_TRUE(pile->HasCurrency());
    // The unit leaves as a passive item, and taking the last one removes the piece that stood for
    // it. An empty pile answers null, so callers must check the result.
    Currency* item = pile->PickCurrency();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->m_IsPassive);
    EXPECT_EQ(item->m_CurrencyData.Get(), m_Wood);
    EXPECT_EQ(pile->GetQuantity(), 0);
    EXPECT_EQ(pile->GetShownPieceCount(), 0);
    EXPECT_FALSE(pile->HasCurrency());
    EXPECT_EQ(pile->PickCurrency(), nullptr);
}

}  // namespace
