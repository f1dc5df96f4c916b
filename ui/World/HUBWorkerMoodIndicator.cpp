/*
 * Shows or hides a worker's mood bubble through one game object and keeps the indicator sized to
 * the camera zoom. Awake records the starting scale and hands the anchor to the camera-following
 * base, and Start leaves the bubble hidden. From then on SetMood fills the text and icon before
 * showing the object, and HideMood only deactivates it.
 */
#include "ui/World/HUBWorkerMoodIndicator.h"

#include "engine/Transform.h"
#include "engine/TypeRegistration.h"

void HUBWorkerMoodIndicator::Awake() {
    FollowCamera::Awake();
    // Zoom factors multiply this starting scale and not the current one, so they don't build up:
    // from 0.5, factors 2 and then 3 give 1.5.
    m_BaseScale = GetTransform()->LocalScale();
    Init(m_CamLocalPos, m_CamOffsets);
}

void HUBWorkerMoodIndicator::Start() {
    FollowCamera::Start();
    // A mood set before Start runs is hidden again here.
    HideMood();
}

void HUBWorkerMoodIndicator::SetMood(const std::string& _Text, engine::Sprite* _Icon) {
    if (engine::UI::Text* text = m_MoodText.Get()) text->SetText(_Text);
    if (engine::UI::Image* icon = m_MoodIcon.Get()) icon->SetSprite(_Icon);
    if (engine::GameObject* go = m_Mood.Get()) go->SetActive(true);
}

void HUBWorkerMoodIndicator::HideMood() {
    if (engine::GameObject* go = m_Mood.Get()) go->SetActive(false);
}

bool HUBWorkerMoodIndicator::IsMoodShown() const {
    const engine::GameObject* go = m_Mood.Get();
    // Reads the bubble's own active flag, so an inactive parent doesn't make this false.
    return go && go->ActiveSelf();
}

void HUBWorkerMoodIndicator::OnCameraZoomFactorChanged(float _ZoomFactor) {
    FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
    GetTransform()->SetLocalScale(m_BaseScale * _ZoomFactor);
}

void HUBWorkerMoodIndicator::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_Mood", m_Mood);
    _Visitor.Field("m_MoodText", m_MoodText);
    _Visitor.Field("m_MoodIcon", m_MoodIcon);
    _Visitor.Field("m_CamLocalPos", m_CamLocalPos);
    _Visitor.Field("m_CamOffsets", m_CamOffsets);
}

OUTPOST_REGISTER_COMPONENT(HUBWorkerMoodIndicator)
