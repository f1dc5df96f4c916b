/*
 * Finds where a screen point meets the plane of a UI rectangle, by casting a line from the screen
 * and intersecting it with that plane. The local-space version and the containment test build on
 * this world-space one, so a miss there makes them fail too. On failure the output point is zero.
 */
#include "engine/UI/RectTransformUtility.h"

#include <cmath>

#include "engine/rendering/Camera.h"
#include "engine/UI/RectTransform.h"

namespace engine::UI {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    worldPoint = Vector3::Zero();
    if (!rect) return false;
    Vector3 origin(screenPoint.x, screenPoint.y, 0.0f);
    Vector3 direction = Vector3::Forward();
    if (camera) {
        origin = camera->ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f));
        // Two depths under the same screen point give the line's direction, whatever the camera's
        // projection.
        direction = (camera->ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, 1.0f)) - origin).Normalized();
    }
    const Vector3 normal = rect->Rotation() * Vector3::Back();
    const Vector3 planePoint = rect->Position();
    const float denominator = Vector3::Dot(direction, normal);
    // The line runs along the plane, and dividing by a value this small would give no usable
    // point.
    if (std::fabs(denominator) < 1e-6f) return false;
    // Solves for the point where the offset from planePoint has no part along the normal. With
    // origin z 0, direction z 1, normal z -1 and the plane at z 5, t is -5 / -1 = 5.
    const float t = Vector3::Dot(planePoint - origin, normal) / denominator;
    // Without a camera this is a line through the screen point, so any side will do.
    if (camera && t < 0.0f) return false;
    worldPoint = origin + direction * t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    localPoint = Vector2::Zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    Vector3 local = rect->InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    // Tested in local space, where the rectangle stays axis-aligned however it is rotated or
    // scaled.
    return rect->GetRect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (!camera) return Vector2(worldPoint.x, worldPoint.y);
    Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return Vector2(screen.x, screen.y);
}

}  // namespace engine::UI
