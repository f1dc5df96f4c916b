/*
 * Keeps one marker per tracked target and places it each frame on the edge of the screen area left
 * by the margins. Start measures the screen, builds that area and finds a camera; AddMarker then
 * hands out slot indexes that the other calls take. LateUpdate projects each target through the
 * camera: one visible inside the area has its marker switched off, any other gets it clamped to
 * the area and turned toward the target. Slots are emptied and reused but never erased, so indexes
 * held by callers stay valid.
 */
#include "framework/ScreenMarkers/ScreenMarkersManager.h"

#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/RectTransform.h"
#include "engine/rendering/Screen.h"

namespace CustomPackages {
namespace {

// The left and bottom edges belong to the rectangle, the right and top ones do not.
bool Inside(const engine::Rect& _Rect, engine::Vector2 _Point) {
    return _Rect.XMin() <= _Point.x && _Point.x < _Rect.XMin() + _Rect.width && _Rect.YMin() <= _Point.y &&
           _Point.y < _Rect.YMin() + _Rect.height;
}

}  // namespace

void ScreenMarkersManager::Awake() {
    m_Canvas = GetGameObject()->GetComponentInParent<engine::UI::Canvas>(true);
}

void ScreenMarkersManager::Start() {
    m_ScreenSize = engine::Vector2(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
    ComputeMarginRect();
    if (!m_Cam) m_Cam = engine::Camera::Main();
}

// Screen y grows upward, so the bottom margin gives the rectangle's origin. On a 1920 wide screen,
// LEFT margins of 50 and 30 and a RIGHT margin of 100 give x 80 and width 1740.
void ScreenMarkersManager::ComputeMarginRect() {
    float canvasScale = 1.0f;
    if (engine::UI::Canvas* canvas = m_Canvas.Get())
        canvasScale = engine::UI::RectTransform::Of(canvas->GetGameObject())->LocalScale().x;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    for (const Margin& margin : m_Margins) {
        const float value = margin.GetValue(canvasScale);
        switch (margin.m_MarginSide) {
            case Margin::MarginSide::LEFT: left += value; break;
            case Margin::MarginSide::TOP: top += value; break;
            case Margin::MarginSide::RIGHT: right += value; break;
            case Margin::MarginSide::BOTTOM: bottom += value; break;
        }
    }
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    m_MarginRect = engine::Rect(left, bottom, width - left - right, height - bottom - top);
}

// Returns the marker's slot, or -1 if none could be made. The other calls accept -1 and do
// nothing, so callers need not test for it.
int32_t ScreenMarkersManager::AddMarker(engine::Vector3 _TargetPos) {
    if (!m_MarkerPrefab) {
        engine::Debug::LogError("ScreenMarkersManager: no marker template; the target gets no marker");
        return -1;
    }
    ScreenMarker* marker = engine::Instantiate(m_MarkerPrefab, GetTransform());
    if (!marker) return -1;
    marker->Init(_TargetPos);
    marker->Show(m_ShowDuration);
    // Takes the first empty slot before growing the list. An index kept after RemoveTarget may
    // therefore come to name another target's marker.
    for (size_t i = 0; i < m_Markers.size(); ++i) {
        if (!m_Markers[i]) {
            m_Markers[i] = marker;
            return static_cast<int32_t>(i);
        }
    }
    m_Markers.emplace_back(marker);
    return static_cast<int32_t>(m_Markers.size() - 1);
}

// Null stands for an index out of range as well as for an emptied slot.
ScreenMarker* ScreenMarkersManager::MarkerAt(int32_t _Index) const {
    if (_Index < 0 || static_cast<size_t>(_Index) >= m_Markers.size()) return nullptr;
    return m_Markers[static_cast<size_t>(_Index)].Get();
}

void ScreenMarkersManager::RefreshMarker(int32_t _Index, engine::Vector3 _TargetPos) {
    if (ScreenMarker* marker = MarkerAt(_Index)) marker->Refresh(_TargetPos);
}

void ScreenMarkersManager::RemoveTarget(int32_t _Index) {
    if (_Index < 0 || static_cast<size_t>(_Index) >= m_Markers.size()) return;
    if (ScreenMarker* marker = m_Markers[static_cast<size_t>(_Index)].Get()) engine::Object::Destroy(marker->GetGameObject());
    // Cleared rather than erased, since erasing would shift the index of every later marker.
    m_Markers[static_cast<size_t>(_Index)] = nullptr;
}

void ScreenMarkersManager::SetMarkerIcon(int32_t _Index, engine::Sprite* _Sprite) {
    if (ScreenMarker* marker = MarkerAt(_Index)) marker->SetPictoIcon(_Sprite);
}

void ScreenMarkersManager::LateUpdate() {
    // Looked for again whenever the reference is empty, for example after the camera was
    // destroyed. Without a camera the markers stay as they are.
    if (!m_Cam) m_Cam = engine::Camera::Main();
    const engine::Camera* camera = m_Cam.Get();
    if (!camera) return;
    for (const engine::Ref<ScreenMarker>& slot : m_Markers) {
        ScreenMarker* marker = slot.Get();
        if (!marker) continue;
        m_Marker = marker;
        Place(*marker, *camera);
    }
    m_Marker = nullptr;
}

void ScreenMarkersManager::Place(ScreenMarker& _Marker, const engine::Camera& _Camera) {
    const engine::Transform* cameraTr = _Camera.GetTransform();
    const engine::Vector3 forward = cameraTr->Forward();
    const engine::Vector3 target = _Marker.TargetPos();
    const engine::Vector3 screen = _Camera.WorldToScreenPoint(target);
    engine::Vector2 p(screen.x, screen.y);
    // Negative when the target lies more than 90 degrees from the view direction; the projected
    // point alone does not tell front from back.
    const bool behind = engine::Vector3::Dot((target - cameraTr->Position()).Normalized(), forward) < 0.0f;
    if (behind) {
        // The projection of a point behind the camera comes out mirrored through the screen's
        // centre: mirror it back over the whole screen.
        p = engine::Vector2(m_ScreenSize.x - p.x, m_ScreenSize.y - p.y);
        // A target behind the camera has to be shown at an edge, so a mirrored point that lands
        // inside the area is moved out to its border.
        if (Inside(m_MarginRect, p)) p = PushToBorder(p);
    }
    engine::GameObject* object = _Marker.GetGameObject();
    // The test for behind is needed here too: a point pushed to the left or bottom border still
    // counts as inside and would hide the marker.
    if (!behind && Inside(m_MarginRect, p)) {
        // Going inactive ends a running fade at its target opacity, through
        // ScreenMarker::OnDisable.
        object->SetActive(false);
        return;
    }
    object->SetActive(true);
    const engine::Rect& area = m_MarginRect;
    const engine::Vector3 placed(engine::Mathf::Clamp(p.x, area.XMin(), area.XMin() + area.width),
                                 engine::Mathf::Clamp(p.y, area.YMin(), area.YMin() + area.height), 0.0f);
    // Measured from the unclamped point, so the marker points at the target itself and not at its
    // own place on the edge.
    const engine::Vector2 d = (p - m_ScreenSize * 0.5f).Normalized();
    // The zero direction is straight down: a target directly below the centre leaves the marker
    // unturned, one directly above turns it by 180 degrees.
    const float angle = engine::Vector3::SignedAngle(engine::Vector3(0.0f, -1.0f, 0.0f), engine::Vector3(d.x, d.y, 0.0f), forward);
    if (engine::UI::RectTransform* rect = _Marker.m_RectTransform.Get()) {
        rect->SetPosition(placed);
        rect->GetTransform()->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
    }
    // Comes after the marker's rotation, which would otherwise carry the icon with it.
    if (engine::UI::RectTransform* picto = _Marker.m_PictoTr.Get()) picto->GetTransform()->SetRotation(engine::Quaternion::Identity());
}

// Follows the ray from the screen centre through the point to the nearest border. With no margins
// on 1920 by 1080 and a point 100 right and 50 above the centre, the right edge is reached at t =
// 9.6 and the top at 10.8, so the result is (1920, 1020).
engine::Vector2 ScreenMarkersManager::PushToBorder(engine::Vector2 _Point) const {
    const engine::Vector2 centre = m_ScreenSize * 0.5f;
    engine::Vector2 d = _Point - centre;
    // Straight behind the camera: toward the bottom edge.
    if (d.SqrMagnitude() < 1e-6f) d = engine::Vector2(0.0f, -1.0f);
    const engine::Rect& area = m_MarginRect;
    // Starts at infinity so the first border tested replaces it; a direction component of zero is
    // skipped, which avoids dividing by it.
    float t = engine::Mathf::Infinity;
    if (d.x > 0.0f) t = engine::Mathf::Min(t, (area.XMin() + area.width - centre.x) / d.x);
    if (d.x < 0.0f) t = engine::Mathf::Min(t, (area.XMin() - centre.x) / d.x);
    if (d.y > 0.0f) t = engine::Mathf::Min(t, (area.YMin() + area.height - centre.y) / d.y);
    if (d.y < 0.0f) t = engine::Mathf::Min(t, (area.YMin() - centre.y) / d.y);
    // No border lies ahead, for instance when the margins leave the centre outside the area. The
    // point goes back unchanged and Place clamps it.
    if (!(t > 0.0f) || t == engine::Mathf::Infinity) return _Point;
    return centre + d * t;
}

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::ScreenMarkersManager)
