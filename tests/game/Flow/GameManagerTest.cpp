/*
 * Loads the Game scene under a stepped clock and checks what the manager makes of a saved level,
 * remote variables, play time and network state. Most tests follow one order: write the save, make
 * the remote variables ready, load the scene, then step frames until a phase is reached and read
 * the result. The save and the remote payload have to be in place before the load, because the
 * planet, the music and the first phases follow from them. Phase changes gather in m_Phases as
 * "FROM->TO" texts and log lines in m_Log, so a test can check a whole sequence after the fact.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/rendering/RenderSettings.h"
#include "flow/GameManager.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Sound/SoundManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/Player.h"
#include "support/game/GameSceneFixture.h"
#include "ui/Views/NoInternetView.h"
#include "ui/Views/RatePopUpView.h"

namespace {

using Phases = std::vector<std::string>;

class GameManagerTest : public outpost::gametest::GameSceneTest {
protected:
    // A value in the Player file before the scene loads, as an earlier session left it.
    void SavedBefore(const std::string& _Key, platform::SaveValue _Value) {
        Store().LoadIntoCache(SaveManager::c_PlayerFile);
        Store().Save(_Key, std::move(_Value), SaveManager::c_PlayerFile);
    }
    // Gives an empty string when the sound manager, its source or the clip is missing, so a
    // comparison with an expected clip name fails with a readable message instead of a null
    // access.
    static std::string MusicPlaying() {
        SoundManager* sound = SingletonMB<SoundManager>::Instance();
        engine::AudioSource* music = sound ? sound->m_MusicSource.Get() : nullptr;
        // A clip that is assigned but stopped counts as no music, because the name is read only
        // while the source plays.
        return music && music->IsPlaying() && music->Clip() ? music->Clip()->Name() : std::string();
    }
};

// The planets of the content: planet 1 has 19 missions, planet 2 has 13, planet 3 has 15.
TEST_F(GameManagerTest, TheSavedLevelPicksThePlanetItsMissionStartAndItsMusicAndTheListStartsOver) {
    // ChooseLevel is called directly on the loaded manager, so one scene load serves all the
    // cases; the scene supplies the planet list.
    LoadGameScene();
    // The level index is the saved level minus one and the world index is its remainder by the
    // three planets: saved level 7 gives level index 6 and world 0. The legacy start adds up the
    // missions of the planets before it, so level 3 starts at 19 + 13 = 32 and level 7 at two full
    // rounds, 2 * 47 = 94. The music alternates with the level index, not with the world, which is
    // why planet 1 has MainLoop_1 at level 1 but MainLoop_2 at level 4.
    struct Case {
        int32_t saved, levelIndex, worldIndex, legacyStart;
        const char* music;
    };
    // Three planets of 19, 13 and 15 missions.
    for (const Case& c : {Case{1, 0, 0, 0, "MainLoop_1"}, Case{2, 1, 1, 19, "MainLoop_2"}, Case{3, 2, 2, 32, "MainLoop_1"},
                          Case{4, 3, 0, 47, "MainLoop_2"}, Case{7, 6, 0, 94, "MainLoop_1"}}) {
        SCOPED_TRACE("saved level " + std::to_string(c.saved));
        // A new result for each case, so no field can pass on a value left by the case before.
        GameManager::LevelChoice choice;
        ASSERT_TRUE(Game()->ChooseLevel(c.saved, choice));
        EXPECT_EQ(choice.levelIndex, c.levelIndex);
        EXPECT_EQ(choice.worldIndex, c.worldIndex);
        EXPECT_EQ(choice.legacyGoalStartIndex, c.legacyStart);
        EXPECT_EQ(choice.musicKey, c.music);
    }
}

TEST_F(GameManagerTest, ASavedLevelBelowOneLoadsTheFirstPlanetInsteadOfIndexingBeforeTheList) {
    ExpectLog(engine::LogType::Warning, "is below 1; loading planet 1");
    LoadGameScene();
    GameManager::LevelChoice choice;
    // Zero is the nearest value below the valid range; as level minus one it would stand for list
    // position -1.
    ASSERT_TRUE(Game()->ChooseLevel(0, choice));
    EXPECT_EQ(choice.worldIndex, 0);
    EXPECT_EQ(choice.legacyGoalStartIndex, 0);
    // A value further below matters too: -5 gives -6, whose remainder by three is 0, so it would
    // reach a different path than 0 does if only the remainder were guarded.
    ASSERT_TRUE(Game()->ChooseLevel(-5, choice));
    EXPECT_EQ(choice.worldIndex, 0);
}

TEST_F(GameManagerTest, AnEmptyPlanetListIsAContentErrorNotADivisionByZero) {
    // A bare manager: no planets, no names, none of the persistent templates.
    ExpectLog(engine::LogType::Error, "GameManager: m_");
    // The content errors are raised while the component is added, so the error count and the log
    // can be read right after this line without stepping a frame.
    auto* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    EXPECT_GT(engine::ContentLog::ErrorCount(), 0);
    EXPECT_TRUE(m_Log.Contains("m_Levels lists no planet"));
    EXPECT_TRUE(m_Log.Contains("m_PlanetNameLocaKeys lists no planet name"));
    GameManager::LevelChoice choice;
    // With no planet to choose, the call reports failure through its return value, and the name
    // lookup below falls back to an empty string.
    EXPECT_FALSE(game->ChooseLevel(1, choice));
    EXPECT_EQ(game->GetPlanetName(3), "");
}

TEST_F(GameManagerTest, PlanetNamesCycleThroughTheirKeys) {
    LoadGameScene();
    EXPECT_EQ(Game()->GetPlanetName(0), "Ferra");
    EXPECT_EQ(Game()->GetPlanetName(1), "Glacius");
    // An index past the end of the key list wraps round to its start instead of failing.
    EXPECT_EQ(Game()->GetPlanetName(6), "Ferra");
}

// One saved level and all that a load from it should lead to; the phases are listed in the order
// they happen.
struct LoadCase {
    int32_t savedLevel;
    const char* levelName;
    int32_t totalGoalsIndex;  // what the one-time mission-counter migration writes
    const char* music;
    Phases phases;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LoadCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const LoadCase& _Case, std::ostream* _Out) { *_Out << "saved level " << _Case.savedLevel; }

// Adds only the parameter interface, because the fixture already brings in the GoogleTest base
// class; TestWithParam would bring in a second one.
class LevelLoadingTest : public GameManagerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LevelLoadingTest, TheSavedPlanetLoadsWithItsMusicAndOpensAsItsLevelSays) {
    const LoadCase& c = GetParam();
    SavedBefore("Level", platform::SaveValue(c.savedLevel));
    RemoteReady();
    LoadGameScene();
    // Stops the test if the phase is never reached, since the checks below read the level that the
    // load creates.
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));

    EXPECT_EQ(m_Phases, c.phases);
    ASSERT_NE(Game()->GetLevel(), nullptr);
    // The manager's pointer and the singleton must name the same object, so that code using either
    // one works on the same level.
    EXPECT_EQ(Game()->GetLevel(), SingletonMB<Level>::Instance());
    EXPECT_EQ(Game()->GetLevel()->GetGameObject()->Name(), c.levelName);
    EXPECT_EQ(Save()->GetLevelName(), c.levelName);
    // The expected number is the planet's legacy start plus one, as in 19 + 1 = 20 for saved level
    // 2.
    EXPECT_EQ(Save()->CurrentTotalGoalsIndex(), c.totalGoalsIndex);
    EXPECT_TRUE(Save()->GoalStepTrackingSwitched());
    EXPECT_TRUE(Save()->IsGameplayStarted());
    EXPECT_EQ(MusicPlaying(), c.music);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_FLOAT_EQ(engine::RenderSettings::FogStartDistance(), Game()->m_InGameFogRange.x);
    EXPECT_FLOAT_EQ(engine::RenderSettings::FogEndDistance(), Game()->m_InGameFogRange.y);
    // One line exactly: the initial map check runs once in a load.
    EXPECT_EQ(m_Log.Count("[Variax] Check initial metamap status : False"), 1u);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

// The last argument names each case after its saved level, as in "Level2"; GoogleTest needs these
// names to be unique, so two cases cannot share a saved level.
INSTANTIATE_TEST_SUITE_P(
    SavedLevels, LevelLoadingTest,
    ::testing::Values(
        // The first planet skips its opening camera move; on a fresh install the migration
        // keeps the counter at 0 and the first mission's start numbers it 1.
        LoadCase{1, "Planet1", 1, "MainLoop_1", {"INITIALIZE->LOADING", "LOADING->GAME"}},
        // After the 19 missions of planet 1 (the migrated number counts as started).
        LoadCase{2, "Planet2", 20, "MainLoop_2", {"INITIALIZE->LOADING", "LOADING->START_TRANSITION", "START_TRANSITION->GAME"}},
        LoadCase{3, "Planet3", 33, "MainLoop_1", {"INITIALIZE->LOADING", "LOADING->START_TRANSITION", "START_TRANSITION->GAME"}},
        // Past the end of the list: planet 1 again, after the 19 + 13 + 15 missions of the first round.
        LoadCase{4, "Planet1", 48, "MainLoop_2", {"INITIALIZE->LOADING", "LOADING->GAME"}}),
    [](const ::testing::TestParamInfo<LoadCase>& _Info) { return "Level" + std::to_string(_Info.param.savedLevel); });

TEST_F(GameManagerTest, RemoteVariablesReadyAtBootLaunchAtOnce) {
    RemoteReady();
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    // No "INITIALIZE->INITIALIZE" entry here: that one appears when the variables are still
    // missing at boot, as the next test shows.
    EXPECT_EQ(m_Phases, (Phases{"INITIALIZE->LOADING", "LOADING->GAME"}));
    EXPECT_TRUE(m_Log.Contains("Variax is initalized"));
}

TEST_F(GameManagerTest, RemoteVariablesNotReadyHoldTheLevelBackUntilTheyAre) {
    LoadGameScene();
    RunFrames(120);
    // The wait shows as a single re-entry of INITIALIZE, not as one entry per frame.
    EXPECT_EQ(m_Phases, (Phases{"INITIALIZE->INITIALIZE"}));
    EXPECT_EQ(Game()->GetLevel(), nullptr);
    // Checked beside the manager's pointer, so that a level placed in the scene but not yet handed
    // to the manager would be noticed.
    EXPECT_EQ(SingletonMB<Level>::Instance(), nullptr);

    RemoteReady();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    EXPECT_EQ(m_Phases, (Phases{"INITIALIZE->INITIALIZE", "INITIALIZE->LOADING", "LOADING->GAME"}));
    EXPECT_NE(Game()->GetLevel(), nullptr);
}

TEST_F(GameManagerTest, MalformedRemotePayloadsAreLoggedAndTheLevelStillStarts) {
    ExpectLog(engine::LogType::Error, "[Utilities] Malformed JSON payload for ");
    // The outer object is valid JSON whose values are texts holding JSON of their own. Only the
    // inner texts are broken, one cut off in the middle and one not JSON at all, so the failure
    // belongs to each single variable and not to the payload as a whole.
    RemoteReady(R"({"BUBBLE_SPOTS_CONFIG_WORLD1": "{\"bubbles\": [ {\"name\": ", "REPAIRABLES_CONFIG_WORLD1": "not json"})");
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 300));
    EXPECT_TRUE(m_Log.Contains("Malformed JSON payload for BUBBLE_SPOTS_CONFIG_WORLD1"));
    EXPECT_TRUE(m_Log.Contains("Malformed JSON payload for REPAIRABLES_CONFIG_WORLD1"));
    Level* level = Game()->GetLevel();
    ASSERT_NE(level, nullptr);
    // A failed parse still leaves a config object, with its bubble list unset and its bridge list
    // empty, so a reader of the config must test the bubble list before using it.
    ASSERT_TRUE(level->BubblesConfig().has_value());
    EXPECT_FALSE(level->BubblesConfig()->bubbles.has_value());
    ASSERT_TRUE(level->RepairablesConfig().has_value());
    EXPECT_TRUE(level->RepairablesConfig()->bridges.empty());
}

TEST_F(GameManagerTest, ARemoteBubblePayloadReachesTheLevelOfItsWorld) {
    // The config travels as a text inside the JSON, hence the escaped quotes. WORLD1 is the
    // variable for the first planet, which a fresh save loads.
    RemoteReady(R"({"BUBBLE_SPOTS_CONFIG_WORLD1": "{\"bubbles\": [{\"name\": \"Bubble_A\", \"tiers\": []}]}"})");
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 300));
    const auto& config = Game()->GetLevel()->BubblesConfig();
    ASSERT_TRUE(config && config->bubbles);
    ASSERT_EQ(config->bubbles->size(), 1u);
    EXPECT_EQ(config->bubbles->front().name, "Bubble_A");
}

TEST_F(GameManagerTest, PlayTimeCountsShortFramesOnlyAndIsSavedEveryFifteenSeconds) {
    RemoteReady();
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    // Frames stepped on the way to GAME may already have counted, so the checks measure the
    // difference from here.
    const float start = Game()->GetGameplayDuration();
    // Ten frames of 0.1 s add 1.0 s, while the single 0.6 s frame that follows adds nothing at
    // all, not even a capped part.
    RunFrames(10, 0.1);
    EXPECT_NEAR(Game()->GetGameplayDuration() - start, 1.0f, 1e-4f);
    Rt().Step(0.6);  // the first frame after a pause
    EXPECT_NEAR(Game()->GetGameplayDuration() - start, 1.0f, 1e-4f);

    // Nothing is saved before 15 s of game clock; then the running total is.
    while (Save()->GetGameplayDuration() == 0.0f && engine::Time::GameTime() < 20.0f) RunFrames(1, 0.1);
    // The loop above gives up at 20 s, so a save that never comes fails the upper bound below
    // instead of hanging the test.
    EXPECT_GT(engine::Time::GameTime(), 15.0f);
    EXPECT_LT(engine::Time::GameTime(), 15.3f);
    const float saved = Save()->GetGameplayDuration();
    // The loop stops on the frame of the save, so equality means that the frame's own time was
    // added before the total was written.
    EXPECT_FLOAT_EQ(saved, Game()->GetGameplayDuration());
    // The analytics values read the same play time.
    ASSERT_TRUE(TrackerManager::s_Ports.GameplayDuration);
    EXPECT_FLOAT_EQ(TrackerManager::s_Ports.GameplayDuration(), Game()->GetGameplayDuration());
    RunFrames(100, 0.1);  // 10 s later: not yet due again
    EXPECT_FLOAT_EQ(Save()->GetGameplayDuration(), saved);
    // Another 6 s brings the time since the first save to 16 s, past the next 15 s mark.
    RunFrames(60, 0.1);
    EXPECT_GT(Save()->GetGameplayDuration(), saved);
}

TEST_F(GameManagerTest, PlayTimeResumesFromTheSaveAndStopsOutsideGame) {
    SavedBefore("GameplayDuration", platform::SaveValue(100.0f));
    RemoteReady();
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    // At least 100 and not exactly, since frames that ran before this line may have counted.
    EXPECT_GE(Game()->GetGameplayDuration(), 100.0f);
    Fsm()->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    const float atEnd = Game()->GetGameplayDuration();
    // These 0.1 s frames are short enough to count in GAME, so only the phase can be what holds
    // the total still.
    RunFrames(30, 0.1);
    EXPECT_FLOAT_EQ(Game()->GetGameplayDuration(), atEnd);
}

TEST_F(GameManagerTest, TheRatingPromptShowsOnceAtItsDelayAndNeverAfterAReload) {
    SavedBefore("GameplayDuration", platform::SaveValue(418.0f));
    RemoteReady();
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    // The numbers in this test rest on this delay: the save starts 2 s before it, and the first 15
    // frames bring the total to about 419.5.
    ASSERT_FLOAT_EQ(Game()->m_RateDelay, 420.0f);
    RatePopUpView* view = SingletonMB<RatePopUpView>::Instance();
    ASSERT_NE(view, nullptr);
    int32_t shows = 0;
    // OnShow belongs to the class and not to one view, so the same counter goes on counting after
    // the scene is loaded again.
    engine::Subscription counting = RatePopUpView::OnShow.Subscribe([&] { ++shows; });
    RunFrames(15, 0.1);
    EXPECT_EQ(shows, 0);
    while (Game()->GetGameplayDuration() < 420.0f) {
        EXPECT_EQ(shows, 0);
        RunFrames(1, 0.1);
    }
    // The loop ends on the frame that reaches the delay, so the prompt has to appear on that very
    // frame.
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_TRUE(Save()->HasRatingPopupAlreadyBeenSeen());
    view->NotNowButton();
    RunFrames(100, 0.1);
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(view->IsVisible());

    // The save is kept across this load, with the play time already past the delay, so only the
    // stored "seen" flag can keep the prompt away.
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    RatePopUpView* again = SingletonMB<RatePopUpView>::Instance();
    ASSERT_NE(again, nullptr);
    // The load creates a new view; the old pointer serves for this comparison only and must not be
    // dereferenced any more.
    EXPECT_NE(again, view);
    RunFrames(100, 0.1);
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(again->IsVisible());
}

TEST_F(GameManagerTest, OfflineWithTheInternetBlockOnPlayIsBlockedAndCheckedAgainThreeSecondsAfterARetry) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    RemoteReady(R"({"INTERNET_BLOCK_ENABLE": true})");
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    Player* player = SingletonMB<Player>::Instance();
    ASSERT_NE(player, nullptr);
    // Records each event in order, so a repeated or a missing change shows up, which the player's
    // current state alone would hide.
    std::vector<bool> blocked;
    engine::Subscription listen = player->onPlayerBlocked.Subscribe([&](bool _Blocked) { blocked.push_back(_Blocked); });

    // The game clock has not passed 3 s yet: no check.
    ASSERT_LT(engine::Time::GameTime(), 3.0f);
    RunTo(2.9);
    EXPECT_FALSE(player->IsBlocked());
    RunTo(3.1);
    NoInternetView* screen = SingletonMB<NoInternetView>::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(player->IsBlocked());
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_TRUE(Game()->IsNoInternetShown());
    RunFrames(600);  // no check while the screen shows
    EXPECT_EQ(blocked, (std::vector<bool>{true}));

    // Taken before the button is pressed, because the 3 s until the next check are measured from
    // the press and not from the end of the fade.
    const double retryAt = engine::Time::TimeAsDouble();
    screen->OnRetryButton();
    // The player is released at once, while the screen still needs some frames to fade out.
    EXPECT_FALSE(player->IsBlocked());
    RunFrames(30);  // its fade out
    EXPECT_FALSE(screen->IsVisible());
    RunTo(retryAt + 2.9);
    EXPECT_FALSE(player->IsBlocked());
    RunTo(retryAt + 3.1);
    EXPECT_TRUE(player->IsBlocked());
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_EQ(blocked, (std::vector<bool>{true, false, true}));

    // Back online: the retry's next check finds the device reachable.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Calls the manager directly rather than through the screen's button; the player is released
    // and no later check adds another "true".
    Game()->OnNoInternetRetry();
    RunFrames(600);
    EXPECT_FALSE(player->IsBlocked());
    EXPECT_EQ(blocked, (std::vector<bool>{true, false, true, false}));
}

TEST_F(GameManagerTest, OfflineWithTheInternetBlockOffNeverBlocks) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // The same offline device as in the test above, but without INTERNET_BLOCK_ENABLE in the
    // payload.
    RemoteReady();
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME));
    RunFrames(600);
    EXPECT_FALSE(SingletonMB<Player>::Instance()->IsBlocked());
    EXPECT_FALSE(Game()->IsNoInternetShown());
}

TEST_F(GameManagerTest, AFreshInstallWithTheInitialMapFliesToPlanetOneBeforeItLoads) {
    RemoteReady(R"({"INITIAL_META_MAP": true})");
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::META_VIEW));
    EXPECT_EQ(m_Phases, (Phases{"INITIALIZE->LOADING", "LOADING->META_VIEW"}));
    EXPECT_TRUE(m_Log.Contains("[Variax] Check initial metamap status : True"));
    EXPECT_FALSE(Save()->IsGameplayStarted());
    EXPECT_EQ(Game()->GetLevel(), nullptr);
    EXPECT_FLOAT_EQ(engine::RenderSettings::FogEndDistance(), Game()->m_MetaFogRange.y);

    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 600));
    // No entry leaves META_VIEW: the flow starts over from INITIALIZE, and this second pass goes
    // straight to GAME.
    EXPECT_EQ(m_Phases, (Phases{"INITIALIZE->LOADING", "LOADING->META_VIEW", "INITIALIZE->LOADING", "LOADING->GAME"}));
    EXPECT_TRUE(Save()->IsGameplayStarted());
    EXPECT_EQ(Save()->GetLevel(), 1);
    EXPECT_EQ(Game()->GetLevel()->GetGameObject()->Name(), "Planet1");
}

TEST_F(GameManagerTest, TheTutorialEndIsSavedThenAnnounced) {
    LoadGameScene();
    bool savedWhenAnnounced = false;
    // Reads the save inside the listener, so the test fails if the event comes before the save and
    // also if it never comes.
    engine::Subscription listen =
        Game()->onTutoDone.Subscribe([&] { savedWhenAnnounced = Save()->IsTutoDone(); });
    Game()->SetTutoDone();
    EXPECT_TRUE(savedWhenAnnounced);
}

}  // namespace
