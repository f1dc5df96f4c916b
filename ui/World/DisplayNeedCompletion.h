#pragma once

#include <cstdint>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/UI/Image.h"
#include "engine/Vector3.h"
#include "gameplay/player/ITrigger.h"

class NeedCurrency;

// The round gauge over a need spot: how much of the need has been paid. It fades in when the
// astronaut enters its zone (or from afar while the spot is the current goal), grows when
// the astronaut comes within m_SecondTriggerRadius, and fades out when it leaves. Once the
// need is complete it shows full and stays hidden until it is given another need. With
// linear progression on it never shows.
class DisplayNeedCompletion : public engine::Behaviour, public ITrigger {
public:
    enum class State : int32_t { NOT_VISIBLE = 0, VISIBLE_FAR = 1, VISIBLE_NEAR = 2 };

    // Seconds of game time the old gauge stays full before it shows a new need.
    static constexpr float c_ResetDelay = 0.5f;

    // Designer-set.
    engine::Ref<engine::UI::Image> m_NeedCurrencyCompletionImage;
    engine::Ref<engine::UI::Image> m_NeedCurrencyCompletionBackGround;
    engine::Ref<engine::UI::Image> m_NeedCurrencyFillBackground;
    float m_LerpSpeed = 6.0f;
    engine::Vector3 m_SmallScale = engine::Vector3::One();
    engine::Vector3 m_BigScale{1.3f, 1.3f, 1.3f};
    float m_TransitionDuration = 0.25f;
    engine::AnimationCurve m_TransitionCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float m_FadeDuration = 0.25f;
    engine::AnimationCurve m_FadeCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float m_SecondTriggerRadius = 2.0f;

    // Run-time.
    engine::Ref<NeedCurrency> m_NeedCurrency;
    bool m_IsPlayerInTrigger = false;
    engine::Ref<engine::Transform> m_PlayerTr;
    float m_BackgroundTransparency = 1.0f;
    float m_FillBackgroundTransparency = 1.0f;
    float m_BaseValue = 0.0f;
    float m_ToValue = 0.0f;
    bool m_IsCurrentGoal = false;
    bool m_IsCompleted = false;
    State m_CurrentState = State::NOT_VISIBLE;

    // Follows _NeedCurrency: with _Immediate the fill jumps to its progress; otherwise the
    // gauge fills up first and shows the new progress c_ResetDelay later.
    void Init(NeedCurrency* _NeedCurrency, bool _Immediate);
    // Hidden, full, and deaf to state changes until the next Init.
    void NeedCompleted();
    void SetIsCurrentGoal(bool _IsGoal) { m_IsCurrentGoal = _IsGoal; }

    float Fill() const { return m_BaseValue; }
    float TargetFill() const { return m_ToValue; }
    bool IsCompleted() const { return m_IsCompleted; }
    State GetState() const { return m_CurrentState; }
    NeedCurrency* GetNeed() const { return m_NeedCurrency.Get(); }

    bool IsActive() override;
    void OnEnter() override;
    void OnStopInside() override {}
    void OnExit() override;
    bool IsSafeZone() override { return false; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void ChangeState(State _State);
    void ResetToNeed();
    void ApplyFill();
    void Fade(bool _In);
    void Resize(engine::Vector3 _From, engine::Vector3 _To);
    engine::Routine FadeRoutine(engine::Ref<engine::UI::Image> _Image, float _From, float _To);
    engine::Routine ResizeRoutine(engine::Vector3 _From, engine::Vector3 _To);
    engine::Routine ResetRoutine();

    engine::Subscription m_NeedChanged;
    engine::RoutineHandle m_TransitionRoutine;
    engine::RoutineHandle m_FillFade;
    engine::RoutineHandle m_BackgroundFade;
    engine::RoutineHandle m_FillBackgroundFade;
    engine::RoutineHandle m_Reset;
};
