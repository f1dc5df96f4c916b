#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "flow/LevelData.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"

class FSMManager;
class AdManager;
class CircleManager;
class GoalStep;
class Level;
class LocaManager;
class MainCamera;
class MainMenuView;
class MetaPlanet;
class MetaPlanetInfos;
class MetaPlanetLink;
class MetaSpaceShip;
class MetaView;
class NoInternetView;
class NotificationsManager;
class Player;
class RatePopUpView;
class SaveManager;
class SoundManager;

// The game's flow in the scene "Game": creates the managers that outlive the scene when they
// are missing, loads the saved planet's level template at LOADING and leaves LOADING for
// START_TRANSITION or GAME (or the planet map on a fresh install when the map comes first),
// measures play time and offers the rating prompt once, blocks play behind the no-internet
// screen when the device is offline and the remote switch asks for it, records the finished
// planet at LAUNCH and, on the planet map, reloads the scene for the next planet.
class GameManager : public SingletonMB<GameManager> {
public:
    static constexpr float c_CheckConnectivityFrequency = 3.0f;
    static constexpr float c_LevelDurationRefreshFrequency = 15.0f;
    // Frames at least this long (the first after a pause) are not counted as play.
    static constexpr float c_MaxCountedFrameTime = 0.5f;
    static constexpr const char* c_GameSceneName = "Game";
    static constexpr const char* c_MusicKeyPrefix = "MainLoop_";

    using OnTutoDone = engine::Event<>;

    // --- Designer-set ---
    int32_t m_MinBubbleTimerDurationForRV = 10;  // minutes
    float m_RateDelay = 600.0f;                  // seconds of play before the rating prompt
    engine::TemplateRef<AdManager> m_AdManagerPrefab;
    engine::TemplateRef<NotificationsManager> m_NotificationsManagerPrefab;
    engine::TemplateRef<LocaManager> m_LocaManagerPrefab;
    std::vector<engine::Ref<LevelData>> m_Levels;
    std::vector<std::string> m_PlanetNameLocaKeys;
    engine::Vector2 m_InGameFogRange{30.0f, 80.0f};
    engine::Vector2 m_MetaFogRange{60.0f, 250.0f};

    // --- Designer-set: the map of planets (GameManagerMeta.cpp) ---
    // Planets zig-zag this far to either side of the map's axis, their labels on the other.
    float m_MetaPlanetXOffset = 6.0f;
    float m_MetaPlanetNameXOffset = 4.0f;
    // On the first map the ship comes from this far behind planet 1.
    float m_MetaSpaceshipStartZOffset = 10.0f;
    // The scroll ends this far behind the planet flown to.
    float m_MetaCameraStartZOffset = 12.0f;
    // Distance between consecutive planets along the axis.
    float m_MetaPlanetZOffset = 14.0f;
    // The ship's path keeps this far from a planet's centre.
    float m_MetaPlanetRadius = 3.0f;
    engine::TemplateRef<MetaSpaceShip> m_MetaSpaceShip;
    engine::TemplateRef<MetaPlanetLink> m_MetaPlanetLink;
    engine::TemplateRef<MetaPlanetInfos> m_MetaPlanetInfos;
    // Duration and easing of the camera's scroll down the map.
    float m_MetaTransitionDuration = 2.0f;
    engine::AnimationCurve m_MetaTransitionCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    // --- Run time ---
    engine::Ref<LevelData> m_CurrentLevelData;
    engine::Ref<Level> m_CurrentLevel;
    bool m_IsPlaying = false;
    bool m_PopUpDisplayed = false;
    float m_GameplayDuration = 0.0f;
    float m_LastDurationSaveTime = 0.0f;
    bool m_NeedToCheckConnectivity = false;
    float m_CheckConnectivityTime = 0.0f;

