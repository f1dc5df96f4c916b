/*
 * Drives the game from the boot scene to planet 1, through a launch, and on to planet 2, checking
 * the save files and phase changes on the way. The test forces the three launch phases itself,
 * then only runs frames while the game moves on to the next planet. Pointers to the managers taken
 * on planet 1 are compared again at the end, so they must be read before the launch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "flow/GameManager.h"
#include "flow/LoadingScreen.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Localisation/LocaManager.h"
#include "flow/Notifications/NotificationsManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "monetisation/Ads/AdManager.h"
#include "support/game/GameSceneFixture.h"
#include "ui/Views/LoadingView.h"
#include "ui/Views/MetaView.h"

namespace {

using Phases = std::vector<std::string>;

class BootToNextPlanetTest : public outpost::gametest::GameSceneTest {};

TEST_F(BootToNextPlanetTest, TheBootSceneLoadsPlanetOneAndLaunchingFromItStartsPlanetTwo) {
    RemoteReady();
    ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
    LoadingScreen* loading = SingletonMB<LoadingScreen>::Instance();
    ASSERT_NE(loading, nullptr);
    // At 60 frames per second this is half a second, short of the loader's one-second wait, so
    // progress is still zero and the active scene unchanged.
    RunFrames(30);
    EXPECT_TRUE(loading->IsShown());
    ASSERT_NE(SingletonMB<LoadingView>::Instance(), nullptr);
    EXPECT_TRUE(SingletonMB<LoadingView>::Instance()->IsVisible());
    EXPECT_EQ(loading->Progression(), 0.0f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Boot");  // the loader waits a second first

    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 300));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
    EXPECT_EQ(m_Phases, (Phases{"INITIALIZE->LOADING", "LOADING->GAME"}));
    EXPECT_EQ(Game()->GetLevel()->GetGameObject()->Name(), "Planet1");
    AdManager* ads = AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    NotificationsManager* notifications = NotificationsManager::Instance();
    LocaManager* loca = SingletonMB<LocaManager>::Instance();
    ASSERT_NE(notifications, nullptr);
    ASSERT_NE(loca, nullptr);

    // Planet 1 leaves state in its own save file.
    Save()->SetFoodDepotQuantity(3);
    // Puts the level file on disk now; the later check that launching removes it would prove
    // nothing if the file had never existed.
    Save()->StoreCachedFiles();
    ASSERT_TRUE(ExistsOnDisk(SaveManager::c_LevelFile));

    // The ship is repaired, the astronaut walks aboard, it takes off.
    Fsm()->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    Fsm()->ChangePhase(GamePhase::LAUNCH);
    // Entering LAUNCH already moves the saved level to 2 and drops planet 1's file, before the map
    // is shown.
    EXPECT_EQ(OnDisk(SaveManager::c_PlayerFile, "Level"), platform::SaveValue(int32_t{2}));
    EXPECT_FALSE(ExistsOnDisk(SaveManager::c_LevelFile));
    Fsm()->ChangePhase(GamePhase::META_VIEW);
    EXPECT_FALSE(Game()->GetLevel()->GetGameObject()->ActiveSelf());
    MetaView* map = SingletonMB<MetaView>::Instance();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsVisible());

    ASSERT_TRUE(RunUntilPhase(GamePhase::START_TRANSITION, 600));
    EXPECT_EQ(SingletonMB<Level>::Instance()->GetGameObject()->Name(), "Planet2");
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 600));
    // The second INITIALIZE->LOADING has no META_VIEW exit before it: the phases start afresh with
    // the reload. Unlike the first boot, this pass reaches GAME through START_TRANSITION.
    EXPECT_EQ(m_Phases, (Phases{"INITIALIZE->LOADING", "LOADING->GAME", "GAME->WAITING_TO_LAUNCH",
                                "WAITING_TO_LAUNCH->LAUNCH", "LAUNCH->META_VIEW", "INITIALIZE->LOADING",
                                "LOADING->START_TRANSITION", "START_TRANSITION->GAME"}));
    EXPECT_EQ(Save()->GetLevel(), 2);
    EXPECT_EQ(Save()->GetLevelName(), "Planet2");
    EXPECT_EQ(Save()->GetFoodQuantity(), 0);  // planet 2 starts from an empty level file
    // Planet 1 was switched off for the map, so a count of one leaves room for Planet2 alone.
    EXPECT_EQ(engine::Object::FindObjectsOfType<Level>(true).size(), 1u);
    // The persistent managers were made once and survived the reload.
    EXPECT_EQ(AdManager::Instance(), ads);
    // The same pointer could still hide a second copy, which the count would reveal.
    EXPECT_EQ(engine::Object::FindObjectsOfType<AdManager>(true).size(), 1u);
    EXPECT_EQ(NotificationsManager::Instance(), notifications);
    EXPECT_EQ(SingletonMB<LocaManager>::Instance(), loca);
    EXPECT_EQ(engine::Object::FindObjectsOfType<LocaManager>(true).size(), 1u);
    EXPECT_EQ(m_Log.Count("There is more than one manager"), 0u);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

}  // namespace
