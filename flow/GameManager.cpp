/*
 * Runs the game scene: it reacts to phase changes, loads the level that the save asks for, and
 * keeps the play clock. Awake gathers the scene's managers, fills the ports of lower layers and
 * subscribes to the events that drive the rest. LOADING starts LoadLevelRoutine, which either
 * opens the planet map or creates a level and moves on to the next phase. Leaving the map calls
 * LoadLevel, which loads the game scene again. Update works only while m_IsPlaying is set, and
 * there it counts play time, checks the connection and shows the rating prompt.
 */
#include "flow/GameManager.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/ContentLog.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input/Input.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "engine/rendering/RenderSettings.h"
#include "framework/Data/RemoteConfigData.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Flow/ScenePorts.h"
#include "framework/Localisation/LocaManager.h"
#include "flow/Notifications/NotificationsManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Sound/SoundManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/Level.h"
#include "monetisation/Ads/AdManager.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/Player.h"
#include "gameplay/world/CircleManager.h"
#include "gameplay/world/Meta/MetaPlanetInfos.h"
#include "gameplay/world/Meta/MetaPlanetLink.h"
#include "gameplay/world/Meta/MetaSpaceShip.h"
#include "ui/Views/MainMenuView.h"
#include "ui/Views/MetaView.h"
#include "ui/Views/NoInternetView.h"
#include "ui/Views/RatePopUpView.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/missions/GoalStep.h"
#include "flow/Rate/RateManager.h"

namespace {

// The owner under which the no-connection pause holds the astronaut.
constexpr const char* c_NoInternetBlockOwner = "GameManager.NoInternet";

// a mod b in [0, b) for b > 0, also for a negative a.
int32_t PositiveMod(int64_t _A, int32_t _B) {
    // The remainder takes the sign of _A, so -1 with _B = 5 gives -1 and is moved up to 4.
    int64_t r = _A % _B;
    return static_cast<int32_t>(r < 0 ? r + _B : r);
}

}  // namespace

// m_Levels and m_PlanetNameLocaKeys are separate lists, each wrapped by its own size. Their
// entries must stay in the same order for a planet to show its own name.
void GameManager::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_MinBubbleTimerDurationForRV", m_MinBubbleTimerDurationForRV);
    _Visitor.Field("m_RateDelay", m_RateDelay);
    _Visitor.Field("m_AdManagerPrefab", m_AdManagerPrefab);
    _Visitor.Field("m_NotificationsManagerPrefab", m_NotificationsManagerPrefab);
    _Visitor.Field("m_LocaManagerPrefab", m_LocaManagerPrefab);
    _Visitor.Field("m_Levels", m_Levels);
    _Visitor.Field("m_PlanetNameLocaKeys", m_PlanetNameLocaKeys);
    _Visitor.Field("m_InGameFogRange", m_InGameFogRange);
    _Visitor.Field("m_MetaFogRange", m_MetaFogRange);
    _Visitor.Field("m_MetaPlanetXOffset", m_MetaPlanetXOffset);
    _Visitor.Field("m_MetaPlanetNameXOffset", m_MetaPlanetNameXOffset);
    _Visitor.Field("m_MetaSpaceshipStartZOffset", m_MetaSpaceshipStartZOffset);
    _Visitor.Field("m_MetaCameraStartZOffset", m_MetaCameraStartZOffset);
    _Visitor.Field("m_MetaPlanetZOffset", m_MetaPlanetZOffset);
    _Visitor.Field("m_MetaPlanetRadius", m_MetaPlanetRadius);
    _Visitor.Field("m_MetaSpaceShip", m_MetaSpaceShip);
    _Visitor.Field("m_MetaPlanetLink", m_MetaPlanetLink);
    _Visitor.Field("m_MetaPlanetInfos", m_MetaPlanetInfos);
    _Visitor.Field("m_MetaTransitionDuration", m_MetaTransitionDuration);
    _Visitor.Field("m_MetaTransitionCurve", m_MetaTransitionCurve);
}

// ---------------------------------------------------------------------------------------
// Creation

