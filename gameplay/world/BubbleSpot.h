#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "framework/RemotePayloads/BubblesRemoteConfig.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/Revivable.h"
#include "platform/culture/TimeSpan.h"

class AdManager;
class BonusManager;
class BubbleSpotTimer;
class Circle;
class DisplayNeedCompletion;
class IAPManager;
class Level;
class MainCamera;
class ProgressionView;
class SoundManager;

// An oxygen bubble that widens the living area, bought in levels. Paying the first level
// inflates it (its model changes and its circle grows from the spot, reviving what it
// covers); each later level grows the same circle further. A level may come with a
// wall-clock timer, shortened by rewarded videos or tickets; the level then waits for the
// inflate button of the spot's timer widget. Each level done is saved with the spot and
// reported as a checkpoint. A spot that is not inflated yet can be paid only once a
// circle covers it.
class BubbleSpot : public Revivable {
public:
    static constexpr const char* c_SaveKey = "BubbleSpot";
    static constexpr const char* c_TimeReduceRvKey = "BubbleTimeReduce";

    struct SpotLevel {
        engine::Ref<NeedCurrency> m_NeedCurrency;
        float m_InflateRadius = 5.0f;
        // Kept for the designers; the circle always sits at the spot (see InstantiateCircle).
        engine::Ref<engine::Transform> m_CenterTr;
        float m_ExpendTimerInMinutes = 0.0f;

        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_NeedCurrency", m_NeedCurrency);
            _Visitor.Field("m_InflateRadius", m_InflateRadius);
            _Visitor.Field("m_CenterTr", m_CenterTr);
            _Visitor.Field("m_ExpendTimerInMinutes", m_ExpendTimerInMinutes);
        }
    };

    // What the spot needs of the game's top layer (the level loader sets them): the rating
    // prompt's event counter and the time-cut values of the game manager. Unset ports
    // count nothing and read the tunable's hours and ten minutes.
    struct Ports {
        std::function<void()> IncreaseCustomEvents;
        std::function<int32_t()> BubbleRVTimeReductionHours;
        std::function<int32_t()> MinBubbleTimerDurationForRV;
    };
    static inline Ports s_Ports;

    using OnInflate = engine::Event<int32_t>;

    // Designer-set.
    engine::Ref<engine::GameObject> m_NormalModel;
    engine::Ref<engine::GameObject> m_TouchedModel;
    engine::TemplateRef<Circle> m_CirclePrefab;
    bool m_InflatedAtStart = false;
    std::vector<SpotLevel> m_Levels;
    float m_CircleGrowDuration = 2.0f;
    engine::AnimationCurve m_CircleGrowCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float m_CurrencyDuration = 0.5f;
    engine::AnimationCurve m_CurrencyCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::TemplateRef<> m_ExtendFX;
    engine::TemplateRef<DisplayNeedCompletion> m_DisplayNeedCompletionZonePrefab;
    engine::TemplateRef<BubbleSpotTimer> m_TimerUIPrefab;
    engine::Vector3 m_TimerUILocalPos{0.0f, 3.0f, 0.0f};
    engine::Vector2 m_TimerUIOffsets;
    std::string RemoteConfigBubbleKey;

    OnInflate onInflate;

    // At LOADING, with the planet's bubble payload or none.
    void Initialize(const BubblesRemoteConfig* _RemoteConfig);
    void Revive(bool _Immediate) override;

    int32_t GetInflateLevel() const { return m_Step - 1; }
    bool IsInflated() const { return m_IsInflated; }
    bool IsInflatePending() const { return m_IsInflatePending; }
    int32_t GetStep() const { return m_Step; }
    int32_t LevelCount() const { return static_cast<int32_t>(m_Levels.size()); }
    // The need of the level being bought; none once every level is done.
    NeedCurrency* GetNeedCurrency() const;
    const std::vector<NeedCurrency::Need>* GetNextNeeds() const;
    void SetIsCurrentGoal(bool _IsGoal);
    bool CanBeInflated() const;
    platform::TimeSpan GetRemainingTime() const;
    void SkipTimer();

    Circle* GetCircle() const { return m_CircleInstance.Get(); }
    BubbleSpotTimer* GetTimerUI() const { return m_TimerUI.Get(); }
    DisplayNeedCompletion* GetDisplayNeedCompletion() const { return m_DisplayNeedCompletion.Get(); }
    bool IsRVAvailable() const { return m_IsRVAvailable; }

    // Handlers (public for the widget and the advert manager).
    void OnCurrencyValidated();
    void OnInflateButton(bool _CanBeInflated);
    void OnRewardGranted();
    virtual void OnRVFailed() {}
    void OnRVAvailable(bool _Available);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void ApplyRemoteValues(const BubblesRemoteConfig& _RemoteConfig);
    void CheckValidated();
    void LaunchTimer(bool _FromSave);
    void SetTimer();
    void Inflate();
    void LevelUp();
    void AfterLevelDone();
    void ListenToNeed(NeedCurrency* _Need);
    void OpenNeed(NeedCurrency* _Need);
    void CreateGauge();
    Circle* InstantiateCircle();
    void CreateCircleOnRestore(int32_t _LevelIndex);
    void ShowModels(bool _Inflated);
    float LevelTimer() const;
    engine::Routine GrowCircle(float _FromRadius, float _ToRadius);
    void OnZoomDone();

    bool m_IsInflatePending = false;
    bool m_IsInflated = false;
    int32_t m_Step = 0;
    engine::Ref<Circle> m_CircleInstance;
    engine::Ref<Level> m_Level;
    engine::Ref<MainCamera> m_MainCamera;
    engine::Ref<ProgressionView> m_ProgressionView;
    engine::Ref<BonusManager> m_BonusManager;
    engine::Ref<SoundManager> m_SoundManager;
    engine::Ref<IAPManager> m_IAPManager;
    engine::Ref<BubbleSpotTimer> m_TimerUI;
    engine::Ref<DisplayNeedCompletion> m_DisplayNeedCompletion;
    bool m_IsGoal = false;
    bool m_IsRVAvailable = false;
    bool m_IsInitialized = false;
    engine::Subscription m_NeedValidated;
    engine::Subscription m_RVAvailability;
    engine::Subscription m_InflateButton;
};
