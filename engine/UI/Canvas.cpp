/*
 * Ties a canvas to its object, finds the root canvas that answers for nested ones, and fits a
 * screen-space root to the screen. Awake enters the canvas in the UISystem's table, where On looks
 * it up, and makes it the driver of its RectTransform; OnDestroy removes the entry. DriveRect
 * takes the scale factor and turns it into the rectangle's size and the transform's scale.
 */
#include "engine/UI/Canvas.h"


#include "engine/GameObject.h"
#include "engine/rendering/Screen.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UISystem.h"

namespace engine::UI {

Canvas* Canvas::On(const GameObject* gameObject) {
    UISystem* ui = UISystem::Current();
    return ui ? ui->CanvasOn(gameObject) : nullptr;
}

void Canvas::Awake() {
    RectTransform* rect = RectTransform::Of(GetGameObject());
    rect->m_driver = this;
    rect->m_driverLooked = true;
    if (UISystem* ui = UISystem::Current()) ui->m_canvases.emplace(GetGameObject(), this);
    GameObject::NoteHierarchyChange();  // raycasters keep what their canvases hold
}

void Canvas::OnDestroy() {
    UISystem* ui = UISystem::Existing();
    if (!ui) return;
    auto& table = ui->m_canvases;
    auto it = table.find(GetGameObject());
    // Another canvas on the same object may hold the entry, since emplace does not replace one
    // already there; that entry has to stay.
    if (it != table.end() && it->second == this) table.erase(it);
    GameObject::NoteHierarchyChange();
}

RectTransform* Canvas::GetRectTransform() const { return RectTransform::Of(GetGameObject()); }

bool Canvas::IsRootCanvas() const {
    Transform* parent = GetTransform() ? GetTransform()->Parent() : nullptr;
    return !parent || !parent->GetGameObject()->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::RootCanvas() const {
    // Ends on the topmost canvas, because each one met on the way up replaces the last. With none
    // above, the canvas is its own root.
    const Canvas* root = this;
    for (Transform* t = GetTransform() ? GetTransform()->Parent() : nullptr; t; t = t->Parent())
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>()) root = c;
    return const_cast<Canvas*>(root);
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) return RootCanvas()->ScaleFactor();
    float scale = m_ScaleFactor;
    if (m_RenderMode != RenderMode::WorldSpace) {
        CanvasScaler* scaler = Scaler();
        if (scaler && scaler->IsActiveAndEnabled()) scale = scaler->ComputeScaleFactor(Screen::Width(), Screen::Height());
    }
    // DriveRect divides by this value, so a zero or negative factor is raised to 0.0001.
    return scale > 0.0001f ? scale : 0.0001f;
}

CanvasScaler* Canvas::Scaler() const {
    GameObject* go = GetGameObject();
    if (!go) return nullptr;
    const int32_t count = go->ComponentCount();
    const int32_t last = count > 0 ? go->ComponentAt(count - 1)->GetInstanceID() : 0;
    // Same length and same last id count as an unchanged list, so the earlier answer holds,
    // including the answer that there is no scaler. A scaler destroyed since then reads as null
    // from its Ref and falls through to a new lookup.
    if (count == m_scalerListSize && last == m_scalerListEnd) {
        if (!m_scalerFound) return nullptr;  // none then, and nothing was added since
        if (CanvasScaler* scaler = m_scaler.Get()) return scaler;
    }
    CanvasScaler* scaler = go->GetComponent<CanvasScaler>();
    m_scaler = scaler;
    m_scalerFound = scaler != nullptr;
    m_scalerListSize = count;
    m_scalerListEnd = last;
    return scaler;
}

int32_t Canvas::SortingOrder() const {
    if (m_OverrideSorting || IsRootCanvas()) return m_SortingOrder;
    return RootCanvas()->SortingOrder();
}

int32_t Canvas::RenderOrder() const { return RootCanvas()->GetInstanceID(); }

Camera* Canvas::EventCamera() const {
    const Canvas* root = RootCanvas();
    if (root->m_RenderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* camera = root->m_WorldCamera.Get();
    // A world-space canvas without its own camera is seen through the main one.
    if (!camera && root->m_RenderMode == RenderMode::WorldSpace) camera = Camera::Main();
    return camera;
}

bool Canvas::DrivesRect() const { return m_RenderMode != RenderMode::WorldSpace && IsRootCanvas(); }

void Canvas::DriveRect(RectTransform& rect) const {
    Transform* t = GetTransform();
    if (!t) return;
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    const float scale = ScaleFactor();

    // Without a camera, world units are pixels: the centre of a 1920 by 1080 screen is (960, 540),
    // and one UI unit is as large as the scale factor.
    Vector3 position(width * 0.5f, height * 0.5f, 0.0f);
    Quaternion rotation = Quaternion::Identity();
    float worldScale = scale;
    Camera* camera = m_RenderMode == RenderMode::ScreenSpaceCamera ? m_WorldCamera.Get() : nullptr;
    if (camera) {
        const float d = m_PlaneDistance;
        // The screen's corners projected at the plane distance give the width and height of the
        // view there as world vectors. Their cross product is the direction the canvas faces
        // along.
        Vector3 origin = camera->ScreenToWorldPoint(Vector3(0.0f, 0.0f, d));
        Vector3 right = camera->ScreenToWorldPoint(Vector3(width, 0.0f, d)) - origin;
        Vector3 up = camera->ScreenToWorldPoint(Vector3(0.0f, height, d)) - origin;
        position = camera->ScreenToWorldPoint(Vector3(width * 0.5f, height * 0.5f, d));
        rotation = Quaternion::LookRotation(Vector3::Cross(right, up), up);
        // World width of the view divided by the canvas width in UI units. With a view 19.2 wide,
        // a 1920 pixel screen and scale 2, the canvas is 960 units wide and each unit spans 0.02.
        worldScale = right.Magnitude() / (width / scale);
    }

    rect.m_AnchorMin = Vector2::Zero();
    rect.m_AnchorMax = Vector2::Zero();
    rect.m_Pivot = Vector2(0.5f, 0.5f);
    rect.m_SizeDelta = Vector2(width / scale, height / scale);
    t->SetPosition(position);
    t->SetRotation(rotation);
    // The transform takes a local scale, so the parent's is divided out: a world scale of 2 under
    // a parent at 0.5 needs 4. A parent scale of zero cannot be divided out and is left aside.
    float parentScale = t->Parent() ? t->Parent()->LossyScale().x : 1.0f;
    float local = parentScale != 0.0f ? worldScale / parentScale : worldScale;
    t->SetLocalScale(Vector3(local, local, local));
    // Read back after SetPosition, since the local position depends on the parent. With both
    // anchors at zero it is stored as the anchored position, and m_written gets the same value.
    Vector3 lp = t->LocalPosition();
    rect.m_AnchoredPosition = Vector2(lp.x, lp.y);
    rect.m_written = rect.m_AnchoredPosition;
    rect.m_hasWritten = true;
}

void Canvas::Fields(FieldVisitor& v) {
    v.Field("m_RenderMode", m_RenderMode);
    v.Field("m_WorldCamera", m_WorldCamera);
    v.Field("m_PlaneDistance", m_PlaneDistance);
    v.Field("m_ScaleFactor", m_ScaleFactor);
    v.Field("m_ReferencePixelsPerUnit", m_ReferencePixelsPerUnit);
    v.Field("m_SortingOrder", m_SortingOrder);
    v.Field("m_OverrideSorting", m_OverrideSorting);
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::Canvas)
