/*
 * Drives the gauge from the followed need's change event, the enter and exit calls of its zone,
 * and the goal flag. The event only moves the target m_ToValue; Update eases the drawn m_BaseValue
 * toward it while the astronaut is inside. Visibility goes through ChangeState, which starts fade
 * and resize routines that run across frames. After NeedCompleted the gauge ignores state changes
 * until Init leads to ResetToNeed, at once or after the delay.
 */
#include "ui/World/DisplayNeedCompletion.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "framework/Singleton/SingletonMB.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"

namespace {
void SetAlpha(engine::UI::Image* _Image, float _Alpha) {
    if (!_Image) return;
    engine::Color c = _Image->GetColor();
    c.a = _Alpha;
    _Image->SetColor(c);
}
}  // namespace

void DisplayNeedCompletion::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_NeedCurrencyCompletionImage", m_NeedCurrencyCompletionImage);
    _Visitor.Field("m_NeedCurrencyCompletionBackGround", m_NeedCurrencyCompletionBackGround);
    _Visitor.Field("m_NeedCurrencyFillBackground", m_NeedCurrencyFillBackground);
    _Visitor.Field("m_LerpSpeed", m_LerpSpeed);
    _Visitor.Field("m_SmallScale", m_SmallScale);
    _Visitor.Field("m_BigScale", m_BigScale);
    _Visitor.Field("m_TransitionDuration", m_TransitionDuration);
    _Visitor.Field("m_TransitionCurve", m_TransitionCurve);
    _Visitor.Field("m_FadeDuration", m_FadeDuration);
    _Visitor.Field("m_FadeCurve", m_FadeCurve);
    _Visitor.Field("m_SecondTriggerRadius", m_SecondTriggerRadius);
    _Visitor.Field("m_IsCurrentGoal", m_IsCurrentGoal);
}

// The backgrounds' alphas are read before the loop zeroes them, since a later fade-in returns to
// those levels. Hiding is done by alpha, so the objects themselves are switched on.
void DisplayNeedCompletion::Awake() {
    if (Player* player = SingletonMB<Player>::Instance()) m_PlayerTr = player->GetTransform();
    GetTransform()->SetRotation(engine::Quaternion::Identity());
    if (engine::UI::Image* bg = m_NeedCurrencyCompletionBackGround.Get()) m_BackgroundTransparency = bg->GetColor().a;
    if (engine::UI::Image* bg = m_NeedCurrencyFillBackground.Get()) m_FillBackgroundTransparency = bg->GetColor().a;
    for (engine::UI::Image* image : {m_NeedCurrencyCompletionImage.Get(), m_NeedCurrencyCompletionBackGround.Get(),
                                     m_NeedCurrencyFillBackground.Get()}) {
        if (!image) continue;
        SetAlpha(image, 0.0f);
        image->GetGameObject()->SetActive(true);
    }
}

// The handler captures this, so it must not outlive the gauge.
void DisplayNeedCompletion::OnDestroy() { m_NeedChanged.Unsubscribe(); }

void DisplayNeedCompletion::Init(NeedCurrency* _NeedCurrency, bool _Immediate) {
    m_NeedChanged.Unsubscribe();
    // A reset still pending from an earlier Init would cut this need's delay short.
    StopRoutine(m_Reset);
    m_NeedCurrency = _NeedCurrency;
    if (_NeedCurrency) {
        m_NeedChanged = _NeedCurrency->onChanged.Subscribe([this] {
            if (NeedCurrency* need = m_NeedCurrency.Get()) m_ToValue = need->GetProgression();
        });
    }
    if (_Immediate) {
        ResetToNeed();
        return;
    }
    // Only the target goes to full: Update eases the fill there if the astronaut is inside and the
    // gauge is not completed. m_IsCompleted keeps its value until ResetToNeed.
    m_ToValue = 1.0f;
    m_Reset = StartRoutine(ResetRoutine());
}

engine::Routine DisplayNeedCompletion::ResetRoutine() {
    co_await engine::WaitForSeconds(c_ResetDelay);
    ResetToNeed();
}

void DisplayNeedCompletion::ResetToNeed() {
    m_IsCompleted = false;
    const NeedCurrency* need = m_NeedCurrency.Get();
    // Both values are set together, so the fill jumps without easing; having no need counts as 0.
    m_ToValue = m_BaseValue = need ? need->GetProgression() : 0.0f;
    ApplyFill();
}

void DisplayNeedCompletion::ApplyFill() {
    if (engine::UI::Image* fill = m_NeedCurrencyCompletionImage.Get()) fill->SetFillAmount(m_BaseValue);
}

void DisplayNeedCompletion::NeedCompleted() {
    // Must come before m_IsCompleted is set: ChangeState ignores calls on a completed gauge, so
    // the fade-out would not start.
    ChangeState(State::NOT_VISIBLE);
    m_IsCompleted = true;
    m_BaseValue = m_ToValue = 1.0f;
    ApplyFill();
}

void DisplayNeedCompletion::ChangeState(State _State) {
    // An ignored request leaves m_CurrentState as it was, so Update can ask again on a later
    // frame.
    if (DVR::LINEAR_PROGRESSION_ON_OFF() || m_IsCompleted || _State == m_CurrentState) return;
    switch (_State) {
        case State::VISIBLE_NEAR:
            // Growing does not touch alpha, so this state has to be entered from VISIBLE_FAR, as
            // Update does.
            Resize(m_SmallScale, m_BigScale);
            break;
        case State::VISIBLE_FAR:
            if (m_CurrentState == State::VISIBLE_NEAR)
                Resize(m_BigScale, m_SmallScale);
            else
                Fade(true);
            break;
        case State::NOT_VISIBLE:
            Fade(false);
            break;
    }
    m_CurrentState = _State;
}

