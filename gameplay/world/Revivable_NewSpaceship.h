#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/SpriteRenderer.h"
#include "framework/Flow/GamePhase.h"
#include "gameplay/player/ITrigger.h"
#include "gameplay/world/Revivable.h"
#include "gameplay/world/Transformation.h"

class BonusData;
class PermaBonusData;
class DisplayNeedCompletion;
class GoalUnlockCondition;
class NeedCurrency;

// The planet's spaceship repaired in several steps, each paid at a need spot of its own and
// followed by a permanent-bonus choice; after a chosen step the VIP offer is prompted. The
// step reached is saved ("Spaceship"), and "SpaceshipRepaired" once the last one is paid.
// Repaired with every worker of the level saved, it sends the game to WAITING_TO_LAUNCH and
// takes off at LAUNCH; repaired too early, it moves to the layer "Trigger" and walking
// into it retries the launch.
class Revivable_NewSpaceship : public Revivable, public ITrigger {
public:
    static constexpr const char* c_StepSaveKey = "Spaceship";
    static constexpr const char* c_RepairedSaveKey = "SpaceshipRepaired";
    static constexpr const char* c_VIPTrigger = "NewSpaceship";

    using OnStepReached = engine::Event<int32_t>;

    struct Step {
        engine::Ref<NeedCurrency> m_NeedCurrency;
        engine::Ref<engine::GameObject> m_AliveTransfosContainer;
        engine::Ref<engine::GameObject> m_DeadTransfosContainer;
        std::vector<engine::Ref<PermaBonusData>> m_ExcludedPermaBonuses;

        std::vector<engine::Ref<Transformation>> m_AliveTransfos;
        std::vector<engine::Ref<Transformation>> m_DeadTransfos;

        void Init();
        void SetAlive(bool _Alive, bool _Immediate);
        void Fields(engine::FieldVisitor& _Visitor);
    };

    // Designer-set.
    float m_DelayBeforeShowingPopUp = 1.0f;
    int32_t m_StepForPopUp = 0;
    std::vector<Step> m_Steps;
    engine::TemplateRef<DisplayNeedCompletion> m_DisplayNeedCompletionZonePrefab;
    engine::Ref<engine::Animator> m_TakeoffAnimator;
    float m_TakeoffDuration = 3.0f;
    float m_TakeoffHeight = 30.0f;
    engine::AnimationCurve m_TakeoffCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Ref<engine::SpriteRenderer> m_GroundEffect;

    OnStepReached onStepReached;

    // The launch check.
    bool CheckValidation();
    NeedCurrency* GetStepNeeds(int32_t _Step) const;
    bool IsStepReached(int32_t _Step) const;
    bool IsLastStepValidated() const;
    void SetIsCurrentGoal(bool _IsGoal);
    bool CheckGoalConditions(int32_t _StepIndex);
    void OnUnlockCondition();
    void StepReached();
    void OnCurrencyValidated();

    void Revive(bool _Immediate) override;

    int32_t GetStep() const { return m_Step; }
    bool IsRepaired() const { return m_IsRepaired; }
    bool IsTakingOff() const { return m_Takeoff.IsRunning(); }
    DisplayNeedCompletion* GetDisplayNeedCompletion() const { return m_DisplayNeedCompletion.Get(); }
    // The level and excluded list of the last bonus choice asked (-1 before any).
    int32_t LastBonusChoiceLevel() const { return m_LastBonusChoiceLevel; }
    const std::vector<engine::Ref<PermaBonusData>>& LastBonusChoiceExcluded() const { return m_LastBonusChoiceExcluded; }

    // The ship's own collider, once the object is on the layer "Trigger".
    bool IsActive() override;
    void OnEnter() override;
    void OnStopInside() override {}
    void OnExit() override {}
    bool IsSafeZone() override { return false; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    int32_t LastIndex() const { return static_cast<int32_t>(m_Steps.size()) - 1; }
    void EnableStepNeed(int32_t _Step);
    void CreateGauge();
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
    engine::Routine BonusChoiceRoutine(int32_t _Level, int32_t _ExcludedStep);
    engine::Routine VIPRoutine();

    std::vector<engine::Ref<GoalUnlockCondition>> m_GoalUnlockConditions;
    int32_t m_GoalUnlockPendingIndex = -1;
    bool m_IsRepaired = false;
    int32_t m_Step = 0;
    engine::Ref<DisplayNeedCompletion> m_DisplayNeedCompletion;
    bool m_IsGoal = false;
    bool m_MustDisplayVIPPopUp = false;
    int32_t m_LastBonusChoiceLevel = -1;
    std::vector<engine::Ref<PermaBonusData>> m_LastBonusChoiceExcluded;
    std::vector<engine::Subscription> m_StepListeners;
    engine::Subscription m_PhaseListener;
    engine::RoutineHandle m_Takeoff;
};
