/*
 * Takes the camera's in-game rotation once, derives the right and up axes from it, and places the
 * widget with them in Refresh. Start, Init and zoom changes all lead there, as does LateUpdate
 * when m_RefreshOnUpdate is set.
 */
#include "ui/World/FollowCamera.h"

#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/MainCamera.h"

void FollowCamera::Awake() { TakeCamera(); }

void FollowCamera::TakeCamera() {
    m_MainCamera = SingletonMB<MainCamera>::Instance();
    MainCamera* camera = m_MainCamera.Get();
    if (!camera) return;
    m_CameraRot = engine::Quaternion::Euler(camera->m_InGameRot);
    m_CrossUp = m_CameraRot * engine::Vector3::Up();
    m_CrossRight = m_CameraRot * engine::Vector3::Right();
    // Refresh can call this again, and the check keeps one zoom subscription per widget.
    if (!m_ZoomListener.Active())
        m_ZoomListener = camera->onZoomFactorChanged.Subscribe([this](float _F) { OnCameraZoomFactorChanged(_F); });
}

void FollowCamera::Start() { Refresh(); }

void FollowCamera::OnDestroy() { m_ZoomListener.Unsubscribe(); }

void FollowCamera::Init(engine::Vector3 _LocalPos, engine::Vector2 _UIOffsets) {
    m_LocalPos = _LocalPos;
    m_UIOffsets = _UIOffsets;
    Refresh();
}

void FollowCamera::Refresh() {
    // A widget made before the camera takes it at its first placement.
    if (!m_MainCamera) TakeCamera();
    engine::Transform* tr = GetTransform();
    // Going back to the anchor first keeps the offsets from adding up over repeated calls. They
    // are then applied in world space: a world scale of 2 and an x offset of 0.5 shift the widget
    // 1 unit to the right.
    tr->SetLocalPosition(m_LocalPos);
    const engine::Vector3 scale = tr->LossyScale();
    tr->SetPosition(tr->Position() + m_CrossRight * (scale.x * m_UIOffsets.x) + m_CrossUp * (scale.y * m_UIOffsets.y));
    tr->SetRotation(m_CameraRot);
}

void FollowCamera::OnCameraZoomFactorChanged(float _ZoomFactor) {
    (void)_ZoomFactor;
    Refresh();
}

// Runs after the frame's Update calls, so a move made there is already in the parent's position.
void FollowCamera::LateUpdate() {
    if (m_RefreshOnUpdate) Refresh();
}

float FollowCamera::CurrentZoomFactor() const {
    const MainCamera* camera = m_MainCamera.Get();
    return camera ? camera->m_ZoomOffsetMultiplier : 1.0f;
}

void FollowCamera::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_RefreshOnUpdate", m_RefreshOnUpdate);
    _Visitor.Field("m_LocalPos", m_LocalPos);
    _Visitor.Field("m_UIOffsets", m_UIOffsets);
}

OUTPOST_REGISTER_COMPONENT(FollowCamera)
