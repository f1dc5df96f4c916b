#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/EnumNames.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/rendering/Camera.h"

namespace engine::UI {

class RectTransform;
class CanvasScaler;

enum class RenderMode {
    ScreenSpaceOverlay,  // on top of everything; world coordinates are screen pixels
    ScreenSpaceCamera,   // in front of a camera at a plane distance, covering its view
    WorldSpace,          // a rectangle in the world, seen through its event camera
};
OUTPOST_ENUM_NAMES(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

// The area UI graphics are drawn in. A root canvas in screen space covers the screen; its
// scale factor (from a CanvasScaler on the same object when there is one) sets how many
// pixels one UI unit spans. A nested canvas draws with its root canvas unless it overrides
// the sorting. Disabling the canvas hides everything on it and stops its raycasts.
class Canvas : public Behaviour {
public:
    RenderMode GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode) { m_RenderMode = mode; }
    // The camera of a camera-space canvas, or the event camera of a world-space one.
    Camera* WorldCamera() const { return m_WorldCamera.Get(); }
    void SetWorldCamera(Camera* camera) { m_WorldCamera = camera; }
    float PlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float distance) { m_PlaneDistance = distance; }
    // Pixels per UI unit; a nested canvas uses its root's, a scaler overrides the field.
    float ScaleFactor() const;
    void SetScaleFactor(float scale) { m_ScaleFactor = scale; }
    float ReferencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float ppu) { m_ReferencePixelsPerUnit = ppu; }
    // Higher draws on top. A nested canvas without override sorting reports its root's.
    int32_t SortingOrder() const;
    void SetSortingOrder(int32_t order) { m_SortingOrder = order; }
    bool OverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool value) { m_OverrideSorting = value; }

    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // Among root canvases of equal sorting, later ones draw on top.
    int32_t RenderOrder() const;
    // The camera through which pointer positions reach this canvas; null for overlay (and
    // for a camera-space canvas without a camera, which then behaves as an overlay). A
    // world-space canvas without a camera of its own uses the main camera.
    Camera* EventCamera() const;
    RectTransform* GetRectTransform() const;

    // Whether this canvas sets its own rectangle (a root canvas in screen space).
    bool DrivesRect() const;
    void DriveRect(RectTransform& rect) const;

    // The canvas of an object (one that has woken), or null.
    static Canvas* On(const GameObject* gameObject);
    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_WorldCamera;
    float m_PlaneDistance = 100.0f;
    float m_ScaleFactor = 1.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
    int32_t m_SortingOrder = 0;
    bool m_OverrideSorting = false;

private:
    // The scaler on this object, looked up again only when the object's component list has
    // changed (its length or the id of its last entry) or the scaler found was destroyed.
    CanvasScaler* Scaler() const;
    mutable Ref<CanvasScaler> m_scaler;
    mutable bool m_scalerFound = false;
    mutable int32_t m_scalerListSize = -1;
    mutable int32_t m_scalerListEnd = 0;
};

}  // namespace engine::UI