    // --- Run time: the map of planets ---
    // Planets in map order (planet number i at index i - 1), their labels and the links
    // between consecutive planets.
    std::vector<engine::Ref<MetaPlanet>> m_MetaPlanets;
    std::vector<engine::Ref<MetaPlanetInfos>> m_MetaPlanetLabels;
    std::vector<engine::Ref<MetaPlanetLink>> m_MetaPlanetLinks;
    engine::Vector3 m_MetaPlanetFromPos;
    engine::Vector3 m_MetaPlanetToPos;
    engine::Ref<MetaPlanet> m_FromMetaPlanet;
    engine::Ref<MetaPlanet> m_ToMetaPlanet;
    // The camera scroll's end depth (the planet flown to, less the camera's start offset).
    float m_MetaScrollTarget = 0.0f;

    // Raised by SetTutoDone.
    OnTutoDone onTutoDone;

    // Saves "GameplayStarted" when it is not set yet, then reloads the scene "Game".
    void LoadLevel();
    // Saves the tutorial as done, then raises onTutoDone.
    void SetTutoDone();
    // The no-internet screen's retry: the next check comes 3 s from now; play resumes.
    void OnNoInternetRetry();
    // The localised name of the planet at that position of the game (the names cycle).
    std::string GetPlanetName(int32_t _LevelIndex);
    int32_t GetBubbleRVTimeReduction() const;
    void ConnectBubbleSpots();
    void ConnectMissionSteps();
    Level* GetLevel() const { return m_CurrentLevel.Get(); }
    // The current level's running mission step; none when no level is loaded.
    GoalStep* GetCurrentGoal() const;
    LevelData* GetLevelData() const { return m_CurrentLevelData.Get(); }
    float GetGameplayDuration() const { return m_GameplayDuration; }
    float GetBubbleMinTimeToOfferRV() const { return static_cast<float>(m_MinBubbleTimerDurationForRV); }
    // True while the astronaut is held behind the no-internet screen.
    bool IsNoInternetShown() const;

    // The planet chosen for a saved level: its position in m_Levels (the list starts over
    // after its last planet), the number of missions of every planet before it, and the
    // key of its music. False (with a content error) when the list is empty.
    struct LevelChoice {
        int32_t levelIndex = 0;   // saved "Level" - 1
        int32_t worldIndex = 0;   // levelIndex mod planet count
        int32_t legacyGoalStartIndex = 0;
        std::string musicKey;
    };
    bool ChooseLevel(int32_t _SavedLevel, LevelChoice& _Choice) const;

    void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
    // The map of planets between two planets (GameManagerMeta.cpp): lays out the planets up
    // to eight past the one flown to ("Level"), their labels and links, then scrolls the
    // camera back to that planet.
    void CreateMetaView();
    // End of the scroll: the planet just left lights up, then the ship flies.
    void OnMetaTransitionDone();
    // The ship from the planet just left (or from behind planet 1) to the one flown to.
    void PlayMetaSpaceship();
    // End of the flight: the map screen's fade (which asks for the reload), then the
    // finished planet and the assets nothing uses any more are released.
    void OnSpaceshipMoved();
    void UnloadResources();
    // Where the planet of that number (from 1) stands on the map.
    engine::Vector3 MetaPlanetPosition(int32_t _PlanetNumber) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void CreatePersistentManagers();
    engine::Routine LoadLevelRoutine();
    void FillMainMenu();
    bool LoadLevelTemplate(const LevelChoice& _Choice);
    void CheckConnectivity();
    void ShowNoInternet();
    void HideNoInternet();
    static void SetFog(const engine::Vector2& _Range);

    engine::Ref<Player> m_Player;
    engine::Ref<FSMManager> m_FSMManager;
    engine::Ref<MainCamera> m_MainCamera;
    engine::Ref<MainMenuView> m_MainMenuView;
    engine::Ref<MetaView> m_MetaView;
    engine::Ref<CircleManager> m_CircleManager;
    engine::Ref<NoInternetView> m_NoInternetView;
    engine::Ref<SoundManager> m_SoundManager;
    engine::Ref<SaveManager> m_SaveManager;
    engine::Ref<RatePopUpView> m_RatePopUpView;
    bool m_NoInternetShown = false;
    engine::Subscription m_PhaseChanged;
    engine::Subscription m_MetaLoadLevel;
    engine::Subscription m_NoInternetRetry;
    engine::Subscription m_SceneLoaded;
};
