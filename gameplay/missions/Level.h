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

class CurrencyData;
class WorkerEnding;
class SaveManager;

// The root of a loaded planet's level template: where the astronaut starts, where the
// spaceship stands, whether the level opens with the camera move, the remote set-up of the
// planet (bubble tiers, repair costs and timers), its mission-progress counters and the
// one-time migration of the global mission counter. A scene singleton once instantiated.
class Level : public SingletonMB<Level> {
public:
    // Designer-set.
    engine::Ref<engine::Transform> m_PlayerSpot;
    engine::Ref<engine::Transform> m_SpaceshipTr;
    bool m_SkipStartTransition = false;
    float m_WorkerEndingAngle = 15.0f;
    float m_WorkerEndingDistance = 25.0f;
    engine::TemplateRef<WorkerEnding> m_WorkerEndingPrefab;
    // The planet's resources in display order; remote payloads name them by save key.
    std::vector<engine::Ref<CurrencyData>> m_LevelCurrencies;

    // Run time.
    bool m_IsDoingTransition = false;
    int32_t m_worldIndex = 0;
    int32_t m_StepCount = 0;
    int32_t m_TotalStepCount = 0;
    int32_t m_WorkerSavedCount = 0;
    int32_t m_CurrentGoalIndex = 0;

    // Raised when a mission's camera move has come back to the astronaut.
    engine::Event<> onTransitionFinished;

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
    // Marks every mission not yet reached as done (LAUNCH, before the planet change is saved).
    void LaunchPhase();

    int32_t GetWorkerCount() const;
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
    // Index of the first mission not yet reached; 0 when every mission is reached.
    int32_t FirstUnreachedGoalIndex() const;

    engine::Ref<SaveManager> m_SaveManager;
    std::optional<BubblesRemoteConfig> m_BubblesConfig;
    std::optional<RepairableRemoteConfig> m_RepairablesConfig;
    engine::Subscription m_PhaseChanged;
};
