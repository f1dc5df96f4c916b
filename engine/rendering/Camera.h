#pragma once

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/Color.h"
#include "engine/LayerMask.h"
#include "engine/Quaternion.h"
#include "engine/Ray.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/Vector3.h"

namespace engine {

// A view of the world from its object, looking along the object's forward axis (x right,
// y up). Screen points are pixels from the bottom-left corner of the screen, viewport
// points are 0..1 over the camera's part of it; the z of either is the distance in front of
// the camera, in world units. The transform's scale is ignored.
class Camera final : public Behaviour {
public:
    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main();
    static std::vector<Camera*> AllCameras();

    float FieldOfView() const { return m_FieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    bool Orthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
    float OrthographicSize() const { return m_OrthographicSize; }  // half the view's height
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    // Width over height: the camera's pixel rectangle unless set.
    float Aspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect = 0.0f; }
    float NearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float d) { m_NearClipPlane = d; }
    float FarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float d) { m_FarClipPlane = d; }
    // Normalized part of the screen the camera draws to.
    const Rect& ViewportRect() const { return m_Rect; }
    void SetViewportRect(const Rect& rect) { m_Rect = rect; }
    Rect PixelRect() const;
    int32_t PixelWidth() const;
    int32_t PixelHeight() const;
    float Depth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    LayerMask CullingMask() const { return m_CullingMask; }
    void SetCullingMask(LayerMask mask) { m_CullingMask = mask; }
    const Color& BackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const Color& color) { m_BackgroundColor = color; }
    Texture* TargetTexture() const { return m_TargetTexture.Get(); }
    void SetTargetTexture(Texture* texture) { m_TargetTexture = texture; }

    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // From the near plane through the point (along the view for an orthographic camera).
    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ViewportPointToRay(const Vector3& position) const;

    // Whether any of the box lies inside the view (between the clip planes).
    bool InView(const Bounds& bounds) const;
    // The view as it stands now, for testing many boxes in a row (InView for each, without
    // working the view out again); it does not follow later changes of the camera.
    class ViewTest {
    public:
        bool Contains(const Bounds& bounds) const;

    private:
        friend class Camera;
        Quaternion m_toCamera;
        Vector3 m_position;
        float m_aspect = 1.0f;
        float m_tanHalf = 0.0f;
        float m_near = 0.0f;
        float m_far = 0.0f;
        float m_orthographicSize = 0.0f;
        bool m_orthographic = false;
    };
    ViewTest View() const;

    // Draws once now, outside the frame's own rendering (counted, for tests).
    void Render();
    int32_t RenderCount() const { return m_renderCount; }

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 ToCamera(const Vector3& world) const;
    Vector3 FromCamera(const Vector3& local) const;

    float m_FieldOfView = 60.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_NearClipPlane = 0.3f;
    float m_FarClipPlane = 1000.0f;
    Rect m_Rect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_Depth = 0.0f;
    LayerMask m_CullingMask = LayerMask::Everything();
    Color m_BackgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    Ref<Texture> m_TargetTexture;
    float m_aspect = 0.0f;  // 0: from the pixel rectangle
    int32_t m_renderCount = 0;
};

}  // namespace engine
