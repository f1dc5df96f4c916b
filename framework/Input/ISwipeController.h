#pragma once

namespace CustomPackages {

// Receiver of a SwipeController on the same object: positions along the screen's x axis.
class ISwipeController {
public:
    virtual ~ISwipeController() = default;
    virtual void OnStartMove(float _Pos) = 0;
    // The movement since the previous frame, times the controller's sensitivity.
    virtual void OnMove(float _Offset) = 0;
    virtual void OnEndMove(float _Pos) = 0;
};

}  // namespace CustomPackages
