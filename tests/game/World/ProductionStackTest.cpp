/*
 * Exercises a player stack as it trades units with three kinds of world object over time. The
 * fixture builds a level and a stack; each test places a content template under that level, steps
 * a frame, loads the stack and only then starts a transfer with CollectCurrency or GiveCurrency.
 * Time is then advanced in small slices so the counts on both sides can be compared part-way and
 * at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Instantiate.h"
#include "engine/Template.h"
#include "game/World/ProductionFixture.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/FoodDepot.h"
#include "gameplay/world/GenerateCurrency.h"
#include "gameplay/world/HUB.h"
#include "gameplay/world/Revivable.h"
#include "support/game/FrameworkContent.h"

namespace {

// The astronaut's stack empties the production sources through their collect contract,
// one unit per 0.05 s tick.
class ProductionStackTest : public production::ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        m_Save->SetLastDateTime(platform::DateTime::Now());
        m_Level = MakeLevel({m_Wood, m_Gold, m_Food});
        // Lives until SetUp returns, so the data, level and capacity below are all assigned while
        // the batch is open.
        engine::AwakeBatch batch;
        m_Stack = engine::GameObject::Create("Stack")->AddComponent<PlayerStack>();
        m_Stack->m_MoneyData = engine::Resources::Load<CurrencyData>("Currencies/Money");
        m_Stack->m_RVTicketData = engine::Resources::Load<CurrencyData>("Currencies/RVTicket");
        m_Stack->m_CurrentLevel = m_Level;
        m_Stack->m_MaxCapacity = 50;
    }
    engine::GameObject* Place(const std::string& _Template, engine::Vector3 _At) {
        auto* original = engine::Resources::Load<engine::Template>("Templates/World/" + _Template);
        return engine::Instantiate(original, _At, engine::Quaternion::Identity(), m_Level->GetTransform());
    }

    // Initialised with the fixture, before SetUp runs, so the content directory is already set
    // when SetUp and Place load resources.
    gametest::ContentRootScope m_Content{std::string(OUTPOST_CONTENT_DIR)};
    Level* m_Level = nullptr;
    PlayerStack* m_Stack = nullptr;
};

TEST_F(ProductionStackTest, TheStackEmptiesAnExtractorTickByTickAndTheMachineRefills) {
    engine::GameObject* go = Place("WoodExtractor", {4, 0, 0});
    auto* machine = go->GetComponent<GenerateCurrency>();
    m_Save->SetObjectState("Extractor_Wood_Unlocked", go, 1, false);
    m_Save->SaveObjectCurrencyQuantity("Extractor_Wood", go, 6, false);
    Rt().Step(0.02);
    m_Stack->LoadStack();
    go->GetComponent<Revivable>()->Revive(true);
    ASSERT_EQ(machine->m_Count, 6);

    m_Stack->CollectCurrency(machine);
    // The first unit leaves at once and the next two at 0.05 s and 0.10 s, so 6 - 3 = 3 remain
    // after 0.12 s.
    Frames(0.12);
    EXPECT_EQ(machine->m_Count, 3);
    Frames(0.3);
    EXPECT_EQ(machine->m_Count, 0);
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Wood), 6);
    EXPECT_FALSE(m_Stack->IsCollecting(machine));
    Frames(4.1);
    EXPECT_EQ(machine->m_Count, 1);
}

TEST_F(ProductionStackTest, TheStackTakesTheHubsTypesInTurn) {
    auto* hub = Place("HUB", {0, 0, 10})->GetComponent<HUB>();
    Rt().Step(0.02);
    m_Stack->LoadStack();
    hub->GiveCurrency(MakeItem(m_Wood), 3);
    hub->GiveCurrency(MakeItem(m_Gold), 1);
    Frames(1.0);
    std::vector<int32_t> counts;
    m_Stack->CollectCurrency(hub);
    for (int32_t tick = 0; tick < 4; ++tick) {
        // Packs both counts into one number, wood as tens and gold as ones: 21 means two wood and
        // one gold. Sampling before the time step makes the first entry show what CollectCurrency
        // took by itself.
        counts.push_back(m_Stack->GetCurrencyCount(m_Wood) * 10 + m_Stack->GetCurrencyCount(m_Gold));
        Frames(0.05);
    }
    // wood, gold, wood, wood
    EXPECT_EQ(counts, (std::vector<int32_t>{10, 11, 21, 31}));
    EXPECT_FALSE(hub->HasCurrency());
}

}  // namespace

namespace {

TEST_F(ProductionStackTest, TheStackFeedsTheDepotTheWholeUnitsThatFit) {
    auto* depot = Place("FoodDepot", {5, 0, 10})->GetComponent<FoodDepot>();
    m_Save->SetFoodDepotQuantity(48);  // of 60 points: two units of 5 fit, the last 2 points stay empty
    Rt().Step(0.02);
    m_Stack->LoadStack();
    m_Stack->GiveCurrency(m_Food, 5);
    m_Stack->GiveCurrency(static_cast<INeedCurrency*>(depot));
    Frames(1.0);
    // Two units of 5 points give 48 + 10 = 58, which leaves 5 - 2 = 3 units on the stack. Giving
    // ends although the stack still holds food and the depot is 2 points short of full.
    EXPECT_EQ(depot->FoodQuantityStocked(), 58);
    EXPECT_EQ(m_Stack->GetCurrencyCount(m_Food), 3);
    EXPECT_FALSE(m_Stack->IsGiving(depot));
}

}  // namespace
