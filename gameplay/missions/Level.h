#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "framework/Flow/GamePhase.h"
#include "framework/RemotePayloads/BubblesRemoteConfig.h"
#include "framework/RemotePayloads/RepairableRemoteConfig.h"
#include "framework/Singleton/SingletonMB.h"

class BubbleSpot;
class CurrencyData;
class GoalStep;
class GoalView;
class HUB_Worker;
class ProgressionView;
class Revivable_Worker;
class SaveManager;
class TrackerManager;
class WorkerEnding;

// The root of a loaded planet's level template: where the astronaut starts, where the
// spaceship stands, whether the level opens with the camera move, the remote set-up of the
// planet (bubble tiers, repair costs and timers, extra mission steps), the planet's ordered
// mission steps run one after the other (each finished one saved), its workers counted for
// the HUD and the take-off and lined up beside the ship, its bubble progression and the
// one-time migration of the global mission counter. A scene singleton once instantiated.
class Level : public SingletonMB<Level> {
public:
    // Extra steps that a remote switch inserts at a position of the step list.
    struct MissionAdditionData {
        int32_t goalStepIndex = 0;
        std::vector<engine::Ref<GoalStep>> missions;
        void Fields(engine::FieldVisitor& _Visitor);
    };

    // Designer-set.
    engine::Ref<engine::Transform> m_PlayerSpot;
    engine::Ref<engine::Transform> m_SpaceshipTr;
    bool m_SkipStartTransition = false;
    float m_WorkerEndingAngle = 15.0f;
    float m_WorkerEndingDistance = 25.0f;
    // The planet's resources in display order; remote payloads name them by save key.
    std::vector<engine::Ref<CurrencyData>> m_LevelCurrencies;
    // The bubble spots in the order they are set up.
    std::vector<engine::Ref<BubbleSpot>> m_BubbleSpots;
    // The missions in order; each object name is unique (it is the step's save identity).
    std::vector<engine::Ref<GoalStep>> m_GoalSteps;
    std::vector<MissionAdditionData> _missionAdditionData;
    // The tutorial steps played in front of the planet's missions. A save whose tutorial is
    // done counts them as reached: a save made before they existed keeps its mission.
    std::vector<engine::Ref<GoalStep>> m_TutorialSteps;
    engine::TemplateRef<WorkerEnding> m_WorkerEndingPrefab;

    // Run time.
    bool m_IsDoingTransition = false;
    int32_t m_worldIndex = 0;
    int32_t m_StepCount = 0;
    int32_t m_TotalStepCount = 0;
    int32_t m_WorkerSavedCount = 0;
    int32_t m_CurrentGoalIndex = 0;
    // The current step (the last one begun), or none.
    engine::Ref<GoalStep> m_GoalStep;
    std::vector<engine::Ref<Revivable_Worker>> m_LevelWorkers;
    std::vector<engine::Ref<HUB_Worker>> m_LevelHUBWorkers;

    // Raised when a mission's camera move has come back to the astronaut.
    engine::Event<> onTransitionFinished;
    // Raised once a step is saved as reached.
    engine::Event<GoalStep*> OnMissionCompleted;

    // Stores the planet's position in the planet list and applies its remote set-up.
    // Called once, right after the template is instantiated at LOADING.
    void Init(int32_t _WorldIndex);
    // The bubble tiers of the planet's world (BUBBLE_SPOTS_CONFIG_WORLD1 to 4 for worlds 0
    // to 3, none for any other world or an empty text).
    void InitBubbleSpots();
    // The repair payload, on the first world only.
    void InitRepairables();
    // Once per installation: records the global number of the first mission not yet
    // reached, unless this is the first planet with nothing reached.
    void SwitchGoalStepTracking(int32_t _LegacyGoalStartIndex, int32_t _LevelIndex);
    // The tutorial steps are saved as reached once the tutorial is done. Part of Init.
    void MigrateTutorialSteps();
    // Whether a step after this one in the chain is reached in the save.
    bool IsLaterStepReached(const GoalStep* _Step) const;
    // Marks every mission not yet reached as done (LAUNCH, before the planet change is saved).
    void LaunchPhase();
    // The remote extra steps, on the first world only.
    void CheckMissionsAdditions();

