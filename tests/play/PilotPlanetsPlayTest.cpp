#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/Pilot.h"
#include "engine/Input/ScriptedInput.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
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

INSTANTIATE_TEST_SUITE_P(LaterPlanets, PilotPlanetsPlayTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int32_t>& _Info) { return "Planet" + std::to_string(_Info.param); });

}  // namespace
