/*
 * Shows the life and bag panels that travel with the follow camera, fading them in on request and
 * out after a delay. SetLifeVisible and SetBagVisible stamp the time and start a fade only if the
 * panel was hidden; Update compares that time with the delay. SetBagCounter supplies the full
 * state that holds the bag panel open. Entering WAITING_TO_LAUNCH hides both panels and blocks
 * later show requests.
 */
#include "gameplay/player/PlayerUI.h"

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "ui/CurrencyStr.h"

void PlayerUI::Awake() {
    FollowCamera::Awake();
    // Kept as the reference for zooming, so it has to be read before a zoom change rescales the
    // transform.
    m_BaseScale = GetTransform()->LocalScale();
    Init(m_CamLocalPos, m_CamOffsets);
    Hide(m_LifeCanvasGroup.Get());
    Hide(m_BagCanvasGroup.Get());
    m_IsLifeVisible = false;
    m_IsBagVisible = false;
    m_PhaseListener = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void PlayerUI::OnDestroy() {
    FollowCamera::OnDestroy();
    m_PhaseListener.Unsubscribe();
}

void PlayerUI::Hide(engine::UI::CanvasGroup* _Group) {
    if (_Group) _Group->SetAlpha(0.0f);
}

void PlayerUI::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
    (void)_Old;
    if (_New != GamePhase::WAITING_TO_LAUNCH) return;
    // Nothing in this class resets the flag, so the panels stay hidden for the rest of the
    // component's life.
    m_IsEnding = true;
    // Running fades are stopped before hiding, or their next step would write a visible alpha
    // again.
    if (m_LifeCoroutine) StopRoutine(m_LifeCoroutine);
    if (m_BagCoroutine) StopRoutine(m_BagCoroutine);
    Hide(m_LifeCanvasGroup.Get());
    Hide(m_BagCanvasGroup.Get());
    m_IsLifeVisible = false;
    m_IsBagVisible = false;
}

void PlayerUI::SetLifeVisible() {
    if (m_IsEnding) return;
    bool wasVisible = m_IsLifeVisible;
    m_IsLifeVisible = true;
    // Stamped on each call, so repeated requests extend the display time without restarting the
    // fade.
    m_LifeVisibleTime = engine::Time::GameTime();
    if (!wasVisible) {
        if (m_LifeCoroutine) StopRoutine(m_LifeCoroutine);
        m_LifeCoroutine = StartRoutine(SetVisibleCoroutine(m_LifeCanvasGroup, true));
    }
}

void PlayerUI::SetBagVisible() {
    if (m_IsEnding) return;
    bool wasVisible = m_IsBagVisible;
    m_IsBagVisible = true;
    m_BagVisibleTime = engine::Time::GameTime();
    if (!wasVisible) {
        if (m_BagCoroutine) StopRoutine(m_BagCoroutine);
        m_BagCoroutine = StartRoutine(SetVisibleCoroutine(m_BagCanvasGroup, true));
    }
}

void PlayerUI::Update() {
    FollowCamera::Update();
    float now = engine::Time::GameTime();
    if (m_IsLifeVisible && now - m_LifeVisibleTime > m_LifeDelay) {
        m_IsLifeVisible = false;
        if (m_LifeCoroutine) StopRoutine(m_LifeCoroutine);
        m_LifeCoroutine = StartRoutine(SetVisibleCoroutine(m_LifeCanvasGroup, false));
    }
    // A full bag keeps its panel up past the delay. Time still counts from the last request, so
    // once the bag is no longer full the fade can start on the next update.
    if (m_IsBagVisible && !m_IsBagMax && now - m_BagVisibleTime > m_BagDelay) {
        m_IsBagVisible = false;
        if (m_BagCoroutine) StopRoutine(m_BagCoroutine);
        m_BagCoroutine = StartRoutine(SetVisibleCoroutine(m_BagCanvasGroup, false));
    }
}

// Fades between fixed ends and not from the current alpha. Fading out over 0.5 s with a 0.1 s
// frame gives t = 0.2 and alpha 1 + 0.2 * (0 - 1) = 0.8. A duration of zero or less finishes after
// one frame.
engine::Routine PlayerUI::SetVisibleCoroutine(engine::Ref<engine::UI::CanvasGroup> _Group, bool _Visible) {
    float from = _Visible ? 0.0f : 1.0f;
    float to = _Visible ? 1.0f : 0.0f;
    // The group is tested at each use because it may be destroyed while the routine waits.
    if (_Group) _Group->SetAlpha(from);
    float t = 0.0f;
    while (t < 1.0f) {
        co_await engine::NextFrame();
        t += m_DisplayDuration > 0.0f ? engine::Time::DeltaTime() / m_DisplayDuration : 1.0f;
        if (_Group) _Group->SetAlpha(from + engine::Mathf::Clamp01(t) * (to - from));
    }
    if (_Group) _Group->SetAlpha(to);
}

void PlayerUI::SetLifeFillAmount(float _FillAmount) {
    if (engine::UI::Image* fill = m_LifeFill.Get()) fill->SetFillAmount(_FillAmount);
}

void PlayerUI::SetBagCounter(int32_t _Amount, int32_t _MaxAmount, bool _IsInfinite, bool _IsMax) {
    // Stored without regard to infinite stacking, while the alert needs a full bag that is also
    // limited.
    m_IsBagMax = _IsMax;
    if (engine::GameObject* alert = m_BagFullAlertGo.Get()) alert->SetActive(_IsMax && !_IsInfinite);
    if (engine::UI::Text* text = m_BagCounterText.Get())
        text->SetText(_IsInfinite ? CurrencyStr::Format(_Amount)
                                  : CurrencyStr::Format(_Amount) + "/" + CurrencyStr::Format(_MaxAmount));
}

void PlayerUI::OnCameraZoomFactorChanged(float _ZoomFactor) {
    FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
    // Scales from the stored base and not the current scale, so changes don't build up: a factor
    // of 1.5 followed by 1.0 returns to the base size.
    GetTransform()->SetLocalScale(m_BaseScale * _ZoomFactor);
}

void PlayerUI::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_DisplayDuration", m_DisplayDuration);
    _Visitor.Field("m_LifeCanvasGroup", m_LifeCanvasGroup);
    _Visitor.Field("m_LifeFill", m_LifeFill);
    _Visitor.Field("m_LifeDelay", m_LifeDelay);
    _Visitor.Field("m_BagCanvasGroup", m_BagCanvasGroup);
    _Visitor.Field("m_BagCounterText", m_BagCounterText);
    _Visitor.Field("m_BagFullAlertGo", m_BagFullAlertGo);
    _Visitor.Field("m_BagDelay", m_BagDelay);
    _Visitor.Field("m_CamLocalPos", m_CamLocalPos);
    _Visitor.Field("m_CamOffsets", m_CamOffsets);
}

OUTPOST_REGISTER_COMPONENT(PlayerUI)