void GameManager::Awake() {
    engine::Input::SetMultiTouchEnabled(false);
    CreatePersistentManagers();
    if (Data::RemoteConfigData* data = Data::RemoteConfigData::LoadFromResources()) data->Init();

    // Any of these can be null when the scene lacks the object, so later code checks each
    // reference before using it.
    m_Player = SingletonMB<Player>::Instance();
    m_FSMManager = SingletonMB<FSMManager>::Instance();
    m_MainCamera = SingletonMB<MainCamera>::Instance();
    m_MainMenuView = SingletonMB<MainMenuView>::Instance();
    m_MetaView = SingletonMB<MetaView>::Instance();
    m_CircleManager = SingletonMB<CircleManager>::Instance();
    m_NoInternetView = SingletonMB<NoInternetView>::Instance();
    m_SoundManager = SingletonMB<SoundManager>::Instance();
    m_SaveManager = SingletonMB<SaveManager>::Instance();
    ConnectBubbleSpots();
    ConnectMissionSteps();
    m_RatePopUpView = SingletonMB<RatePopUpView>::Instance();

    // Reported here as well as at the point of use, so that broken content shows up as soon as the
    // scene wakes.
    if (m_Levels.empty()) engine::ContentLog::Error("GameManager: m_Levels lists no planet; no level can be loaded");
    if (m_PlanetNameLocaKeys.empty()) engine::ContentLog::Error("GameManager: m_PlanetNameLocaKeys lists no planet name");

    // The analytics values carry the play time of the scene's game manager.
    TrackerManager::s_Ports.GameplayDuration = [] {
        // Looked up at each call instead of captured, because the port is static and can outlive
        // this manager.
        GameManager* game = SingletonMB<GameManager>::Instance();
        return game ? game->GetGameplayDuration() : 0.0f;
    };

    m_PhaseChanged = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
    m_MetaLoadLevel = MetaView::onLoadLevel.Subscribe([this] { LoadLevel(); });
    m_NoInternetRetry = NoInternetView::onRetry.Subscribe([this] { OnNoInternetRetry(); });
    // Every port is filled by now (this manager and the others woke with the scene): one
    // still empty is a missing wire.
    m_SceneLoaded = engine::SceneManager::onSceneLoaded().Subscribe([](engine::Scene* _Scene) {
        // Only the game scene is checked, so loading another scene reports nothing.
        if (_Scene && _Scene->Name() == "Game") ScenePorts::ReportEmptyPorts();
    });
}

// Three of these handlers capture this, so they must be gone before the manager is. The base's own
// teardown comes last.
void GameManager::OnDestroy() {
    m_SceneLoaded.Unsubscribe();
    m_PhaseChanged.Unsubscribe();
    m_MetaLoadLevel.Unsubscribe();
    m_NoInternetRetry.Unsubscribe();
    SingletonMB<GameManager>::OnDestroy();
}

void GameManager::CreatePersistentManagers() {
    // Each keeps itself alive across scene loads, so they are made on the first load only.
    if (!AdManager::Instance()) {
        // A missing prefab is logged and the remaining managers are still created.
        if (m_AdManagerPrefab) {
            engine::Instantiate(m_AdManagerPrefab);
        } else {
            engine::ContentLog::Error("GameManager: m_AdManagerPrefab is not set");
        }
    }
    if (!NotificationsManager::Instance()) {
        if (m_NotificationsManagerPrefab) {
            engine::Instantiate(m_NotificationsManagerPrefab);
        } else {
            engine::ContentLog::Error("GameManager: m_NotificationsManagerPrefab is not set");
        }
    }
    if (!SingletonMB<LocaManager>::Instance()) {
        if (m_LocaManagerPrefab) {
            engine::Instantiate(m_LocaManagerPrefab);
        } else {
            engine::ContentLog::Error("GameManager: m_LocaManagerPrefab is not set");
        }
    }
}

// ---------------------------------------------------------------------------------------
// Phases

void GameManager::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
    (void)_OldPhase;
    // Only GAME and WAITING_TO_LAUNCH change m_IsPlaying. The other phases leave the play clock as
    // they found it.
    switch (_NewPhase) {
        case GamePhase::LOADING:
            engine::Time::SetTargetFrameRate(DVR::TARGET_FRAMERATE());
            // The work goes on in a routine over later frames, and that routine makes the next
            // phase change itself.
            StartRoutine(LoadLevelRoutine());
            break;
        case GamePhase::GAME:
            m_IsPlaying = true;
            // Read again on each entry into GAME, so a changed setting takes effect from the next
            // start of play.
            m_NeedToCheckConnectivity = DVR::INTERNET_BLOCK_ENABLE();
            break;
        case GamePhase::WAITING_TO_LAUNCH:
            m_IsPlaying = false;
            break;
        case GamePhase::LAUNCH:
            if (Level* level = m_CurrentLevel.Get()) level->LaunchPhase();
            if (SaveManager* save = m_SaveManager.Get()) save->GoToNextLevel();
            break;
        case GamePhase::MAIN_MENU:
            FillMainMenu();
            break;
        case GamePhase::META_VIEW:
            if (CircleManager* circles = m_CircleManager.Get()) circles->Clear();
            // There is no level yet when LoadLevelRoutine comes here for a first flight, hence the
            // check.
            if (Level* level = m_CurrentLevel.Get()) level->GetGameObject()->SetActive(false);
            SetFog(m_MetaFogRange);
            CreateMetaView();
            break;
        case GamePhase::INITIALIZE:
        case GamePhase::START_TRANSITION:
            break;
    }
}

