#pragma once

#include "engine/Vector3.h"

namespace engine::UI {

// What the UI needs of a camera that sees a canvas: projecting world points to the screen
// and back. Screen points are pixels, origin bottom-left; a screen point's z is the
// distance in front of the camera. Cameras implement it; tests use small fakes.
class IEventCamera {
public:
    virtual ~IEventCamera() = default;
    virtual Vector3 WorldToScreenPoint(const Vector3& worldPoint) const = 0;
    virtual Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const = 0;
    // Cameras of greater depth draw later (their UI is on top).
    virtual float Depth() const { return 0.0f; }
};

}  // namespace engine::UI