    // Begins the first step not yet reached; nothing when every step is reached.
    void CheckGoals();
    GoalStep* GetCurrentGoal() const { return m_GoalStep.Get(); }
    // Position in the step list, -1 when absent.
    int32_t GetGoalIndex(const GoalStep* _Step) const;
    int32_t GetGoalStepCount() const { return static_cast<int32_t>(m_GoalSteps.size()); }
    bool IsLaunched() const { return m_IsLaunched; }

    int32_t GetWorkerCount() const;
    // Every worker of the level has been saved (revived for good).
    bool IsWorkerGoalValidated() const { return m_WorkerSavedCount >= GetWorkerCount(); }
    // Lines the level's workers up beside the ship (WAITING_TO_LAUNCH).
    void CreateWorkersEnding();
    // The nearest bubble spot revived for good; the zero vector when none is.
    engine::Vector3 GetNeareastRevivedBubblePosition(engine::Vector3 _Origin) const;

    // The first resource of the list whose save key equals `_Name` ignoring case; null when none.
    static CurrencyData* GetCurrencyDataFromName(const std::vector<engine::Ref<CurrencyData>>& _CurrencyDataList,
                                                 const std::string& _Name);

    void RegisterSteps(int32_t _CurrentStep, int32_t _StepCount);
    void UnlockStep() { ++m_StepCount; }
    // Bubble levels done over bubble levels in total; 0 while the planet has none.
    const std::vector<engine::Ref<BubbleSpot>>& BubbleSpots() const { return m_BubbleSpots; }
    float GetProgression() const;
    int32_t GetCurrentGoalIndex() const { return m_CurrentGoalIndex; }
    bool HasPendingTransition() const { return m_IsDoingTransition; }

    // The remote set-up that Init found for this planet (none when it has none).
    const std::optional<BubblesRemoteConfig>& BubblesConfig() const { return m_BubblesConfig; }
    const std::optional<RepairableRemoteConfig>& RepairablesConfig() const { return m_RepairablesConfig; }

    // --- World elements of the planet ---
    // Gives each bubble spot of the level its remote tiers, each repairable its remote
    // entry (barricades, bridges, converters and worker houses by exact key), and the
    // first spaceship the payload's spaceship entry. Part of Init.
    void InitWorldElements();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
    // Index of the first mission not yet reached; -1 when every mission is reached.
    int32_t FirstUnreachedGoalIndex() const;
    void OnGoalStepStarted(GoalStep* _Step);
    void OnGoalStepEnded(GoalStep* _Step);
    void OnGoalTransition(GoalStep* _Step, bool _IsTransitioning);
    void FindWorkers();
    void OnWorkerRevived();
    void RefreshWorkerCount();
    ProgressionView* Hud();

    engine::Ref<ProgressionView> m_ProgressionView;
    engine::Ref<TrackerManager> m_TrackingManager;
    engine::Ref<GoalView> m_GoalView;
    // After LAUNCH closed every step, late step ends change nothing.
    bool m_IsLaunched = false;
    // The current step's start was reported and its end not yet.
    bool m_IsStepRunning = false;
    engine::Subscription m_StepStarted;
    engine::Subscription m_StepEnded;
    std::vector<engine::Subscription> m_StepTransitions;
    std::vector<engine::Subscription> m_WorkerRevived;

    engine::Ref<SaveManager> m_SaveManager;
    std::optional<BubblesRemoteConfig> m_BubblesConfig;
    std::optional<RepairableRemoteConfig> m_RepairablesConfig;
    engine::Subscription m_PhaseChanged;
};
