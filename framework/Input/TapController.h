#pragma once

#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "framework/Input/ITapController.h"
#include "framework/Input/InputController.h"

namespace CustomPackages {

// Reports where each touch comes down to the ITapController on the same object.
class TapController : public InputController {
public:
    // The screen-side values of the last tap (for WORLD the screen point with its depth).
    engine::Vector3 m_PosBuffer;

    void Awake() override;
    // The tap position: SCREEN (x, y, 0) pixels; SCREEN_PERCENT (x / width, y / height, 0);
    // WORLD the world point of (x, y, GetDepth()).
    void OnTouchDown() override;

    // The receiver on the same object, fetched at creation.
    engine::Ref<ITapController> m_Receiver;
};

}  // namespace CustomPackages
