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
// the camera zooms. Every widget faces the camera with the same in-game rotation, so panels
// over different elements stay parallel on screen.
class FollowCamera : public engine::Behaviour {
public:
    // When set, the widget is placed again after every frame (its element moves).
    bool m_RefreshOnUpdate = false;
    engine::Ref<MainCamera> m_MainCamera;
    // Local anchor in the parent, and offsets along the camera's right and up axes, in
    // units scaled by the widget's world scale.
    engine::Vector3 m_LocalPos;
    engine::Vector2 m_UIOffsets;
    engine::Quaternion m_CameraRot = engine::Quaternion::Identity();
    engine::Vector3 m_CrossUp = engine::Vector3::Up();
    engine::Vector3 m_CrossRight = engine::Vector3::Right();

    // Stores the anchor and the offsets and places the widget.
    void Init(engine::Vector3 _LocalPos, engine::Vector2 _UIOffsets);
    // Places the widget again from the stored values.
    void Refresh();
    virtual void OnCameraZoomFactorChanged(float _ZoomFactor);

    void Awake() override;
    void Start() override;
    // Nothing of its own each frame; widgets with a frame step chain to it.
    void Update() override {}
    void LateUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    // The camera's current zoom factor (1 without a camera).
    float CurrentZoomFactor() const;

private:
    void TakeCamera();
    engine::Subscription m_ZoomListener;
};
