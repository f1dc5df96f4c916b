/*
 * Loads the Planet2 level from the content directory and checks that its production objects are
 * connected as the game code expects. One test plays the converter through: pay the repair, pour
 * stone, wait, pick up metal. The other reads the drop grid and the asteroid spot. Objects are
 * found by their name in the level, so renaming one in the content breaks the lookup here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Template.h"
#include "game/World/ProductionFixture.h"
#include "gameplay/player/CurrencySpot.h"
#include "gameplay/player/CurrencyZone_Dropable.h"
#include "gameplay/player/Currency_Metal.h"
#include "gameplay/player/HoldCurrencies_Dropable.h"
#include "gameplay/player/HoldCurrencies_Pickable.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/Converter.h"
#include "gameplay/world/FogClearZone.h"
#include "support/game/FrameworkContent.h"

namespace {

// Planet 2's converter, drop grid and asteroid spot as the level file lays them out.
class ConverterContentTest : public production::ProductionTest {
protected:
    // Gives null when the template does not load, which callers have to check. EXPECT is used
    // because a fatal gtest assertion cannot stand in a function that returns a value. The short
    // step gives the new objects a first frame before they are read.
    engine::GameObject* LoadPlanet() {
        auto* original = engine::Resources::Load<engine::Template>("Levels/Planet2");
        EXPECT_NE(original, nullptr);
        engine::GameObject* level = original ? engine::Instantiate(original) : nullptr;
        Rt().Step(0.02);
        return level;
    }
    static engine::GameObject* Child(engine::GameObject* _Level, const std::string& _Name) {
        engine::Transform* found = _Level->GetTransform()->Find(_Name);
        return found ? found->GetGameObject() : nullptr;
    }

    // As a member it is in place before a test body loads the level, and it lasts until the
    // fixture is destroyed.
    gametest::ContentRootScope m_Content{std::string(OUTPOST_CONTENT_DIR)};
};

TEST_F(ConverterContentTest, ThePlanetsConverterTurnsPouredStoneIntoMetalOnceRepaired) {
    // Opened before the level loads, so errors logged while loading also fail the check at the
    // end.
    engine::LogCapture capture;
    engine::GameObject* level = LoadPlanet();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    engine::GameObject* go = Child(level, "MetalConverter");
    ASSERT_NE(go, nullptr);
    auto* converter = go->GetComponent<Converter>();
    ASSERT_NE(converter, nullptr);
    ASSERT_EQ(converter->m_Needs.size(), 1u);
    auto* stone = dynamic_cast<HoldCurrencies_Dropable*>(converter->m_Needs[0].m_HoldCurrencies.Get());
    ASSERT_NE(stone, nullptr);
    HoldCurrencies_Pickable* metal = converter->m_TargetZone.Get();
    ASSERT_NE(metal, nullptr);
    EXPECT_EQ(stone->m_CurrencyHolded.Get(), m_Stone);
    EXPECT_EQ(metal->m_CurrencyHolded->m_SaveKey, "Metal");
    EXPECT_TRUE(metal->m_GenerateCurrencyUI);
    EXPECT_TRUE(stone->m_CurrencyUI);

    converter->Init(true);
    NeedCurrency* need = converter->m_NeedCurrency.Get();
    ASSERT_NE(need, nullptr);
    ASSERT_TRUE(need->CanGiveCurrency(m_Gold));
    // Pays whatever amount the need reports, so the test holds if the level's repair price
    // changes.
    need->GiveCurrency(MakeItem(m_Gold), need->GetCurrencyNeededAmount(m_Gold));
    ASSERT_TRUE(converter->IsRepaired());
    EXPECT_EQ(stone->GetMaxCapacity(), 10);

    ASSERT_TRUE(stone->CanGiveCurrency(m_Stone));
    EXPECT_EQ(stone->GiveCurrency(MakeItem(m_Stone), 4), 4);
    // One product is finished by now and has used 2 stone, which leaves 4 - 2 = 2.
    Frames(6.2);
    EXPECT_EQ(metal->GetQuantity(), 1);
    EXPECT_EQ(stone->GetQuantity(), 2);
    Currency* picked = metal->PickCurrency();
    ASSERT_NE(picked, nullptr);
    EXPECT_NE(dynamic_cast<Currency_Metal*>(picked), nullptr);
    // front() is evaluated on failure alone, when the list has at least one line.
    EXPECT_TRUE(capture.Lines(engine::LogType::Error).empty()) << capture.Lines(engine::LogType::Error).front();
}

TEST_F(ConverterContentTest, ThePlanetsDropGridAndAsteroidSpotAreWired) {
    engine::GameObject* level = LoadPlanet();
    ASSERT_NE(level, nullptr);
    engine::GameObject* gridGo = Child(level, "StoneDropGrid");
    ASSERT_NE(gridGo, nullptr);
    auto* grid = gridGo->GetComponent<CurrencyZone_Dropable>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetNbSpot(), 6);
    // The empty grid asks for one stone per place.
    EXPECT_EQ(grid->GetCurrencyNeededAmount(m_Stone), 6);
    EXPECT_TRUE(grid->m_CurrencyUI);
    EXPECT_EQ(grid->GiveCurrency(MakeItem(m_Stone), 1), 1);

    engine::GameObject* spotGo = Child(level, "AsteroidSpotNorthEast");
    ASSERT_NE(spotGo, nullptr);
    auto* spot = spotGo->GetComponent<CurrencySpot>();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->GetState(), CurrencySpot::State::GENERATED);
    // The true argument includes inactive children, so pieces of the ring that are switched off
    // are counted as well.
    std::vector<Currency_Metal*> ring = spotGo->GetComponentsInChildren<Currency_Metal>(true);
    EXPECT_EQ(ring.size(), 5u);
    for (Currency_Metal* item : ring) EXPECT_TRUE(item->m_FogClearZone);
}

}  // namespace
