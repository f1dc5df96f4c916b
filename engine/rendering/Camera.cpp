#include "engine/rendering/Camera.h"

#include <cmath>

#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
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

void Camera::OnEnable() {
    if (RecordSystem* system = RecordSystem::Current()) system->Register(this);
}

void Camera::OnDisable() {
    if (RecordSystem* system = RecordSystem::Find()) system->Unregister(this);
}

Rect Camera::PixelRect() const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    Rect r = m_Rect;
    float x0 = Mathf::Clamp01(r.XMin()), x1 = Mathf::Clamp01(r.XMax());
    float y0 = Mathf::Clamp01(r.YMin()), y1 = Mathf::Clamp01(r.YMax());
    return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

int32_t Camera::PixelWidth() const { return static_cast<int32_t>(std::lround(PixelRect().width)); }
int32_t Camera::PixelHeight() const { return static_cast<int32_t>(std::lround(PixelRect().height)); }

float Camera::Aspect() const {
    if (m_aspect > 0.0f) return m_aspect;
    Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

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
    float z = std::fabs(c.z) < 1e-7f ? 1e-7f : c.z;
    halfH = z * tanHalf;
    halfW = halfH * Aspect();
    return {0.5f + 0.5f * c.x / halfW, 0.5f + 0.5f * c.y / halfH, c.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    float halfH = m_Orthographic ? m_OrthographicSize : position.z * std::tan(m_FieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * Aspect();
    return FromCamera({(position.x - 0.5f) * 2.0f * halfW, (position.y - 0.5f) * 2.0f * halfH, position.z});
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    Rect r = PixelRect();
    return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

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

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    Vector3 onNear = ViewportToWorldPoint({position.x, position.y, m_NearClipPlane});
    if (m_Orthographic) return Ray(onNear, GetTransform()->Forward());
    return Ray(onNear, onNear - GetTransform()->Position());
}

Ray Camera::ScreenPointToRay(const Vector3& position) const { return ViewportPointToRay(ScreenToViewportPoint(position)); }

bool Camera::InView(const Bounds& bounds) const {
    Vector3 mn = bounds.Min(), mx = bounds.Max();
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = ToCamera({(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z});
    const float aspect = Aspect();
    const float tanHalf = std::tan(m_FieldOfView * 0.5f * Mathf::Deg2Rad);
    // Outside when every corner is beyond one of the six planes.
    auto allOutside = [&](auto&& outside) {
        for (const Vector3& c : corners)
            if (!outside(c)) return false;
        return true;
    };
    if (allOutside([&](const Vector3& c) { return c.z < m_NearClipPlane; })) return false;
    if (allOutside([&](const Vector3& c) { return c.z > m_FarClipPlane; })) return false;
    auto halfH = [&](const Vector3& c) { return m_Orthographic ? m_OrthographicSize : c.z * tanHalf; };
    if (allOutside([&](const Vector3& c) { return c.x > halfH(c) * aspect; })) return false;
    if (allOutside([&](const Vector3& c) { return c.x < -halfH(c) * aspect; })) return false;
    if (allOutside([&](const Vector3& c) { return c.y > halfH(c); })) return false;
    if (allOutside([&](const Vector3& c) { return c.y < -halfH(c); })) return false;
    return true;
}

void Camera::Render() { ++m_renderCount; }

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
