/*
 * Converts points between world, viewport and screen space and tests boxes against the view
 * volume. World points pass through the camera's own space, where z is the distance ahead, then
 * are divided by the view's half size at that depth; the way back undoes the same steps. Screen
 * conversions go through viewport space and depend on the current screen size through PixelRect.
 * View copies the settings into a ViewTest, which then needs neither the camera nor its transform.
 */
#include "engine/rendering/Camera.h"

#include <cmath>

#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/Transform.h"
#include "engine/rendering/RecordSystem.h"
#include "engine/rendering/Screen.h"

namespace engine {

Camera* Camera::Main() {
    RecordSystem* system = RecordSystem::Find();
    return system ? system->MainCamera() : nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    RecordSystem* system = RecordSystem::Find();
    return system ? system->Cameras() : std::vector<Camera*>{};
}

// Registration is skipped when there is no record system, and OnDisable tolerates the same.
void Camera::OnEnable() {
    if (RecordSystem* system = RecordSystem::Current()) system->Register(this);
}

void Camera::OnDisable() {
    if (RecordSystem* system = RecordSystem::Find()) system->Unregister(this);
}

// The edges are clamped, not the size, so a rectangle hanging off the screen is cut rather than
// shifted: x 0.5 with width 1 on an 800 pixel screen gives 400 to 800.
Rect Camera::PixelRect() const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    Rect r = m_Rect;
    float x0 = Mathf::Clamp01(r.XMin()), x1 = Mathf::Clamp01(r.XMax());
    float y0 = Mathf::Clamp01(r.YMin()), y1 = Mathf::Clamp01(r.YMax());
    return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

int32_t Camera::PixelWidth() const { return static_cast<int32_t>(std::lround(PixelRect().width)); }
int32_t Camera::PixelHeight() const { return static_cast<int32_t>(std::lround(PixelRect().height)); }

// A positive override wins. Otherwise the ratio follows the pixel rectangle, with 1 for a
// rectangle of no height so that nothing divides by zero.
float Camera::Aspect() const {
    if (m_aspect > 0.0f) return m_aspect;
    Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

// The offset is taken before the inverse rotation; FromCamera rotates first and then adds the
// position, which makes the two exact inverses.
Vector3 Camera::ToCamera(const Vector3& world) const {
    const Transform* t = GetTransform();
    return Quaternion::Inverse(t->Rotation()) * (world - t->Position());
}

Vector3 Camera::FromCamera(const Vector3& local) const {
    const Transform* t = GetTransform();
    return t->Position() + t->Rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    Vector3 c = ToCamera(position);
    float halfH, halfW;
    if (m_Orthographic) {
        halfH = m_OrthographicSize;
        halfW = halfH * Aspect();
        return {0.5f + 0.5f * c.x / halfW, 0.5f + 0.5f * c.y / halfH, c.z};
    }
    float tanHalf = std::tan(m_FieldOfView * 0.5f * Mathf::Deg2Rad);
    // Keeps the division finite for points in the camera's plane; the returned z is still the real
    // one. Behind the camera the half sizes turn negative and x and y come out mirrored, so
    // callers must check the sign of z.
    float z = std::fabs(c.z) < 1e-7f ? 1e-7f : c.z;
    // With a field of view of 90 degrees the half height equals the depth: at z 10, a point 5
    // units up lands at 0.5 + 0.5 * 5 / 10 = 0.75.
    halfH = z * tanHalf;
    halfW = halfH * Aspect();
    return {0.5f + 0.5f * c.x / halfW, 0.5f + 0.5f * c.y / halfH, c.z};
}

// In perspective the half size grows with position.z, so a z of 0 gives the camera's own position
// whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    float halfH = m_Orthographic ? m_OrthographicSize : position.z * std::tan(m_FieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * Aspect();
    return FromCamera({(position.x - 0.5f) * 2.0f * halfW, (position.y - 0.5f) * 2.0f * halfH, position.z});
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    Rect r = PixelRect();
    return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

// An empty pixel rectangle yields 0 on that axis instead of dividing by zero.
Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    Rect r = PixelRect();
    return {r.width > 0.0f ? (position.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (position.y - r.y) / r.height : 0.0f,
            position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

// The incoming z is ignored, as the point is placed on the near plane. The perspective direction
// is the offset from the camera to that point, so it needs a near distance other than 0.
Ray Camera::ViewportPointToRay(const Vector3& position) const {
    Vector3 onNear = ViewportToWorldPoint({position.x, position.y, m_NearClipPlane});
    if (m_Orthographic) return Ray(onNear, GetTransform()->Forward());
    return Ray(onNear, onNear - GetTransform()->Position());
}

Ray Camera::ScreenPointToRay(const Vector3& position) const { return ViewportPointToRay(ScreenToViewportPoint(position)); }

bool Camera::InView(const Bounds& bounds) const { return View().Contains(bounds); }

// The tangent, aspect and inverse rotation are worked out once here, so a caller with many boxes
// should keep the result rather than call InView for each.
Camera::ViewTest Camera::View() const {
    const Transform* t = GetTransform();
    ViewTest view;
    view.m_toCamera = Quaternion::Inverse(t->Rotation());
    view.m_position = t->Position();
    view.m_aspect = Aspect();
    view.m_tanHalf = std::tan(m_FieldOfView * 0.5f * Mathf::Deg2Rad);
    view.m_near = m_NearClipPlane;
    view.m_far = m_FarClipPlane;
    view.m_orthographicSize = m_OrthographicSize;
    view.m_orthographic = m_Orthographic;
    return view;
}

bool Camera::ViewTest::Contains(const Bounds& bounds) const {
    // A box is outside when all its corners are beyond one of the six planes. Each test is
    // linear in the corner, so over the box it is decided by the centre and the extents
    // projected on the plane's normal: f(centre) -/+ |n|.extents.
    const Matrix4x4 r = Matrix4x4::TRS(Vector3::Zero(), m_toCamera, Vector3::One());
    // The rows of the inverse rotation are the camera's right, up and forward axes in world space,
    // so boxes can be tested without transforming their corners.
    const Vector3 right{r(0, 0), r(0, 1), r(0, 2)}, up{r(1, 0), r(1, 1), r(1, 2)}, forward{r(2, 0), r(2, 1), r(2, 2)};
    const Vector3 c = bounds.center - m_position, e = bounds.extents;
    auto reach = [&e](const Vector3& n) { return std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z; };
    const float z = Vector3::Dot(forward, c), zReach = reach(forward);
    if (z + zReach < m_near) return false;
    if (z - zReach > m_far) return false;
    if (m_orthographic) {
        const float halfH = m_orthographicSize, halfW = m_orthographicSize * m_aspect;
        const float x = Vector3::Dot(right, c), xReach = reach(right);
        const float y = Vector3::Dot(up, c), yReach = reach(up);
        return !(x - xReach > halfW || x + xReach < -halfW || y - yReach > halfH || y + yReach < -halfH);
    }
    const float kx = m_tanHalf * m_aspect, ky = m_tanHalf;
    // A point is right of the view when x > z * kx, that is when its dot product with right -
    // forward * kx is positive. Unrotated, with kx 1, a box of extents 1 centred at (13, 0, 10)
    // gives 3 - 2 = 1 and is outside; at x 12 it gives 0 and is kept. The normals need no unit
    // length because only the sign matters.
    const Vector3 pastRight = right - forward * kx, pastLeft = right + forward * kx;
    const Vector3 pastTop = up - forward * ky, pastBottom = up + forward * ky;
    if (Vector3::Dot(pastRight, c) - reach(pastRight) > 0.0f) return false;
    if (Vector3::Dot(pastLeft, c) + reach(pastLeft) < 0.0f) return false;
    if (Vector3::Dot(pastTop, c) - reach(pastTop) > 0.0f) return false;
    if (Vector3::Dot(pastBottom, c) + reach(pastBottom) < 0.0f) return false;
    // No single plane rules the box out. A large box near an edge of the view can get here without
    // touching it, so the test errs towards keeping.
    return true;
}

void Camera::Render() { ++m_renderCount; }

// The aspect override and the render count are runtime state and are not visited.
void Camera::Fields(FieldVisitor& v) {
    v.Field("m_FieldOfView", m_FieldOfView);
    v.Field("m_Orthographic", m_Orthographic);
    v.Field("m_OrthographicSize", m_OrthographicSize);
    v.Field("m_NearClipPlane", m_NearClipPlane);
    v.Field("m_FarClipPlane", m_FarClipPlane);
    v.Field("m_Rect", m_Rect);
    v.Field("m_Depth", m_Depth);
    v.Field("m_CullingMask", m_CullingMask);
    v.Field("m_BackgroundColor", m_BackgroundColor);
    v.Field("m_TargetTexture", m_TargetTexture);
}

}  // namespace engine
