#pragma once

#include "engine/Vector3.h"

namespace CustomPackages {

// Receiver of a PositionController on the same object.
class IPositionController {
public:
    virtual ~IPositionController() = default;
    virtual void OnStartMove(engine::Vector3 _Pos) = 0;
    // The movement since the previous frame, times the controller's sensitivity.
    virtual void OnMove(engine::Vector3 _Offset) = 0;
    virtual void OnEndMove(engine::Vector3 _Pos) = 0;
};

}  // namespace CustomPackages
