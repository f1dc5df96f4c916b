#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

class MainCamera;

// Base of the world-space widgets: keeps the widget at a local anchor of its element,
// shifted along the camera's right and up axes and facing the camera, and re-places it when
// the camera zooms.
class FollowCamera : public engine::Behaviour {
public:
    // When set, the widget is placed again every frame (its element moves).
    bool m_RefreshOnUpdate = false;
    engine::Vector3 m_LocalPos;
    engine::Vector2 m_UIOffsets;

    // Stores the anchor and the offsets and places the widget.
    void Init(engine::Vector3 _LocalPos, engine::Vector2 _UIOffsets);
    // Places the widget again from the stored values.
    void Refresh();
    virtual void OnCameraZoomFactorChanged(float _ZoomFactor);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Ref<MainCamera> m_MainCamera;
    engine::Quaternion m_CameraRotation = engine::Quaternion::Identity();
    engine::Subscription m_ZoomListener;
};
