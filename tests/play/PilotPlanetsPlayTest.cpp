#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/autoplay/Pilot.h"
#include "engine/Input/ScriptedInput.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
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
    options.seed = 11;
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

INSTANTIATE_TEST_SUITE_P(LaterPlanets, PilotPlanetsPlayTest, ::testing::Values(2),
                         [](const ::testing::TestParamInfo<int32_t>& _Info) { return "Planet" + std::to_string(_Info.param); });

}  // namespace
