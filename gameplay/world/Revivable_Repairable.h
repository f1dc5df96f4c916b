#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "framework/RemotePayloads/RepairableRemoteConfig.h"
#include "gameplay/player/ITriggerHandler.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/Revivable.h"
#include "platform/culture/TimeSpan.h"

class DisplayNeedCompletion;
class GoalUnlockCondition;
class Player;
class RepairableTimer;
class SoundManager;

// Base of the world elements the astronaut repairs by paying into their need spot
// (barricades, bridges, teleporters, spaceships, worker houses, converters). Payable only
// while revived. Once paid the repair completes at once or, when the element has a remote
// entry and timed repairs apply, after a wall-clock countdown that rewarded videos and
// tickets shorten. A repair is saved with the element, plays its repair transformations,
// is reported as a checkpoint and raises onRepaired. The element's trigger zone (made at
// creation when it has none) shows the countdown while the astronaut stands in it.
class Revivable_Repairable : public Revivable, public ITriggerHandler {
public:
    static constexpr const char* c_SaveKey = "Repairable";
    static constexpr const char* c_TriggerChildName = "TriggerHandler_Repairable";

    using OnRepaired = engine::Event<>;

    // Every live repairable of the scene, in creation order.
    static inline std::vector<engine::Ref<Revivable_Repairable>> All;

    // Designer-set.
    bool m_RepairedAtStart = false;
    engine::Ref<NeedCurrency> m_NeedCurrency;
    engine::Ref<engine::GameObject> m_RepairTransfosContainer;
    engine::TemplateRef<DisplayNeedCompletion> m_DisplayNeedCompletionZonePrefab;
    engine::TemplateRef<RepairableTimer> m_TimerUIPrefab;
    engine::Vector3 m_TimerUILocalPos{0.0f, 3.0f, 0.0f};
    engine::Vector2 m_TimerUIOffsets;
    std::string m_remoteConfigRepairableKey;

    OnRepaired onRepaired;

    std::string RemoteConfigRepairableKey() const;
    platform::TimeSpan RepairTotalTimer() const;
    bool IsRepairedPending() const { return m_IsRepairedPending; }
    bool IsRepaired() const { return m_IsRepaired; }
    bool HasRemoteConfig() const { return m_repairableConfig.has_value(); }
    platform::TimeSpan GetRemainingTime() const;
    bool CanBeRepaired() const { return GetRemainingTime() <= platform::TimeSpan::Zero(); }

    // At LOADING, before any revival; none changes nothing.
    void ApplyRemoteConfig(const RepairableRemoteConfig::RepairableConfig* _RepairableConfig);
    void Init(bool _IsRevived) override;
    void Revive(bool _Immediate) override;
    void SetCurrentGoal(bool _IsCurrentGoal);
    void SkipTimer();

    // The placement name of this kind's time cut (also the ticket's trigger name).
    virtual std::string TimeReduceRvKey() const = 0;
    virtual void SetTimer();
    virtual void LaunchTimer();
    virtual void RefreshState();
    virtual void OnCurrencyValidated();
    virtual void Validate();
    virtual void OnRVFailed() {}

    void OnRvButton();
    void OnRewardGranted();
    void OnRVAvailable(bool _Available);
    bool CheckGoalCondition();
    void OnUnlockCondition();

    // Zone of the element (every index is the same zone).
    bool IsActive(int32_t _Index) override;
    void OnEnter(int32_t _Index) override;
    void OnStopInside(int32_t _Index) override { (void)_Index; }
    void OnExit(int32_t _Index) override;
    bool IsSafeZone(int32_t _Index) override {
        (void)_Index;
        return false;
    }

    RepairableTimer* GetTimerUI() const { return m_TimerUI.Get(); }
    DisplayNeedCompletion* GetDisplayNeedCompletion() const { return m_DisplayNeedCompletionZone.Get(); }
    bool IsInUITrigger() const { return m_IsInUITrigger; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    // Timed repairs apply: the chunk rule is on and a remote entry was applied.
    bool IsTimed() const;
    bool IsSavedRepaired() const;
    void SaveRepaired();
    void CreateTriggerZone();
    bool ShowsWidgetInZone() const;

    bool m_IsRepairedPending = false;
    bool m_IsRepaired = false;
    std::vector<engine::Ref<Transformation>> m_RepairTransfos;
    engine::Ref<SoundManager> m_SoundManager;
    engine::Ref<Player> m_Player;
    std::optional<RepairableRemoteConfig::RepairableConfig> m_repairableConfig;
    engine::Ref<GoalUnlockCondition> m_GoalUnlockCondition;
    engine::Ref<DisplayNeedCompletion> m_DisplayNeedCompletionZone;
    bool m_IsCurrentGoal = false;
    engine::Ref<RepairableTimer> m_TimerUI;
    bool m_IsRVAvailable = false;
    bool m_IsInUITrigger = false;

private:
    engine::Subscription m_NeedValidated;
    engine::Subscription m_RVAvailability;
    engine::Subscription m_RvButton;
    bool m_Listed = false;
};
