#pragma once

#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "framework/Input/ISwipeController.h"
#include "framework/Input/InputController.h"

namespace CustomPackages {

// Turns a touch into start, move (per-frame offsets) and end positions along the screen's
// x axis for the ISwipeController on the same object.
class SwipeController : public InputController {
public:
    float m_Sensitivity = 1.0f;  // designer-set
    float m_LastPos = 0.0f;
    float m_Pos = 0.0f;
    // For WORLD: the screen point (x, 0, depth) that was projected.
    engine::Vector3 m_PosBuffer;

    // The touch's x in the controller's position type: SCREEN pixels; SCREEN_PERCENT
    // x / width; WORLD the x of the world point of (x, 0, GetDepth()).
    void GetPos(float& _Pos);

    void Awake() override;
    void OnTouchDown() override;
    void OnTouch() override;
    void OnTouchUp() override;
    void Fields(engine::FieldVisitor& _Visitor) override {
        InputController::Fields(_Visitor);
        _Visitor.Field("m_Sensitivity", m_Sensitivity);
    }

    // The receiver on the same object, fetched at creation.
    engine::Ref<ISwipeController> m_Receiver;
};

}  // namespace CustomPackages
