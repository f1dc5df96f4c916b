#pragma once

#include <cstdint>
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/UI/Canvas.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/rendering/Camera.h"
#include "framework/ScreenMarkers/Margin.h"
#include "framework/ScreenMarkers/ScreenMarker.h"
#include "framework/Singleton/SingletonMB.h"

namespace CustomPackages {

// Screen-edge indicators of world targets, on a screen-space canvas. After every frame each
// marker's target is projected: inside the area the margins leave on the screen the marker
// is hidden; outside it (or behind the camera) the marker sits at the nearest point of the
// area's border, turned so that its down axis points from the screen's centre toward the
// target, with its icon kept upright.
class ScreenMarkersManager : public SingletonMB<ScreenMarkersManager> {
public:
    // Markers by index; a removed one leaves an empty slot, which the next one reuses.
    std::vector<engine::Ref<ScreenMarker>> m_Markers;
    // The marker being placed.
    engine::Ref<ScreenMarker> m_Marker;
    // Screen width and height in pixels, taken at start.
    engine::Vector2 m_ScreenSize;
    // The area inside the margins, in pixels.
    engine::Rect m_MarginRect;
    // The nearest canvas above the manager.
    engine::Ref<engine::UI::Canvas> m_Canvas;

    // Designer-set.
    engine::Ref<engine::Camera> m_Cam;  // the main camera when left empty
    engine::TemplateRef<ScreenMarker> m_MarkerPrefab;
    std::vector<Margin> m_Margins;
    bool showMargins = true;  // not read by the game
    float m_ShowDuration = 0.3f;

    // A new marker for a target at that position, fading in; its slot index, or -1 (with an
    // error) when there is no marker template.
    int32_t AddMarker(engine::Vector3 _TargetPos);
    void RefreshMarker(int32_t _Index, engine::Vector3 _TargetPos);
    // Destroys the marker and empties its slot.
    void RemoveTarget(int32_t _Index);
    void SetMarkerIcon(int32_t _Index, engine::Sprite* _Sprite);
    const std::vector<engine::Ref<ScreenMarker>>& Markers() const { return m_Markers; }

    // Sums the margins of each side into m_MarginRect for the current screen.
    void ComputeMarginRect();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_Cam", m_Cam);
        _Visitor.Field("m_MarkerPrefab", m_MarkerPrefab);
        _Visitor.Field("m_Margins", m_Margins);
        _Visitor.Field("showMargins", showMargins);
        _Visitor.Field("m_ShowDuration", m_ShowDuration);
    }

private:
    ScreenMarker* MarkerAt(int32_t _Index) const;
    void Place(ScreenMarker& _Marker, const engine::Camera& _Camera);
    // For a target behind the camera whose mirrored point falls inside the area: the point
    // where the ray from the screen's centre through it leaves the area.
    engine::Vector2 PushToBorder(engine::Vector2 _Point) const;
};

}  // namespace CustomPackages
