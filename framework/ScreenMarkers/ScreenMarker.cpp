/*
 * Holds a marker's target and fades its opacity; where it stands on screen is decided elsewhere.
 * Show and Hide flip m_IsActive and hand over to FadeTo, which replaces any running fade with a
 * new routine, or sets the opacity directly on an inactive object. m_Fading and m_FadeTarget let
 * OnDisable complete a fade that can no longer run.
 */
#include "framework/ScreenMarkers/ScreenMarker.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"

namespace CustomPackages {

void ScreenMarker::Awake() {
    if (!m_RectTransform) m_RectTransform = engine::UI::RectTransform::Of(GetGameObject());
    if (!m_CanvasGroup) m_CanvasGroup = GetComponent<engine::UI::CanvasGroup>();
}

void ScreenMarker::Init(engine::Vector3 _TargetPos) {
    m_TargetPos = _TargetPos;
    SetAlpha(0.0f);
}

void ScreenMarker::Show(float _Duration) {
    if (m_IsActive) return;
    // Changes when the fade starts, not when it ends, so a Hide during a fade-in takes effect at
    // once and continues from the opacity reached.
    m_IsActive = true;
    FadeTo(1.0f, _Duration);
}

void ScreenMarker::Hide(float _Duration) {
    if (!m_IsActive) return;
    m_IsActive = false;
    FadeTo(0.0f, _Duration);
}

void ScreenMarker::SetPictoIcon(engine::Sprite* _Sprite) {
    if (engine::UI::Image* icon = m_PictoIcon.Get()) icon->SetSprite(_Sprite);
}

float ScreenMarker::Alpha() const {
    const engine::UI::CanvasGroup* group = m_CanvasGroup.Get();
    return group ? group->Alpha() : 1.0f;
}

void ScreenMarker::SetAlpha(float _Alpha) {
    if (engine::UI::CanvasGroup* group = m_CanvasGroup.Get()) group->SetAlpha(_Alpha);
}

void ScreenMarker::FadeTo(float _Alpha, float _Duration) {
    // Two fades running together would overwrite each other's opacity every frame.
    if (m_FadeRoutine.IsRunning()) StopRoutine(m_FadeRoutine);
    m_FadeRoutine.Reset();
    m_Fading = false;
    const engine::GameObject* object = GetGameObject();
    if (!object || !object->ActiveInHierarchy()) {
        // An inactive marker cannot run the fade; it takes the opacity at once.
        SetAlpha(_Alpha);
        return;
    }
    m_Fading = true;
    m_FadeTarget = _Alpha;
    m_FadeRoutine = StartRoutine(Fade(_Alpha, _Duration));
}

engine::Routine ScreenMarker::Fade(float _Target, float _Duration) {
    const float start = Alpha();
    float t = 0.0f;
    while (t < 1.0f) {
        // From 1 to 0 over 2 seconds, 0.5 seconds in, t is 0.25 and the opacity 0.75.
        SetAlpha(start + engine::Mathf::Clamp01(t) * (_Target - start));
        // A zero or negative duration ends the loop after one frame and avoids the division.
        t = _Duration > 0.0f ? t + engine::Time::DeltaTime() / _Duration : 1.0f;
        co_await engine::WaitForEndOfFrame();
    }
    // The last step in the loop is below 1, so the exact target is set here.
    SetAlpha(_Target);
    m_Fading = false;
    m_FadeRoutine.Reset();
}

void ScreenMarker::OnDisable() {
    if (!m_Fading) return;
    m_Fading = false;
    if (m_FadeRoutine.IsRunning()) StopRoutine(m_FadeRoutine);
    m_FadeRoutine.Reset();
    SetAlpha(m_FadeTarget);
}

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::ScreenMarker)
