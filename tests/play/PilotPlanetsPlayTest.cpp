#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/Pilot.h"
#include "engine/Input/ScriptedInput.h"
#include "framework/Flow/FSMManager.h"
#include "engine/Instantiate.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/CurrencyZone_Dropable.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/FoodDepot.h"
#include "gameplay/world/GenerateCurrency.h"
#include "monetisation/Bonus/BonusSpot.h"
#include "platform/save/SaveFileStore.h"
#include "support/game/GameSceneFixture.h"

namespace {

// The pilot plays a later planet from its start, as a player who reached it would.
class PilotPlanetsPlayTest : public outpost::gametest::GameSceneTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        m_Input = PhoneTouches();
    }

    std::shared_ptr<engine::ScriptedInput> m_Input;
};

TEST_P(PilotPlanetsPlayTest, ThePilotPlaysThePlanetFromItsStartToItsTakeOff) {
    const int32_t planet = GetParam();
    // Planet 1's stone asked for the first tool level: a player who reached this planet has it.
    Store().Save("Grinding", platform::SaveValue(1), SaveManager::c_PlayerFile);
    StartPlanet(planet);
    outpost::autoplay::Pilot::Options options;
    options.seed = std::getenv("PILOT_SEED") ? static_cast<uint32_t>(std::atoi(std::getenv("PILOT_SEED"))) : 11u;
    options.out = std::getenv("PILOT_TRACE") ? stdout : nullptr;
    options.trace = std::getenv("PILOT_TRACE") != nullptr;
    outpost::autoplay::Pilot pilot(m_Input, options);
    const int32_t frames = 1800 * 60;
    for (int32_t i = 0; i < frames && !pilot.Done(); ++i) {
        RunFrames(1);
        pilot.Frame();
    }
    ASSERT_FALSE(pilot.Stuck()) << pilot.StuckMessage();
    EXPECT_EQ(pilot.PlanetsFinished(), 1);
}

// The designer's bonus spots stand inside the planet's first living area: each shows its
// pickup from the start.
TEST_P(PilotPlanetsPlayTest, EveryBonusSpotShowsItsPickupFromTheStart) {
    StartPlanet(GetParam());
    Seconds(1.0);
    std::vector<BonusSpot*> spots = engine::Object::FindObjectsOfType<BonusSpot>(true);
    ASSERT_FALSE(spots.empty());
    for (BonusSpot* spot : spots) {
        EXPECT_TRUE(spot->IsRevived()) << spot->GetGameObject()->Name();
        EXPECT_NE(spot->GetBonus(), nullptr) << spot->GetGameObject()->Name();
    }
}

// Stone settled on planet 2's drop grid is the grid's: the pilot, asked for stone, does not
// walk onto it for those items (which would pay its own bag into the free spots) but goes
// to the rocks.
class PilotDropGridTest : public outpost::gametest::GameSceneTest {};

TEST_F(PilotDropGridTest, ThePilotLeavesTheStoneOnTheDropGridAlone) {
    Store().Save("Grinding", platform::SaveValue(1), SaveManager::c_PlayerFile);  // planet 1's tool
    StartPlanet(2);
    auto* grid = Find<CurrencyZone_Dropable>("StoneDropGrid");
    FoodDepot* depot = SingletonMB<FoodDepot>::Instance();
    Player* astronaut = SingletonMB<Player>::Instance();
    ASSERT_TRUE(grid && depot && astronaut);
    CurrencyData* stone = Data("Stone");
    // The food mission done: the next one, the gold extractor, asks for stone.
    for (int i = 0; i < 3; ++i) {
        auto* food = engine::GameObject::Create("Food")->AddComponent<Currency>();
        food->m_CurrencyData = Data("Food");
        depot->GiveCurrency(food, 1);
        RunFrames(2);
    }
    auto* item = engine::Instantiate(stone->m_Prefab, grid->GetTransform()->Position(), engine::Quaternion::Identity());
    item->SetPassive();
    ASSERT_EQ(grid->GiveCurrency(item, 3), 3);
    Seconds(2.0);
    ASSERT_EQ(grid->GetCurrencyAmount(stone), 3);
    PlayerStack* bag = astronaut->m_Stack.Get();
    auto* extractor = engine::GameObject::Find("GoldExtractor")->GetComponent<GenerateCurrency>();
    ASSERT_TRUE(extractor && extractor->m_NeedCurrency);
    bag->GiveCurrency(stone, 5);
    // Beside the grid, nearer to it than to any rock.
    MoveTo(grid->GetTransform()->Position() + engine::Vector3(0.0f, 0.0f, 3.0f));
    outpost::autoplay::Pilot::Options options;
    options.out = nullptr;
    outpost::autoplay::Pilot pilot(PhoneTouches(), options);
    for (int32_t i = 0; i < 60 * 60; ++i) {
        RunFrames(1);
        pilot.Frame();
    }
    // What it harvested: in its bag or paid into the extractor.
    int32_t paid = 0;
    for (const NeedCurrency::Need& need : extractor->m_NeedCurrency->m_Needs) paid += need.m_GivenCount;
    EXPECT_GT(bag->GetCurrencyCount(stone) + paid, 5);
    EXPECT_EQ(grid->GetCurrencyAmount(stone), 3);
}

INSTANTIATE_TEST_SUITE_P(LaterPlanets, PilotPlanetsPlayTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int32_t>& _Info) { return "Planet" + std::to_string(_Info.param); });

}  // namespace