// ---------------------------------------------------------------------------------------
// Level loading

bool GameManager::ChooseLevel(int32_t _SavedLevel, LevelChoice& _Choice) const {
    const int32_t count = static_cast<int32_t>(m_Levels.size());
    if (count == 0) {
        engine::ContentLog::Error("GameManager: m_Levels lists no planet; no level can be loaded");
        return false;
    }
    if (_SavedLevel < 1) {
        engine::Debug::LogWarning("GameManager: saved level " + std::to_string(_SavedLevel) + " is below 1; loading planet 1");
        _SavedLevel = 1;
    }
    _Choice.levelIndex = _SavedLevel - 1;
    _Choice.worldIndex = PositiveMod(_Choice.levelIndex, count);
    // The missions of every earlier planet: whole rounds of the list, then the start of one.
    int64_t perRound = 0;
    int64_t partial = 0;
    for (int32_t k = 0; k < count; ++k) {
        // An empty slot counts as no missions here. LoadLevelTemplate reports it if it is the
        // planet chosen.
        const int32_t missions = m_Levels[static_cast<size_t>(k)] ? m_Levels[static_cast<size_t>(k)]->GetGoalStepCount() : 0;
        perRound += missions;
        if (k < _Choice.worldIndex) partial += missions;
    }
    const int64_t total = static_cast<int64_t>(_Choice.levelIndex / count) * perRound + partial;
    // The sum is kept in 64 bits and capped, so a very high saved level cannot overflow the index.
    _Choice.legacyGoalStartIndex = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    _Choice.musicKey = std::string(c_MusicKeyPrefix) + std::to_string(_Choice.levelIndex % 2 + 1);
    return true;
}

// Each failure logs its reason and ends the routine without a phase change. The phase moves on
// only to the map or after a level has been set up.
engine::Routine GameManager::LoadLevelRoutine() {
    // Everything below runs one frame after the phase change, outside its event handler.
    co_await engine::NextFrame();
    const bool initialMetaMap = DVR::INITIAL_META_MAP();
    engine::Debug::Log(std::string("[Variax] Check initial metamap status : ") + (initialMetaMap ? "True" : "False"));
    SaveManager* save = m_SaveManager.Get();
    if (!save) {
        engine::ContentLog::Error("GameManager: the scene has no SaveManager; no level can be loaded");
        co_return;
    }
    // With the map switched off, the first flight is skipped by marking the game as started.
    if (!initialMetaMap && !save->IsGameplayStarted()) save->SetGameplayStarted();
    if (!save->IsGameplayStarted()) {
        // A fresh install sees the flight to planet 1 first.
        if (FSMManager* fsm = m_FSMManager.Get()) fsm->ChangePhase(GamePhase::META_VIEW);
        co_return;
    }
    LevelChoice choice;
    if (!ChooseLevel(save->GetLevel(), choice)) co_return;
    if (!LoadLevelTemplate(choice)) co_return;
    // Not checked for null, because LoadLevelTemplate returns true only after setting it.
    Level* level = m_CurrentLevel.Get();
    // Tracking gets the unwrapped level index, while Init gets the position within the planet
    // list.
    level->SwitchGoalStepTracking(choice.legacyGoalStartIndex, choice.levelIndex);
    level->Init(choice.worldIndex);
    save->SetLevelName(level->GetGameObject()->Name());
    // Both values come from the save before play begins, so Update continues the earlier play time
    // and does not repeat a prompt already seen.
    m_PopUpDisplayed = save->HasRatingPopupAlreadyBeenSeen();
    m_GameplayDuration = save->GetGameplayDuration();
    if (SoundManager* sound = m_SoundManager.Get()) sound->PlayMusicLoop(choice.musicKey);
    SetFog(m_InGameFogRange);
    if (FSMManager* fsm = m_FSMManager.Get())
        fsm->ChangePhase(level->m_SkipStartTransition ? GamePhase::GAME : GamePhase::START_TRANSITION);
}

