/*
 * Shows, fades and hides a clickable panel, with m_IsVisible as the requested state and the alpha
 * following it. Awake wires the camera, the click and the blocked signal, then leaves the object
 * inactive until Show. Show and Hide flip the flag first, stop the running fade, and either jump
 * to the end state or start FadeRoutine, which finishes with OnVisibilityChanged. A click goes
 * through OnButtonTaped to onButton.
 */
#include "ui/World/WorldButtonUI.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/Player.h"

void WorldButtonUI::Awake() {
    FollowCamera::Awake();
    m_BaseScale = GetTransform()->LocalScale();
    m_Player = SingletonMB<Player>::Instance();
    if (engine::UI::Canvas* canvas = m_Canvas.Get()) {
        if (MainCamera* camera = m_MainCamera.Get()) canvas->SetWorldCamera(camera->m_Camera.Get());
    }
    if (engine::UI::Button* button = m_Button.Get())
        m_Click = button->OnClick().AddListener([this] { OnButtonTaped(); });
    m_IsVisible = false;
    SetAlpha(0.0f);
    SetGroupInteractable(false);
    if (Player* player = m_Player.Get()) {
        m_PlayerBlocked = player->onPlayerBlocked.Subscribe([this](bool _B) { OnPlayerBlocked(_B); });
        // Applies the present state at once, so a panel created while the player is blocked starts
        // with its button disabled.
        OnPlayerBlocked(player->IsBlocked());
    }
    GetGameObject()->SetActive(false);
}

void WorldButtonUI::OnDestroy() {
    // Both callbacks capture this, so they are detached before the object goes away.
    m_PlayerBlocked.Unsubscribe();
    if (engine::UI::Button* button = m_Button.Get()) button->OnClick().RemoveListener(m_Click);
    FollowCamera::OnDestroy();
}

void WorldButtonUI::OnPlayerBlocked(bool _Blocked) {
    if (engine::UI::Button* button = m_Button.Get()) button->SetEnabled(!_Blocked);
}

void WorldButtonUI::OnCameraZoomFactorChanged(float _ZoomFactor) {
    FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
    GetTransform()->SetLocalScale(m_BaseScale * _ZoomFactor);
}

void WorldButtonUI::Show(bool _Immediate) {
    if (m_IsVisible) return;
    m_IsVisible = true;
    GetGameObject()->SetActive(true);
    // Takes the current factor here, so the panel has the right size without waiting for a zoom
    // change.
    GetTransform()->SetLocalScale(m_BaseScale * CurrentZoomFactor());
    StopRoutine(m_Fade);
    if (_Immediate) {
        SetAlpha(1.0f);
        SetGroupInteractable(true);
        OnVisibilityChanged(true);
        return;
    }
    m_Fade = StartRoutine(FadeRoutine(true));
}

void WorldButtonUI::Hide(bool _Immediate) {
    if (!m_IsVisible) return;
    m_IsVisible = false;
    StopRoutine(m_Fade);
    if (_Immediate) {
        SetAlpha(0.0f);
        SetGroupInteractable(false);
        GetGameObject()->SetActive(false);
        OnVisibilityChanged(false);
        return;
    }
    m_Fade = StartRoutine(FadeRoutine(false));
}

engine::Routine WorldButtonUI::FadeRoutine(bool _In) {
    if (!_In) SetGroupInteractable(false);
    const float from = Alpha();
    const float to = _In ? 1.0f : 0.0f;
    float t = 0.0f;
    while (t < 1.0f) {
        t += c_FadeSpeed * engine::Time::DeltaTime();
        SetAlpha(engine::Mathf::Lerp(from, to, engine::Mathf::Clamp01(t)));
        co_await engine::NextFrame();
    }
    SetAlpha(to);
    if (_In)
        SetGroupInteractable(true);
    else
        GetGameObject()->SetActive(false);
    OnVisibilityChanged(_In);
}

void WorldButtonUI::OnVisibilityChanged(bool _IsVisible) { (void)_IsVisible; }

void WorldButtonUI::OnButtonTaped() { onButton.Invoke(); }

void WorldButtonUI::SetAlpha(float _Alpha) {
    if (engine::UI::CanvasGroup* group = m_CanvasGroup.Get()) group->SetAlpha(_Alpha);
}

float WorldButtonUI::Alpha() const {
    const engine::UI::CanvasGroup* group = m_CanvasGroup.Get();
    // Without a group this gives the fade's starting value: the flag is already flipped, so true
    // means a fade-in from 0.
    return group ? group->Alpha() : (m_IsVisible ? 0.0f : 1.0f);
}

void WorldButtonUI::SetGroupInteractable(bool _Interactable) {
    if (engine::UI::CanvasGroup* group = m_CanvasGroup.Get()) group->SetInteractable(_Interactable);
}

void WorldButtonUI::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_Canvas", m_Canvas);
    _Visitor.Field("m_CanvasGroup", m_CanvasGroup);
    _Visitor.Field("m_Button", m_Button);
}

OUTPOST_REGISTER_COMPONENT(WorldButtonUI)
