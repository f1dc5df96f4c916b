#include "ui/World/FollowCamera.h"

#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/MainCamera.h"

void FollowCamera::Awake() {
    m_MainCamera = SingletonMB<MainCamera>::Instance();
    if (MainCamera* camera = m_MainCamera.Get()) {
        m_CameraRotation = engine::Quaternion::Euler(camera->m_InGameRot);
        m_ZoomListener = camera->onZoomFactorChanged.Subscribe([this](float _F) { OnCameraZoomFactorChanged(_F); });
    }
}

void FollowCamera::OnDestroy() { m_ZoomListener.Unsubscribe(); }

void FollowCamera::Init(engine::Vector3 _LocalPos, engine::Vector2 _UIOffsets) {
    m_LocalPos = _LocalPos;
    m_UIOffsets = _UIOffsets;
    Refresh();
}

void FollowCamera::Refresh() {
    engine::Transform* tr = GetTransform();
    tr->SetLocalPosition(m_LocalPos);
    engine::Vector3 scale = tr->LossyScale();
    engine::Vector3 right = m_CameraRotation * engine::Vector3::Right();
    engine::Vector3 up = m_CameraRotation * engine::Vector3::Up();
    tr->SetPosition(tr->Position() + right * (m_UIOffsets.x * scale.x) + up * (m_UIOffsets.y * scale.y));
    tr->SetRotation(m_CameraRotation);
}

void FollowCamera::OnCameraZoomFactorChanged(float _ZoomFactor) {
    (void)_ZoomFactor;
    Refresh();
}

void FollowCamera::Update() {
    if (m_RefreshOnUpdate) Refresh();
}

void FollowCamera::Fields(engine::FieldVisitor& _Visitor) { _Visitor.Field("m_RefreshOnUpdate", m_RefreshOnUpdate); }

OUTPOST_REGISTER_COMPONENT(FollowCamera)