// Expects worldIndex to be within m_Levels, as ChooseLevel ensures. m_CurrentLevel changes only on
// success.
bool GameManager::LoadLevelTemplate(const LevelChoice& _Choice) {
    LevelData* data = m_Levels[static_cast<size_t>(_Choice.worldIndex)].Get();
    if (!data) {
        engine::ContentLog::Error("GameManager: planet " + std::to_string(_Choice.worldIndex + 1) +
                                  " of m_Levels has no level data");
        return false;
    }
    m_CurrentLevelData = data;
    auto* original = engine::Resources::Load<engine::Template>(data->LevelLoadPath());
    if (!original) {
        engine::ContentLog::Error("GameManager: no level template at \"" + data->LevelLoadPath() + "\"");
        return false;
    }
    engine::GameObject* root = engine::Instantiate(original, engine::Vector3(), engine::Quaternion::Identity());
    Level* level = root ? root->GetComponent<Level>() : nullptr;
    if (!level) {
        engine::ContentLog::Error("GameManager: the level template \"" + data->LevelLoadPath() +
                                  "\" has no Level on its root");
        // An instance without a Level would otherwise stay in the scene with nothing referring to
        // it.
        if (root) engine::Object::Destroy(root);
        return false;
    }
    m_CurrentLevel = level;
    return true;
}

// x is the start and y the end. Whether fog is on, and its mode, stay as they were, and FogFactor
// uses these distances only in Linear mode.
void GameManager::SetFog(const engine::Vector2& _Range) {
    engine::RenderSettings::SetFogStartDistance(_Range.x);
    engine::RenderSettings::SetFogEndDistance(_Range.y);
}

// ---------------------------------------------------------------------------------------
// Reload (the map of planets before it is in GameManagerMeta.cpp)

void GameManager::LoadLevel() {
    if (SaveManager* save = m_SaveManager.Get()) {
        // Must be set before the scene loads again. Otherwise LoadLevelRoutine could find the game
        // not started and go back to the map.
        if (!save->IsGameplayStarted()) save->SetGameplayStarted();
    }
    engine::SceneManager::LoadScene(c_GameSceneName);
}

void GameManager::FillMainMenu() {
    MainMenuView* menu = m_MainMenuView.Get();
    SaveManager* save = m_SaveManager.Get();
    if (!menu || !save) return;
    // The save counts levels from 1 and GetPlanetName from 0.
    menu->SetPlanetName(GetPlanetName(save->GetLevel() - 1));
    menu->EnableEscapeGoal(true);
    // Without a loaded level the count is 0, which also turns the save goal off.
    const int32_t workers = m_CurrentLevel ? m_CurrentLevel->GetWorkerCount() : 0;
    menu->EnableSaveGoal(workers > 0, workers);
    if (LevelData* data = m_CurrentLevelData.Get()) menu->SetPlanetIcon(data->m_PlanetIcon.Get());
}

// ---------------------------------------------------------------------------------------
// Play

void GameManager::Update() {
    if (!m_IsPlaying) return;
    const float now = engine::Time::GameTime();
    // Checks pause while the no-connection view is up, and OnNoInternetRetry starts the interval
    // again.
    if (m_NeedToCheckConnectivity && !IsNoInternetShown() && now - m_CheckConnectivityTime > c_CheckConnectivityFrequency) {
        m_CheckConnectivityTime = now;
        CheckConnectivity();
    }
    const float frame = engine::Time::DeltaTime();
    // A frame at or above the limit, such as one after a long stall, is left out entirely instead
    // of being shortened.
    if (frame < c_MaxCountedFrameTime) m_GameplayDuration += frame;
    SaveManager* save = m_SaveManager.Get();
    // The play time reaches the save at intervals, not every frame, so up to about one interval of
    // it is not yet stored at any moment.
    if (now - m_LastDurationSaveTime > c_LevelDurationRefreshFrequency) {
        m_LastDurationSaveTime = now;
        if (save) save->SetGameplayDuration(m_GameplayDuration);
    }
    if (!m_PopUpDisplayed && m_GameplayDuration >= m_RateDelay) {
        if (RatePopUpView* view = m_RatePopUpView.Get()) view->Show();
        // Set in memory and in the save, so the prompt comes up at most once and stays away after
        // a reload.
        m_PopUpDisplayed = true;
        if (save) save->SetRatingPopupAlreadySeen(true);
    }
}

