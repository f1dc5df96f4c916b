#pragma once

#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
}

namespace engine::UI {

class RectTransform;

// Conversions between screen points and UI rectangles. The camera is the canvas's event
// camera: null for an overlay canvas, whose world coordinates are screen pixels.
class RectTransformUtility {
public:
    // The point of the rectangle's plane under the screen point; false when the plane is
    // edge-on to the view (or behind the camera).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    // The same point in the rectangle's local space (the pivot at the origin).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             const Camera* camera = nullptr);
    // The screen point of a world point; without a camera, its x and y.
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

}  // namespace engine::UI