// Running fades are stopped first so that two routines do not write the same alpha. A new fade
// starts from a fixed end level, not from the current alpha.
void DisplayNeedCompletion::Fade(bool _In) {
    StopRoutine(m_FillFade);
    StopRoutine(m_BackgroundFade);
    StopRoutine(m_FillBackgroundFade);
    m_FillFade = StartRoutine(FadeRoutine(m_NeedCurrencyCompletionImage, _In ? 0.0f : 1.0f, _In ? 1.0f : 0.0f));
    m_BackgroundFade = StartRoutine(FadeRoutine(m_NeedCurrencyCompletionBackGround, _In ? 0.0f : m_BackgroundTransparency,
                                                _In ? m_BackgroundTransparency : 0.0f));
    m_FillBackgroundFade =
        StartRoutine(FadeRoutine(m_NeedCurrencyFillBackground, _In ? 0.0f : m_FillBackgroundTransparency,
                                 _In ? m_FillBackgroundTransparency : 0.0f));
}

engine::Routine DisplayNeedCompletion::FadeRoutine(engine::Ref<engine::UI::Image> _Image, float _From, float _To) {
    float t = 0.0f;
    while (t < 1.0f) {
        // With a 0.25 s duration and a 0.05 s frame, t gains 0.2 a step. A duration of zero or
        // less ends the fade in one step and avoids the division.
        t += m_FadeDuration > 0.0f ? engine::Time::DeltaTime() / m_FadeDuration : 1.0f;
        SetAlpha(_Image.Get(), engine::Mathf::Lerp(_From, _To, engine::Mathf::Clamp01(m_FadeCurve.Evaluate(t))));
        co_await engine::NextFrame();
    }
}

void DisplayNeedCompletion::Resize(engine::Vector3 _From, engine::Vector3 _To) {
    StopRoutine(m_TransitionRoutine);
    m_TransitionRoutine = StartRoutine(ResizeRoutine(_From, _To));
}

// Steps like FadeRoutine, but scales only the fill and its background;
// m_NeedCurrencyCompletionBackGround keeps its size.
engine::Routine DisplayNeedCompletion::ResizeRoutine(engine::Vector3 _From, engine::Vector3 _To) {
    float t = 0.0f;
    while (t < 1.0f) {
        t += m_TransitionDuration > 0.0f ? engine::Time::DeltaTime() / m_TransitionDuration : 1.0f;
        const engine::Vector3 scale =
            engine::Vector3::Lerp(_From, _To, engine::Mathf::Clamp01(m_TransitionCurve.Evaluate(t)));
        if (engine::UI::Image* fill = m_NeedCurrencyCompletionImage.Get()) fill->GetTransform()->SetLocalScale(scale);
        if (engine::UI::Image* bg = m_NeedCurrencyFillBackground.Get()) bg->GetTransform()->SetLocalScale(scale);
        co_await engine::NextFrame();
    }
}

void DisplayNeedCompletion::Update() {
    // Comes before the trigger check so that the current goal shows from afar.
    if (m_IsCurrentGoal && m_CurrentState == State::NOT_VISIBLE) ChangeState(State::VISIBLE_FAR);
    if (!m_IsPlayerInTrigger || m_IsCompleted) return;
    // Brings the gauge back when a new need replaces a completed one while the astronaut is
    // already inside, without waiting for another OnEnter.
    if (m_CurrentState == State::NOT_VISIBLE) ChangeState(State::VISIBLE_FAR);
    // At speed 6 and a 1/60 s frame the fill covers a tenth of the remaining gap. The clamp makes
    // a frame longer than 1/6 s land on the target instead of overshooting.
    m_BaseValue += (m_ToValue - m_BaseValue) * engine::Mathf::Clamp01(engine::Time::DeltaTime() * m_LerpSpeed);
    ApplyFill();
    const engine::Transform* player = m_PlayerTr.Get();
    if (!player) return;
    const float d = engine::Vector3::Distance(GetTransform()->Position(), player->Position());
    if (d <= m_SecondTriggerRadius && m_CurrentState == State::VISIBLE_FAR)
        ChangeState(State::VISIBLE_NEAR);
    else if (d > m_SecondTriggerRadius && m_CurrentState == State::VISIBLE_NEAR)
        ChangeState(State::VISIBLE_FAR);
}

bool DisplayNeedCompletion::IsActive() { return GetGameObject()->ActiveInHierarchy(); }

void DisplayNeedCompletion::OnEnter() {
    m_IsPlayerInTrigger = true;
    if (!DVR::LINEAR_PROGRESSION_ON_OFF()) ChangeState(State::VISIBLE_FAR);
}

void DisplayNeedCompletion::OnExit() {
    m_IsPlayerInTrigger = false;
    if (!DVR::LINEAR_PROGRESSION_ON_OFF() && !m_IsCurrentGoal) ChangeState(State::NOT_VISIBLE);
}

OUTPOST_REGISTER_COMPONENT(DisplayNeedCompletion)