void GameManager::CheckConnectivity() {
    if (engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable) return;
    // Awake may have found no player, so the lookup is tried again here.
    if (!m_Player) m_Player = SingletonMB<Player>::Instance();
    // The block is held under this manager's owner key. OnNoInternetRetry must release it with the
    // same key.
    if (Player* player = m_Player.Get()) player->SetBlocked(true, false, c_NoInternetBlockOwner);
    ShowNoInternet();
}

// The view's own state wins when there is one, and the flag stands in for a scene without that
// view.
bool GameManager::IsNoInternetShown() const {
    if (NoInternetView* view = m_NoInternetView.Get()) return view->IsVisible();
    return m_NoInternetShown;
}

void GameManager::ShowNoInternet() {
    m_NoInternetShown = true;
    if (NoInternetView* view = m_NoInternetView.Get()) view->Show();
}

void GameManager::HideNoInternet() {
    m_NoInternetShown = false;
    if (NoInternetView* view = m_NoInternetView.Get()) view->Hide();
}

void GameManager::OnNoInternetRetry() {
    // Retrying does not test the connection itself. It restarts the interval, and if the network
    // is still unreachable the next check in Update blocks the player again.
    m_CheckConnectivityTime = engine::Time::GameTime();
    HideNoInternet();
    if (!m_Player) m_Player = SingletonMB<Player>::Instance();
    if (Player* player = m_Player.Get()) player->SetBlocked(false, false, c_NoInternetBlockOwner);
}

// ---------------------------------------------------------------------------------------
// Accessors

void GameManager::SetTutoDone() {
    // Saved before the event goes out, so listeners run after the save has been told.
    if (SaveManager* save = m_SaveManager.Get()) save->SetTutoDone(true);
    onTutoDone.Invoke();
}

// Takes an index from 0 and wraps it: with 5 names, 7 gives entry 2 and -1 gives entry 4. Without
// a LocaManager the raw key is returned, and without names an empty string.
std::string GameManager::GetPlanetName(int32_t _LevelIndex) {
    if (m_PlanetNameLocaKeys.empty()) {
        engine::ContentLog::Error("GameManager: m_PlanetNameLocaKeys lists no planet name");
        return std::string();
    }
    const std::string& key =
        m_PlanetNameLocaKeys[static_cast<size_t>(PositiveMod(_LevelIndex, static_cast<int32_t>(m_PlanetNameLocaKeys.size())))];
    LocaManager* loca = SingletonMB<LocaManager>::Instance();
    return loca ? loca->GetText(key) : key;
}

// The bubble spots reach the rating prompt and this manager's time-cut values through
// their ports (the spots sit below this layer).
void GameManager::ConnectBubbleSpots() {
    // The ports are static and may be called after this manager is gone. They hold a Ref, which
    // then tests false, instead of a bare this.
    engine::Ref<GameManager> self(this);
    BubbleSpot::s_Ports.IncreaseCustomEvents = [] {
        if (RateManager* rate = SingletonMB<RateManager>::Instance()) rate->IncreaseCustomEvents();
    };
    BubbleSpot::s_Ports.BubbleRVTimeReductionHours = [self] {
        return self ? self->GetBubbleRVTimeReduction() : DVR::RV_TIMERBUBBLE_HOURCOUNT();
    };
    // 10 applies only once the manager is gone. Until then its serialized field decides.
    BubbleSpot::s_Ports.MinBubbleTimerDurationForRV = [self] { return self ? self->m_MinBubbleTimerDurationForRV : 10; };
}

// Null when no level has been loaded or the loaded one is gone.
GoalStep* GameManager::GetCurrentGoal() const {
    Level* level = m_CurrentLevel.Get();
    return level ? level->GetCurrentGoal() : nullptr;
}

// The first step that is not a tutorial step ends the tutorial through this manager.
void GameManager::ConnectMissionSteps() {
    engine::Ref<GameManager> self(this);
    GoalStep::s_Ports.SetTutoDone = [self] {
        if (GameManager* game = self.Get()) {
            // Going through the manager also raises onTutoDone. The branch below, used once the
            // manager is gone, only writes the save.
            game->SetTutoDone();
        } else if (SaveManager* save = SingletonMB<SaveManager>::Instance()) {
            save->SetTutoDone(true);
        }
    };
}

int32_t GameManager::GetBubbleRVTimeReduction() const { return DVR::RV_TIMERBUBBLE_HOURCOUNT(); }

OUTPOST_REGISTER_COMPONENT(GameManager)
