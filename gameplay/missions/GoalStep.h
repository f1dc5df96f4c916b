#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

class CurrencyData;
class FogClearZone;
class GoalArrow;
class GoalCondition;
class GoalReward;
class GoalView;
class LocaManager;
class MainCamera;
class NeedCurrency;
class Player;
class ProgressionView;
class SaveManager;

// One mission step of a planet: a component of the level whose object name is its save
// identity ("Goal_" + name in the level save). The level begins it when its turn comes; it
// waits for its begin conditions, begins (the panel's reward box), is played by its kind
// (which decides when the objective is met), validates through the panel's animation, gives
// its reward and ends. The kind template below is shared by every kind: the panel text, the
// target arrow, the fog hole, the camera pan to the target and back, and its replay.
class GoalStep : public engine::Behaviour {
public:
    using StepEvent = engine::Event<GoalStep*>;
    using Callback = std::function<void()>;

    // What a step needs of the game's top layer: the game manager sets it up. Unset, the
    // end of the tutorial is only saved.
    struct Ports {
        Callback SetTutoDone;
    };
    static inline Ports s_Ports;

    StepEvent onStepStarted;
    StepEvent onStepNotInstantSkipped;
    StepEvent onStepEnded;
    // True when a pan of the step starts, false once the camera is back on the astronaut.
    engine::Event<GoalStep*, bool> onStepTransition;

    // Designer-set.
    std::vector<engine::Ref<GoalCondition>> m_BeginConditions;
    bool m_IsTuto = false;
    engine::Ref<GoalReward> m_Reward;
    // Shared by the kinds.
    std::string m_LocaKey;
    engine::TemplateRef<GoalArrow> m_GoalArrowPrefab;
    std::string m_SpriteAtlas;
    engine::TemplateRef<FogClearZone> m_FogClearZonePrefab;
    float m_FogClearZoneRadius = 6.0f;
    float m_FogClearZoneThickness = 1.0f;
    bool m_SkipPanCam = false;
    float m_PanStartDelay = 0.5f;
    float m_PanEndDelay = 1.0f;
    float m_PanDuration = 1.0f;

    // Run time.
    bool m_IsStarted = false;
    bool m_IsDeskOpened = false;
    int32_t m_ValidatedConditionCount = 0;
    engine::Ref<FogClearZone> m_FogClearZone;
    engine::Ref<GoalArrow> m_GoalArrow;
    std::string m_CurrentWording;
    bool m_IsPendingPanCam = false;
    engine::Ref<engine::Transform> m_PendingPanCamTarget;
    engine::Ref<engine::Transform> m_PendingPanCamOrigin;
    float m_PendingPanStartDelay = 0.0f;
    float m_PendingPanEndDelay = 0.0f;
    float m_PendingPanDuration = 0.0f;
    Callback m_PendingPanOnEndedAction;

    // The creation hook: caches the managers and listens to the desk screen. Kinds call it first.
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

    // Waits for the begin conditions, then Begin.
    virtual void CheckBegin();
    // The base start; every kind calls it first.
    virtual void Begin();

    void StepNotInstantSkipped() { onStepNotInstantSkipped.Invoke(this); }
    // Finishes the step: resource lines off, then validation (animated or not).
    void EndLogic();
    void ValidateStep();
    void OnValidationDone();
    void GiveReward();

    bool IsStarted() const { return m_IsStarted; }
    bool IsReached() const;

    // One camera pan, kept for later while the desk screen is open.
    void PlayPanCamera(engine::Transform* _Origin, engine::Transform* _Target, float _StartDelay, float _EndDelay,
                       float _Duration, Callback _OnEnded);
    void OnEndTransition() { onStepTransition.Invoke(this, false); }
    void EnablePlayerTutoArrow(bool _Enable, engine::Transform* _Target);
    void CreateFogClearZone(const engine::TemplateRef<FogClearZone>& _Template, engine::Vector3 _Position, float _Radius,
                            float _Thickness);
    void DestroyFogClearZone();

    // The desk screen shows or hides (public for the desk and for tests).
    void OnDeskShown() { m_IsDeskOpened = true; }
    void OnDeskHidden();

protected:
    // --- The kind template ---
    // The element the kind points at; none for kinds without a place.
    virtual engine::Transform* GetTargetTransform() const { return nullptr; }
    // The panel with the kind's text, shown.
    void ShowPanel(bool _ResourcesContainer);
    // Arrow, fog hole, pan and replay for the target.
    void GuideToTarget();
    // Arrow and fog hole gone, replay dropped, tutorial arrow off.
    void StopGuiding();
    virtual void PlayCamera(bool _Replay);
    void OnPanCameraDone();
    void EndCamera();

    engine::Ref<MainCamera> m_MainCamera;
    engine::Ref<GoalView> m_GoalView;
    engine::Ref<SaveManager> m_SaveManager;
    engine::Ref<Player> m_Player;
    engine::Ref<LocaManager> m_LocaManager;
    engine::Ref<ProgressionView> m_ProgressionView;

private:
    void OnConditionValidated(size_t _Index);
    void StartPan(engine::Transform* _Origin, engine::Transform* _Target, float _StartDelay, float _EndDelay,
                  float _Duration, Callback _OnEnded);
    void CacheManagers();

    // One listener per condition that is there, and how many must validate.
    std::vector<engine::Subscription> m_ConditionSubscriptions;
    int32_t m_ConditionCount = 0;
    engine::Subscription m_DeskShown;
    engine::Subscription m_DeskHidden;
    engine::Subscription m_Replay;
};

// A step paid into a need set: the mission panel lists what the target still needs.
class GoalStep_NeedResources : public GoalStep {
public:
    // The need set the objective pays into.
    virtual NeedCurrency* GetNeedCurrency() const = 0;

    void OnDestroy() override;

protected:
    // Whether the target's area is alive (lines are shown only then).
    virtual bool IsTargetRevived() const = 0;
    // The need lines for `_Need` (kept in m_NeedCurrency): shown and followed when the set
    // has needs, is not validated and the target is revived, hidden otherwise.
    void SetupNeedLines(NeedCurrency* _Need);
    // The target revived (or went back): the container takes that state and the lines follow.
    void ShowNeedsContainer(bool _Revive);
    void UpdateUI();
    void StopNeedLines();

    engine::Ref<NeedCurrency> m_NeedCurrency;
    engine::Subscription m_NeedChanged;
    engine::Subscription m_StackChanged;
    engine::Subscription m_TargetRevived;

private:
    void FollowNeedChanges();
};

// A step that collects an amount of a resource.
class GoalStep_Collect : public GoalStep {
public:
    virtual CurrencyData* GetCurrencyData() const = 0;
    virtual int32_t GetAmount() const = 0;
};
