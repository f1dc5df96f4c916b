/*
 * Runs a panel's fades through one handle, m_Fade. Show and Hide both stop the running fade before
 * they start their own, so two routines do not write the alpha in turn. Awake has to run before
 * the first zoom change, because it records the scale that zoom factors multiply.
 */
#include "ui/World/WorldBuildingInfoBuble.h"

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"

void WorldBuildingInfoBuble::Awake() {
    FollowCamera::Awake();
    m_BaseScale = GetTransform()->LocalScale();
    if (engine::UI::CanvasGroup* group = m_Group.Get()) group->SetAlpha(0.0f);
}

void WorldBuildingInfoBuble::SetText(const std::string& _Text) {
    if (engine::UI::Text* text = m_InfoText.Get()) text->SetText(_Text);
}

void WorldBuildingInfoBuble::Show() {
    StopRoutine(m_Fade);
    m_Fade = StartRoutine(FadeRoutine(0.0f, 1.0f));
}

void WorldBuildingInfoBuble::Hide() {
    StopRoutine(m_Fade);
    m_Fade = StartRoutine(FadeRoutine(1.0f, 0.0f));
}

engine::Routine WorldBuildingInfoBuble::FadeRoutine(float _From, float _To) {
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::DeltaTime() / c_FadeDuration;
        if (engine::UI::CanvasGroup* group = m_Group.Get()) group->SetAlpha(engine::Mathf::Lerp(_From, _To, t));
        co_await engine::NextFrame();
    }
    // The loop can end with t above 1: at 0.03 s a frame it reaches 1.05 on the seventh, so the
    // exact end alpha is written here.
    if (engine::UI::CanvasGroup* group = m_Group.Get()) group->SetAlpha(_To);
}

void WorldBuildingInfoBuble::OnCameraZoomFactorChanged(float _ZoomFactor) {
    FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
    GetTransform()->SetLocalScale(m_BaseScale * _ZoomFactor);
}

void WorldBuildingInfoBuble::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_InfoText", m_InfoText);
    _Visitor.Field("m_Group", m_Group);
}

OUTPOST_REGISTER_COMPONENT(WorldBuildingInfoBuble)
