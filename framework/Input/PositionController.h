#pragma once

#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "framework/Input/IPositionController.h"
#include "framework/Input/InputController.h"

namespace CustomPackages {

// Turns a touch into start, move (per-frame offsets) and end positions for the
// IPositionController on the same object.
class PositionController : public InputController {
public:
    float m_Sensitivity = 1.0f;  // designer-set
    engine::Vector3 m_LastPos;
    engine::Vector3 m_PosBuffer;

    // The touch position in the controller's position type: SCREEN (x, y, 0) pixels;
    // SCREEN_PERCENT (x / width, y / height, 0); WORLD the world point at GetDepth().
    void GetPos(engine::Vector3& _Pos) const;

    void Awake() override;
    void OnTouchDown() override;
    void OnTouch() override;
    void OnTouchUp() override;
    void Fields(engine::FieldVisitor& _Visitor) override {
        InputController::Fields(_Visitor);
        _Visitor.Field("m_Sensitivity", m_Sensitivity);
    }

    // The receiver on the same object, fetched at creation.
    engine::Ref<IPositionController> m_Receiver;
};

}  // namespace CustomPackages
