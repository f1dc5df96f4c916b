/*
 * Plays the planet map between two planets on a loaded game scene, then the mini-map on the HUD. A
 * map test puts a save and remote settings in place, loads the scene, and either waits for the map
 * phase or forces the phase changes that lead to it. It then follows the camera scroll, the ship's
 * flight and the landing until the next planet is in play. The helpers judge planets and links by
 * their materials and effects, so the tests check what the map draws. The parameterised test at
 * the end loads the scene twice, to show that the mini-map zones follow bubble states saved in an
 * earlier session.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "support/engine/CaseName.h"
#include "engine/ContentLog.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/rendering/Screen.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/UI/Text.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshRenderer.h"
#include "flow/GameManager.h"
#include "framework/CustomPackages/LineRendererPlus.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Meta/MetaPlanet.h"
#include "gameplay/world/Meta/MetaPlanetInfos.h"
#include "gameplay/world/Meta/MetaPlanetLink.h"
#include "gameplay/world/Meta/MetaSpaceShip.h"
#include "gameplay/world/Meta/MiniMap.h"
#include "support/game/GameSceneFixture.h"
#include "ui/Views/MapView.h"
#include "ui/Views/MetaView.h"

namespace {

using engine::Vector3;
using Phases = std::vector<std::string>;

// Frames run with this fixed step, so frame counts convert to game time: 54 frames are 0.9 s and
// 600 frames are 10 s.
constexpr double c_Frame = 1.0 / 60.0;

class PlanetMapTest : public outpost::gametest::GameSceneTest {
protected:
    // Call it before LoadGameScene, so that the game starts from the value. The player file is
    // brought into the cache before the key is written to it.
    void SavedBefore(const std::string& _Key, platform::SaveValue _Value) {
        Store().LoadIntoCache(SaveManager::c_PlayerFile);
        Store().Save(_Key, std::move(_Value), SaveManager::c_PlayerFile);
    }
    // A planet halfway through lighting up is neither Reached nor Unreached: its texture blend is
    // between 0 and 1, and both checks also compare the main colour exactly.
    static bool Reached(MetaPlanet* _Planet) {
        engine::Material* material = _Planet->m_PlanetRenderer->GetMaterial();
        return material->GetFloat(MetaPlanet::c_TexLerp) >= 1.0f && material->GetMainColor() == _Planet->m_ActiveColor;
    }
    // Needs a blend of exactly 0, so it also proves that the lighting animation has not begun.
    static bool Unreached(MetaPlanet* _Planet) {
        engine::Material* material = _Planet->m_PlanetRenderer->GetMaterial();
        return material->GetFloat(MetaPlanet::c_TexLerp) == 0.0f &&
               material->GetMainColor() == _Planet->m_InactiveColor;
    }
    // Both signs are needed: an opaque ribbon and a running effect. A link with just one of them
    // counts as neither Travelled nor Ahead.
    static bool Travelled(MetaPlanetLink* _Link) {
        return _Link->m_LinkMeshRenderer->GetMaterial()->GetMainColor().a == 1.0f &&
               _Link->m_LinkEffect->GetGameObject()->ActiveSelf();
    }
    // The alpha is compared with a tolerance because 0.2 has no exact float value; the opaque 1.0
    // of a travelled link has one and is compared directly.
    static bool Ahead(MetaPlanetLink* _Link) {
        return std::fabs(_Link->m_LinkMeshRenderer->GetMaterial()->GetMainColor().a - 0.2f) < 1e-6f &&
               !_Link->m_LinkEffect->GetGameObject()->ActiveSelf();
    }
    // Null while no ship exists, which the tests use to tell that the flight has not begun. The
    // pointer does not follow the ship's destruction; hold an engine::Ref to watch for that.
    static MetaSpaceShip* Ship() {
        std::vector<MetaSpaceShip*> ships = engine::Object::FindObjectsOfType<MetaSpaceShip>(true);
        return ships.empty() ? nullptr : ships.front();
    }
    // Frames until a ship flies; the game time then, or a negative number.
    double RunUntilShip(int32_t _MaxFrames) {
        // The check comes before the frame, so a ship that already exists is reported without
        // advancing time, and the position read next is close to its start.
        for (int32_t k = 0; k < _MaxFrames; ++k) {
            if (Ship()) return engine::Time::GameTime();
            RunFrames(1, c_Frame);
        }
        return -1.0;
    }
    // Where the ship's path starts and ends: on the side of each planet facing the camera.
    static void ExpectedPath(const GameManager* _Game, const Vector3& _Camera, Vector3& _Start, Vector3& _End) {
        // Steps from the planet's centre towards the camera by one planet radius. With the planet
        // at (0, 0, 0), the camera at (0, 10, 0) and a radius of 2, the point is (0, 2, 0). The
        // result depends on where the camera is now, so pass its position from when the ship
        // leaves, not from before or during the scroll.
        _Start = _Game->m_MetaPlanetFromPos + (_Camera - _Game->m_MetaPlanetFromPos).Normalized() * _Game->m_MetaPlanetRadius;
        _End = _Game->m_MetaPlanetToPos + (_Camera - _Game->m_MetaPlanetToPos).Normalized() * _Game->m_MetaPlanetRadius;
    }
};

TEST_F(PlanetMapTest, AFreshInstallWithTheInitialMapFliesFromBehindPlanetOneThenSavesAndLoadsIt) {
    // This setting sends a fresh install to the map first; the phases below go from LOADING to
    // META_VIEW without passing through GAME.
    RemoteReady(R"({"INITIAL_META_MAP": true})");
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::META_VIEW));
    EXPECT_EQ(m_Phases, (Phases{"INITIALIZE->LOADING", "LOADING->META_VIEW"}));
    GameManager* game = Game();

    // Nine planets, none reached, each with its label on the other side of the axis.
    ASSERT_EQ(game->m_MetaPlanets.size(), 9u);
    ASSERT_EQ(game->m_MetaPlanetLabels.size(), 9u);
    // Planets zigzag along z. Index 0 is at one z spacing on the negative x side, index 1 at two
    // spacings on the positive side, and so on.
    for (size_t k = 0; k < 9; ++k) {
        MetaPlanet* planet = game->m_MetaPlanets[k].Get();
        ASSERT_NE(planet, nullptr) << k;
        EXPECT_TRUE(Unreached(planet)) << "planet " << k + 1;
        const Vector3 p = planet->GetTransform()->Position();
        EXPECT_FLOAT_EQ(p.z, static_cast<float>(k + 1) * game->m_MetaPlanetZOffset);
        EXPECT_FLOAT_EQ(p.x, k % 2 == 0 ? -game->m_MetaPlanetXOffset : game->m_MetaPlanetXOffset);
        MetaPlanetInfos* label = game->m_MetaPlanetLabels[k].Get();
        ASSERT_NE(label, nullptr);
        // The label counts from 1 while GetPlanetName takes an index from 0: index 0 gives "1."
        // and the first name.
        EXPECT_EQ(label->m_PlanetNameText->GetText(),
                  std::to_string(k + 1) + "." + game->GetPlanetName(static_cast<int32_t>(k)));
        EXPECT_FLOAT_EQ(label->GetTransform()->Position().x, p.x < 0 ? game->m_MetaPlanetNameXOffset : -game->m_MetaPlanetNameXOffset);
    }
    EXPECT_EQ(game->m_MetaPlanetLabels[0]->m_PlanetNameText->GetText(), "1.Ferra");
    // The planet list starts over: planet 4 looks like planet 1.
    EXPECT_EQ(game->m_MetaPlanets[1]->GetGameObject()->Name(), "MetaPlanet_2");
    EXPECT_EQ(game->m_MetaPlanets[2]->GetGameObject()->Name(), "MetaPlanet_3");
    EXPECT_EQ(game->m_MetaPlanets[3]->GetGameObject()->Name(), "MetaPlanet_1");

    // Eight links, none travelled, each a ribbon of four vertices.
    ASSERT_EQ(game->m_MetaPlanetLinks.size(), 8u);
    // With no planet left behind yet, even the first link is still ahead.
    for (const engine::Ref<MetaPlanetLink>& link : game->m_MetaPlanetLinks) {
        ASSERT_TRUE(link);
        EXPECT_TRUE(Ahead(link.Get()));
        ASSERT_NE(link->m_LinkRenderer->GetMesh(), nullptr);
        EXPECT_EQ(link->m_LinkRenderer->GetMesh()->VertexCount(), 4);
    }
    // There is no planet to leave on a first flight, so the departure is a bare position: planet
    // 1's own, moved back along z by the start offset.
    EXPECT_FALSE(game->m_FromMetaPlanet);
    EXPECT_EQ(game->m_ToMetaPlanet.Get(), game->m_MetaPlanets[0].Get());
    EXPECT_EQ(game->m_MetaPlanetFromPos,
              game->m_MetaPlanetToPos - Vector3(0, 0, game->m_MetaSpaceshipStartZOffset));

    // The ship starts behind planet 1, on its way to planet 1's camera side.
    ASSERT_GT(RunUntilShip(600), 0.0);
    // The camera is read once the ship is there, because the expected path depends on the camera's
    // position at departure.
    MainCamera* camera = SingletonMB<MainCamera>::Instance();
    Vector3 start;
    Vector3 end;
    ExpectedPath(game, camera->GetTransform()->Position(), start, end);
    // The tolerance of one unit leaves room for the ship having already moved a little when it is
    // first seen.
    EXPECT_LT(Vector3::Distance(Ship()->GetTransform()->Position(), start), 1.0f);
    EXPECT_TRUE(Unreached(game->m_MetaPlanets[0].Get()));

    // Landing starts the fade; at its end "GameplayStarted" is on disk and planet 1 loads.
    EXPECT_FALSE(ExistsOnDisk(SaveManager::c_PlayerFile) &&
                 OnDisk(SaveManager::c_PlayerFile, "GameplayStarted") == platform::SaveValue(true));
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 900));
    EXPECT_EQ(OnDisk(SaveManager::c_PlayerFile, "GameplayStarted"), platform::SaveValue(true));
    // The second INITIALIZE->LOADING shows that the game flow starts over after the map, instead
    // of going straight from META_VIEW to GAME.
    EXPECT_EQ(m_Phases, (Phases{"INITIALIZE->LOADING", "LOADING->META_VIEW", "INITIALIZE->LOADING", "LOADING->GAME"}));
    EXPECT_EQ(Game()->GetLevel()->GetGameObject()->Name(), "Planet1");
    EXPECT_EQ(Save()->GetLevel(), 1);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<MetaPlanet>(true).empty());
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(PlanetMapTest, ArrivingAtPlanetThreeReachesTheFirstTwoScrollsBackToItAndFliesFromPlanetTwo) {
    // The save puts the player on planet 2, so the launch below leads to planet 3.
    SavedBefore("Level", platform::SaveValue(int32_t{2}));
    RemoteReady();
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    ASSERT_EQ(Game()->GetLevel()->GetGameObject()->Name(), "Planet2");
    // The phases are changed by hand, which skips repairing the ship. LAUNCH has already raised
    // the saved level to 3 before the map opens, and the map takes its destination from there on.
    Fsm()->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    Fsm()->ChangePhase(GamePhase::LAUNCH);
    ASSERT_EQ(Save()->GetLevel(), 3);
    // Taken before the map opens, so that the departure time measured later includes the hold and
    // the whole scroll.
    const double opened = engine::Time::GameTime();
    Fsm()->ChangePhase(GamePhase::META_VIEW);
    GameManager* game = Game();
    MetaView* map = SingletonMB<MetaView>::Instance();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsVisible());

    // Planet 1 reached, planet 2 (just left) and planets 3 to 11 not yet.
    ASSERT_EQ(game->m_MetaPlanets.size(), 11u);
    // The map reaches eight planets past the destination in both tests: 1 + 8 = 9 on the first
    // flight, 3 + 8 = 11 here.
    EXPECT_TRUE(Reached(game->m_MetaPlanets[0].Get()));
    // Planet 2 is still unlit although its outgoing link is already drawn as travelled; it lights
    // up when the ship leaves it.
    for (size_t k = 1; k < 11; ++k) EXPECT_TRUE(Unreached(game->m_MetaPlanets[k].Get())) << "planet " << k + 1;
    EXPECT_EQ(game->m_FromMetaPlanet.Get(), game->m_MetaPlanets[1].Get());
    EXPECT_EQ(game->m_ToMetaPlanet.Get(), game->m_MetaPlanets[2].Get());
    EXPECT_EQ(game->m_MetaPlanetFromPos, game->m_MetaPlanets[1]->GetTransform()->Position());
    EXPECT_EQ(game->m_MetaPlanetToPos, game->m_MetaPlanets[2]->GetTransform()->Position());
    EXPECT_EQ(game->m_MetaPlanetLabels[2]->m_PlanetNameText->GetText(), "3." + game->GetPlanetName(2));

    // Links 1-2 and 2-3 travelled, with their effect at the planet they leave.
    ASSERT_EQ(game->m_MetaPlanetLinks.size(), 10u);
    for (size_t k = 0; k < 10; ++k) {
        MetaPlanetLink* link = game->m_MetaPlanetLinks[k].Get();
        // Link k joins planets k + 1 and k + 2, so k = 0 and k = 1 are the links 1-2 and 2-3.
        EXPECT_TRUE(k <= 1 ? Travelled(link) : Ahead(link)) << "link " << k + 1 << "-" << k + 2;
    }
    EXPECT_EQ(game->m_MetaPlanetLinks[1]->m_LinkEffect->GetTransform()->Position(),
              game->m_MetaPlanets[1]->GetTransform()->Position());

    // The scroll: five planet spacings past planet 3's view, held a second, then back to it
    // over the transition's duration.
    MainCamera* camera = SingletonMB<MainCamera>::Instance();
    const float z = game->m_MetaPlanetZOffset;
    // Planet 3 stands at three spacings, and the view stops short of it by the camera's start
    // offset. With a spacing of 10 and an offset of 4, the target is 26 and the scroll starts from
    // 76.
    const float target = 3.0f * z - game->m_MetaCameraStartZOffset;
    EXPECT_FLOAT_EQ(game->m_MetaScrollTarget, target);
    EXPECT_FLOAT_EQ(camera->m_MetaScrollZ, target + 5.0f * z);
    RunFrames(54, c_Frame);  // 0.9 s
    EXPECT_FLOAT_EQ(camera->m_MetaScrollZ, target + 5.0f * z);
    // The scroll value is relative: the camera's real z adds its own map offset to it.
    EXPECT_NEAR(camera->GetTransform()->Position().z, camera->m_MetaOffset.z + target + 5.0f * z, 1e-3f);
    // Six frames complete the one-second hold and six more go 0.1 s into the scroll, so the camera
    // must have moved but not arrived.
    RunFrames(6 + 6, c_Frame);
    EXPECT_LT(camera->m_MetaScrollZ, target + 5.0f * z);
    EXPECT_GT(camera->m_MetaScrollZ, target);
    EXPECT_FALSE(Ship());

    // The ship leaves when the scroll ends, from planet 2 lit up with its animation.
    const double flown = RunUntilShip(600);
    ASSERT_GT(flown, 0.0);
    // One second of hold plus the transition. Three frames of slack cover the steps at which the
    // timers and the ship's creation fall.
    EXPECT_NEAR(flown - opened, 1.0 + game->m_MetaTransitionDuration, 3.0 * c_Frame);
    EXPECT_FLOAT_EQ(camera->m_MetaScrollZ, target);
    EXPECT_TRUE(game->m_MetaPlanets[1]->IsActivating());
    Vector3 start;
    Vector3 end;
    ExpectedPath(game, camera->GetTransform()->Position(), start, end);
    EXPECT_LT(Vector3::Distance(Ship()->GetTransform()->Position(), start), 1.0f);
    // References, not plain pointers: the ship is destroyed on landing, and the loop below ends
    // when its reference turns empty.
    engine::Ref<MetaSpaceShip> ship(Ship());
    engine::Ref<MetaPlanet> arrival(game->m_MetaPlanets[2].Get());

    // It lands on planet 3's camera side, which pulses; the fade starts and the old level goes.
    for (int32_t k = 0; k < 600 && ship; ++k) RunFrames(1, c_Frame);
    ASSERT_FALSE(ship);
    // The lighting animation seen at departure has finished by the time the ship lands.
    EXPECT_TRUE(Reached(game->m_MetaPlanets[1].Get()));
    ASSERT_TRUE(arrival);
    EXPECT_TRUE(arrival->IsPulsing());
    EXPECT_TRUE(map->IsLoading());
    // The old planet is already gone at landing, while the map is still shown and before the next
    // planet is loaded.
    EXPECT_FALSE(game->m_CurrentLevel);
    EXPECT_NE(engine::GameObject::Find("MetaLandingFX"), nullptr);

    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 900));
    EXPECT_EQ(Save()->GetLevel(), 3);
    EXPECT_EQ(Game()->GetLevel()->GetGameObject()->Name(), "Planet3");
    // A second Level here would mean that the planet just left had survived the change.
    EXPECT_EQ(engine::Object::FindObjectsOfType<Level>(true).size(), 1u);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(PlanetMapTest, OnPlanetOneTheHUDsMiniMapLightsTheStartZoneAndATapOnItGivesTheAstronautBack) {
    std::shared_ptr<engine::ScriptedInput> touches = PhoneTouches();
    RemoteReady();
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    RunFrames(60, c_Frame);
    MiniMap* miniMap = SingletonMB<MiniMap>::Instance();
    MapView* view = SingletonMB<MapView>::Instance();
    Player* astronaut = SingletonMB<Player>::Instance();
    ASSERT_NE(miniMap, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(astronaut, nullptr);
    ASSERT_NE(view->CurrentMap(), nullptr);
    EXPECT_EQ(view->m_CurrentMap, 0);

    // The mini-map button shows once the camera has zoomed out.
    ASSERT_TRUE(touches->Tap("Screens/ProgressionView/ZoomButton"));
    RunFrames(90, c_Frame);
    ASSERT_TRUE(touches->Tap("Screens/ProgressionView/MiniMapButton"));
    RunFrames(30, c_Frame);
    EXPECT_TRUE(view->IsVisible());
    // Opening the map blocks the astronaut under the map's own owner key. After closing, both this
    // key and the overall block are checked, so a block left by another owner would show too.
    EXPECT_TRUE(astronaut->IsBlockedBy(MapView::c_BlockOwner));
    // Only the start bubble is inflated on a new planet.
    std::string lit;
    // One character per zone in list order, "1" for lit, so a mismatch shows at once which zones
    // differ.
    for (const engine::Ref<engine::GameObject>& zone : view->CurrentMap()->m_Zones) lit += zone->ActiveSelf() ? "1" : "0";
    EXPECT_EQ(lit, "100000");
    // Map positions are fractions of half the container's size. In a container 800 wide, x = 0.5
    // puts the spot at 0.5 * 800 * 0.5 = 200.
    const engine::Vector2 expected = miniMap->ToMapPosition(astronaut->GetTransform()->Position());
    const engine::Rect world = view->m_WorldContainer->GetRect();
    EXPECT_NEAR(view->m_PlayerSpot->AnchoredPosition().x, expected.x * world.width * 0.5f, 1e-3f);
    EXPECT_NEAR(view->m_PlayerSpot->AnchoredPosition().y, expected.y * world.height * 0.5f, 1e-3f);

    int32_t closed = 0;
    // Subscribed after the map has opened, so the single event counted is the one raised by the
    // tap that closes it.
    engine::Subscription listen = view->onMapOpened.Subscribe([&] { ++closed; });
    touches->TapAt(engine::Vector2(540.0f, 1500.0f));
    RunFrames(30, c_Frame);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_FALSE(astronaut->IsBlockedBy(MapView::c_BlockOwner));
    EXPECT_FALSE(astronaut->IsBlocked());
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

TEST_F(PlanetMapTest, WithoutAShipTemplateTheMapStillFadesToTheNextPlanetAndSaysWhy) {
    // The error is announced before anything can log it, and its count is checked at the end: the
    // map reports it once, not on each frame.
    ExpectLog(engine::LogType::Error, "GameManager: m_MetaSpaceShip is not set or has no MetaSpaceShip");
    SavedBefore("Level", platform::SaveValue(int32_t{2}));
    RemoteReady();
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    // Emptied after planet 2 has loaded and before the map opens, so that the map finds no ship to
    // create.
    Game()->m_MetaSpaceShip = engine::TemplateRef<MetaSpaceShip>();
    // Planets on the axis itself: every label goes to the same side.
    Game()->m_MetaPlanetXOffset = 0.0f;
    Fsm()->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    Fsm()->ChangePhase(GamePhase::LAUNCH);
    Fsm()->ChangePhase(GamePhase::META_VIEW);
    // An x of exactly 0 counts as the positive side, so each label goes to the negative one.
    for (const engine::Ref<MetaPlanetInfos>& label : Game()->m_MetaPlanetLabels)
        EXPECT_FLOAT_EQ(label->GetTransform()->Position().x, -Game()->m_MetaPlanetNameXOffset);

    // No ship means no landing to start the fade, yet the next planet must still load within 15
    // seconds at 60 frames per second.
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 900));
    EXPECT_EQ(m_Phases.back(), "START_TRANSITION->GAME");  // planet 3 opens with its camera move
    EXPECT_FALSE(Ship());
    EXPECT_EQ(m_Log.Count("GameManager: m_MetaSpaceShip is not set or has no MetaSpaceShip"), 1u);
    EXPECT_EQ(Save()->GetLevel(), 3);
    EXPECT_EQ(Game()->GetLevel()->GetGameObject()->Name(), "Planet3");
}

// Each planet's mini-map lights the zones of the bubbles inflated in the save, the islets
// behind their bridges with the bubble that leads to the bridge.
struct MiniMapZonesCase {
    int32_t planet;
    // Names of the bubbles' game objects. An empty list leaves just the zone that is lit from the
    // start.
    std::vector<std::string> inflated;
    std::string lit;
};

// "planet 1, inflated EastCloseBubble, Bubble_North"; the case name is its letters and digits.
std::string Describe(const MiniMapZonesCase& _Case) {
    // This text also becomes the test's name, so two cases must not differ in punctuation alone.
    // An empty list reads "planet 1, inflated none".
    std::string text = "planet " + std::to_string(_Case.planet) + ", inflated";
    if (_Case.inflated.empty()) text += " none";
    for (size_t i = 0; i < _Case.inflated.size(); ++i) text += (i == 0 ? " " : ", ") + _Case.inflated[i];
    return text;
}

// GoogleTest finds this function by argument lookup and uses it to print a failing case; without
// it the struct would be shown as raw bytes.
void PrintTo(const MiniMapZonesCase& _Case, std::ostream* _Out) { *_Out << Describe(_Case); }

class PlanetMiniMapZonesTest : public PlanetMapTest, public ::testing::WithParamInterface<MiniMapZonesCase> {};

TEST_P(PlanetMiniMapZonesTest, TheMiniMapLightsTheZonesOfTheBubblesInflatedInTheSave) {
    const MiniMapZonesCase& c = GetParam();
    SavedBefore("Level", platform::SaveValue(c.planet));
    RemoteReady();
    LoadGameScene();
    // The first session must load the planet because a bubble's state is saved through its game
    // object, which exists once the scene is there.
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    // The bubbles are inflated in an earlier session.
    for (BubbleSpot* bubble : engine::Object::FindObjectsOfType<BubbleSpot>(true))
        for (const std::string& name : c.inflated)
            if (bubble->GetGameObject()->Name() == name)
                Save()->SetObjectState(BubbleSpot::c_SaveKey, bubble->GetGameObject(), 1, false);
    // The states are written out before the store is replaced, so the second load has to take them
    // from the save.
    Save()->StoreCachedFiles();
    NewStore();
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    ASSERT_EQ(Game()->GetLevel()->GetGameObject()->Name(), "Planet" + std::to_string(c.planet));
    MiniMap* miniMap = SingletonMB<MiniMap>::Instance();
    MapView* view = SingletonMB<MapView>::Instance();
    ASSERT_TRUE(miniMap && view && view->CurrentMap());
    // Both lists need the same length for the zones of the planet to match those drawn in the
    // view.
    EXPECT_EQ(miniMap->m_MiniMapZones.size(), view->CurrentMap()->m_Zones.size());
    // Called directly, so the zones are refreshed without opening the map through its buttons.
    miniMap->DisplayMiniMap();
    std::string lit;
    for (const engine::Ref<engine::GameObject>& zone : view->CurrentMap()->m_Zones) lit += zone->ActiveSelf() ? "1" : "0";
    EXPECT_EQ(lit, c.lit);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

// The first zone is lit in every case. One bubble can light several zones: EastCloseBubble adds
// the third and the sixth, NorthWestBubble the second and the third. Together the planet 1 cases
// light each of its six zones at least once.
INSTANTIATE_TEST_SUITE_P(Planets, PlanetMiniMapZonesTest,
                         ::testing::Values(MiniMapZonesCase{1, {}, "100000"},
                                           MiniMapZonesCase{1, {"EastCloseBubble"}, "101001"},
                                           MiniMapZonesCase{1, {"Bubble_North", "SouthCloseBubble", "FarNorthBubble"}, "110110"},
                                           MiniMapZonesCase{2, {}, "100"},
                                           MiniMapZonesCase{2, {"NorthWestBubble"}, "111"}),
                         [](const ::testing::TestParamInfo<MiniMapZonesCase>& _Info) {
                             // GoogleTest accepts neither spaces nor commas in a case name, so the
                             // description is reduced before use.
                             return testsupport::CaseName(Describe(_Info.param));
                         });

}  // namespace
