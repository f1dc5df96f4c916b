/*
 * Starts the game's scene on a planet, changes something directly or by a scripted touch, lets
 * frames run and reads the effect where it comes out: log lines, played clips, marker position,
 * player state or the list of goal steps. The base fixture here holds the touch input and the two
 * readers that turn engine objects into plain strings. Two fixtures derived from it repeat one
 * test over a table of cases. Remote values are handed over with the start of the planet or before
 * the scene is loaded, so the scene comes up with them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Rect.h"
#include "engine/UI/UIInspector.h"
#include "engine/audio/AudioSource.h"
#include "engine/rendering/Screen.h"
#include "flow/GameManager.h"
#include "framework/ScreenMarkers/ScreenMarker.h"
#include "framework/ScreenMarkers/ScreenMarkersManager.h"
#include "framework/Sound/SoundManager.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/GrindCurrency.h"
#include "gameplay/world/Revivable.h"
#include "support/game/GameSceneFixture.h"
#include "ui/Views/ProgressionView.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// What the real scene "Game" wires together: the tracker and the astronaut's stack, the
// tools and the sound table, the off-screen marker of the ship, the HUD's claim on touches
// while it fades in, and the level's remote extra steps.
class GameWiringPlayTest : public outpost::gametest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        m_Finger = PhoneTouches();
    }
    static std::vector<std::string> StepNames() {
        std::vector<std::string> names;
        for (const engine::Ref<GoalStep>& step : Game()->GetLevel()->m_GoalSteps)
            names.push_back(step ? step->GetGameObject()->Name() : "<none>");
        return names;
    }
    // The clips the effect source played, by resource path ("Audio/ChopWood").
    static std::vector<std::string> EffectsPlayed() {
        std::vector<std::string> played;
        SoundManager* sound = SingletonMB<SoundManager>::Instance();
        // Without a manager or effect source the answer is an empty list, so a caller can poll
        // this while the scene is still coming up.
        if (!sound || !sound->m_SFXSource) return played;
        for (const engine::AudioSource::OneShot& shot : sound->m_SFXSource->OneShots())
            if (shot.clip) played.push_back(shot.clip->Path());
        return played;
    }

    // Created for each test, though only the HUD press test sends touches through it.
    std::shared_ptr<engine::ScriptedInput> m_Finger;
};

TEST_F(GameWiringPlayTest, TheTrackerReportsWhatTheAstronautCarriedAndSpentEveryFifteenSeconds) {
    ASSERT_NO_FATAL_FAILURE(StartPlanet(1));
    ASSERT_NE(m_Stack, nullptr);
    RunFrames(2);  // the tracker takes the stack as play starts with it
    // Drops the lines of the start-up, so that the counts below cover only what this test gives
    // and spends.
    m_Log.Clear();
    m_Stack->GiveCurrency(Data("Wood"), 8);
    m_Stack->GiveCurrency(Data("Stone"), 5);
    // One 15 second period passes with half a second to spare. Each resource gets its own line
    // with its own amount.
    Seconds(15.5);
    EXPECT_EQ(m_Log.Count("[Tracking] Send resource event  Source,Resource, 8, Collect, Wood"), 1u);
    EXPECT_EQ(m_Log.Count("[Tracking] Send resource event  Source,Resource, 5, Collect, Stone"), 1u);

    m_Stack->SpendCurrency(Data("Stone"), 3);
    // The log is not cleared between the two waits, so these counts cover both reports. Wood still
    // counting 1 shows that the second report, at about 31 seconds, did not send the first amount
    // again.
    Seconds(15.5);
    EXPECT_EQ(m_Log.Count("[Tracking] Send resource event  Sink,Resource, 3, Lost, Stone"), 1u);
    EXPECT_EQ(m_Log.Count("[Tracking] Send resource event  Source,Resource, 8, Collect, Wood"), 1u);  // once only
}

// One resource node, the planet it stands on and one clip expected from it. A node with two
// sounds, such as FishingSpot, takes two cases, so each sound passes or fails by itself.
struct ToolCase {
    int32_t planet;
    const char* node;
    const char* clip;
};
// GoogleTest finds this overload by the argument's type and uses it to describe the case in
// failure messages, where it would otherwise print raw bytes.
void PrintTo(const ToolCase& _Case, std::ostream* _Out) { *_Out << _Case.node << " on planet " << _Case.planet << " plays " << _Case.clip; }

class ToolSoundPlayTest : public GameWiringPlayTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolSoundPlayTest, WithEffectsOnAHitOfTheToolPlaysItsSound) {
    const ToolCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartPlanet(c.planet, PlanetTunables(R"({"SFX_IMPLEMENTATION":true})")));
    // Waits only as long as the player is blocked, and 900 frames at most, so a pan that never
    // ends cannot hang the test.
    for (int i = 0; i < 60 * 15 && m_Player->IsBlocked(); ++i) RunFrames(1);  // an opening camera pan
    engine::GameObject* node = engine::GameObject::Find(c.node);
    ASSERT_NE(node, nullptr) << c.node;
    GrindCurrency* grind = node->GetComponent<GrindCurrency>();
    ASSERT_NE(grind, nullptr);
    if (Revivable* element = grind->GetRevivable()) element->Revive(true);  // whatever bubble it stands in
    m_Player->m_GrindLevel = 3;  // the tool takes any resource
    // Standing at the trigger is enough: no touch is sent, and the hits come as the frames run.
    MoveTo(grind->GetTriggerPosition());
    const std::string clip = c.clip;
    // Searches the whole list of played clips at each call, so other sounds before or after the
    // wanted one do not matter.
    auto played = [&clip] {
        for (const std::string& path : EffectsPlayed())
            if (path == clip) return true;
        return false;
    };
    EXPECT_TRUE(RunUntil(played, 12.0)) << c.node << " never played " << clip;
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolSoundPlayTest,
                         ::testing::Values(ToolCase{1, "ForestTreeEast", "Audio/ChopWood"},
                                           ToolCase{2, "RockWest", "Audio/MineRock"},
                                           ToolCase{2, "FishingSpot", "Audio/FishingSplash"},
                                           ToolCase{2, "FishingSpot", "Audio/FishingReel"}),
                         [](const ::testing::TestParamInfo<ToolCase>& _Info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores. Dropping the six characters of "Audio/" removes the
                             // slash, and adding the clip keeps the two FishingSpot cases apart:
                             // "FishingSpot_FishingSplash" and "FishingSpot_FishingReel".
                             return std::string(_Info.param.node) + "_" + std::string(_Info.param.clip).substr(6);
                         });

TEST_F(GameWiringPlayTest, TheShipOffScreenShowsItsMarkerOnTheMarginAndHidesItOnScreen) {
    ASSERT_NO_FATAL_FAILURE(StartPlanet(1));
    RunFrames(2);
    CustomPackages::ScreenMarkersManager* markers = CustomPackages::ScreenMarkersManager::Instance();
    ASSERT_NE(markers, nullptr);
    ASSERT_EQ(markers->Markers().size(), 1u);  // the ship's
    CustomPackages::ScreenMarker* marker = markers->Markers()[0].Get();
    ASSERT_NE(marker, nullptr);
    engine::GameObject* ship = Game()->GetLevel()->m_SpaceshipTr->GetGameObject();

    // The ship lies far north of the start: off screen, its marker stands on the area's border.
    ASSERT_TRUE(RunUntil([&] { return marker->GetGameObject()->ActiveSelf(); }, 2.0));
    const engine::Rect& area = markers->m_MarginRect;
    const Vector3 at = marker->m_RectTransform->Position();
    // True within half a unit of any of the four edges; the far ones are computed as minimum plus
    // size. With XMin 40 and width 1000, x = 1039.7 passes as |1039.7 - 40 - 1000| = 0.3.
    const bool onBorder = std::abs(at.x - area.XMin()) < 0.5f || std::abs(at.x - area.XMin() - area.width) < 0.5f ||
                          std::abs(at.y - area.YMin()) < 0.5f || std::abs(at.y - area.YMin() - area.height) < 0.5f;
    EXPECT_TRUE(onBorder) << at.x << ", " << at.y;

    // Beside the ship the camera has it in view: the marker goes.
    MoveTo(ship->GetTransform()->Position() + Vector3(0.0f, 0.0f, -4.0f));
    EXPECT_TRUE(RunUntil([&] { return !marker->GetGameObject()->ActiveSelf(); }, 5.0));
}

TEST_F(GameWiringPlayTest, APressOnAHudButtonInTheFirstFrameOfPlayDoesNotMoveTheAstronaut) {
    // The scene is started step by step here instead of through StartPlanet, because the press has
    // to come while the HUD is still fading in. The IsFading check below guards that condition.
    RemoteReady(PlanetTunables());
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 600));  // the HUD has just begun to fade in
    Player* player = SingletonMB<Player>::Instance();
    ProgressionView* hud = SingletonMB<ProgressionView>::Instance();
    ASSERT_TRUE(player && hud);
    ASSERT_TRUE(hud->IsFading());
    engine::GameObject* button = engine::UI::UIInspector::FindUI("Screens/ProgressionView/SettingButton");
    ASSERT_NE(button, nullptr);
    engine::Rect rect;
    ASSERT_TRUE(engine::UI::UIInspector::ScreenRect(button, rect));
    const Vector3 start = player->GetTransform()->Position();
    // The finger lands on the button and then slides about 283 units away, a drag that would steer
    // the astronaut if the HUD did not keep the touch.
    m_Finger->TouchDown(rect.Center()).DragTo(rect.Center() + Vector2(-200.0f, -200.0f), 2);
    m_Finger->Wait(60);
    // One frame for the press, two for the drag and sixty of waiting make 63, so the finger is
    // still down when the state and position are checked.
    RunFrames(63);
    EXPECT_NE(player->GetState(), Player::State::RUN);
    EXPECT_LT((player->GetTransform()->Position() - start).Magnitude(), 1e-3f);
    m_Finger->TouchUp();
    RunFrames(2);
}

// An empty list of insertions means that the chain must hold no extra step at all.
struct ExtraStepCase {
    const char* tunables;
    std::vector<std::pair<std::string, std::string>> inserted;  // extra step, the mission it comes right before
};
void PrintTo(const ExtraStepCase& _Case, std::ostream* _Out) { *_Out << "tunables " << _Case.tunables; }

class ExtraStepPlayTest : public GameWiringPlayTest, public ::testing::WithParamInterface<ExtraStepCase> {};

TEST_P(ExtraStepPlayTest, EachRemoteToggleInsertsItsMissionInTheChain) {
    const ExtraStepCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartPlanet(1, PlanetTunables(c.tunables)));
    const std::vector<std::string> steps = StepNames();
    // A name that is not found gives steps.size(), one past the last index. The ASSERT_LT below
    // relies on this to report a missing step before positions are compared.
    auto position = [&steps](const std::string& _Name) {
        return static_cast<int>(std::find(steps.begin(), steps.end(), _Name) - steps.begin());
    };
    size_t extras = 0;
    // rfind with position 0 matches only at the start of the name. The count catches an extra step
    // that the case does not list, which the loop over the expected ones would not notice.
    for (const std::string& name : steps)
        if (name.rfind("ExtraStep_", 0) == 0) ++extras;
    EXPECT_EQ(extras, c.inserted.size());
    for (const auto& [extra, before] : c.inserted) {
        ASSERT_LT(position(extra), static_cast<int>(steps.size())) << extra << " is not in the chain";
        // Neighbours, not just in order: an extra step at index 9 needs its mission at index 10.
        EXPECT_EQ(position(extra) + 1, position(before)) << extra;
    }
    EXPECT_EQ(steps.back(), "Mission11_RepairSpaceship");  // the ship stays the last mission
}

// The four on and off combinations of two toggles. The last one shows that both steps can be
// inserted together, each before its own mission.
const ExtraStepCase c_ExtraStepCases[] = {
    {"{}", {}},
    {R"({"MISSION_TWELVE_ADDSTEP":true})", {{"ExtraStep_Twelve_CollectStone", "Mission10_InflateFarNorth"}}},
    {R"({"MISSION_FIFTEEN_ADDSTEP":true})", {{"ExtraStep_Fifteen_CollectWood", "Mission11_RepairSpaceship"}}},
    {R"({"MISSION_TWELVE_ADDSTEP":true,"MISSION_FIFTEEN_ADDSTEP":true})",
     {{"ExtraStep_Twelve_CollectStone", "Mission10_InflateFarNorth"},
      {"ExtraStep_Fifteen_CollectWood", "Mission11_RepairSpaceship"}}},
};

std::string ExtraStepName(const ::testing::TestParamInfo<ExtraStepCase>& _Info) {
    // Picked by case index, so this needs one entry for each element of c_ExtraStepCases, in the
    // same order.
    static const char* const names[] = {"None", "Twelve", "Fifteen", "Both"};
    return names[_Info.index];
}

INSTANTIATE_TEST_SUITE_P(Toggles, ExtraStepPlayTest, ::testing::ValuesIn(c_ExtraStepCases), ExtraStepName);

}  // namespace
