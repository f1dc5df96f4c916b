/*
 * Turns a pointer position into a ray and tests it against the graphics under this object's
 * canvas, appending the hits topmost first. Collect walks the tree and stores graphics with their
 * draw depth; that walk is repeated only when the hierarchy version changes. World frames are
 * rebuilt at every raycast, because objects can move without changing the hierarchy. The lists,
 * frames and hits are members reused between calls, so Raycast must not be re-entered on the same
 * raycaster.
 */
#include "engine/UI/GraphicRaycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/rendering/Camera.h"
#include "engine/UI/PointerEventData.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UISystem.h"

namespace engine::UI {

Canvas* GraphicRaycaster::GetCanvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::EventCamera() const {
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->EventCamera() : nullptr;
}

int32_t GraphicRaycaster::SortOrderPriority() const {
    Canvas* canvas = GetCanvas();
    // The root canvas decides whether this is an overlay, but the order returned is that of the
    // raycaster's own canvas, which may be nested.
    if (canvas && canvas->RootCanvas()->GetRenderMode() == RenderMode::ScreenSpaceOverlay) return canvas->SortingOrder();
    return BaseRaycaster::SortOrderPriority();
}

int32_t GraphicRaycaster::RenderOrderPriority() const {
    Canvas* canvas = GetCanvas();
    if (canvas && canvas->RootCanvas()->GetRenderMode() == RenderMode::ScreenSpaceOverlay) return canvas->RenderOrder();
    return BaseRaycaster::RenderOrderPriority();
}

const BaseRaycaster* GraphicRaycaster::RootRaycaster() const {
    // The climb doesn't stop at the first raycaster found, so the outermost one wins; with none
    // above, the result is this one.
    const BaseRaycaster* root = this;
    for (Transform* t = GetTransform() ? GetTransform()->Parent() : nullptr; t; t = t->Parent())
        if (auto* r = t->GetGameObject()->GetComponent<GraphicRaycaster>()) root = r;
    return root;
}

GraphicRaycaster::Frame GraphicRaycaster::Frame::Then(const Transform& local) const {
    const Quaternion& r = local.LocalRotation();
    const Vector3& s = local.LocalScale();
    // Maps a vector through the parent's linear part without its translation. With x = (2,0,0) and
    // t = (1,0,0), a child at (5,0,0) lands at (11,0,0), and a child scale of 3 along x gives the
    // column (6,0,0).
    auto apply = [this](const Vector3& v) { return x * v.x + y * v.y + z * v.z; };
    Frame out;
    out.x = apply(r * Vector3(s.x, 0.0f, 0.0f));
    out.y = apply(r * Vector3(0.0f, s.y, 0.0f));
    out.z = apply(r * Vector3(0.0f, 0.0f, s.z));
    out.t = apply(local.LocalPosition()) + t;
    out.rotation = rotation * r;
    return out;
}

void GraphicRaycaster::Collect(const UISystem& ui, GameObject* go, int32_t parent, bool isRoot, int32_t& depth) {
    if (!go->ActiveInHierarchy() || go->IsDestroyed()) return;
    if (!isRoot) {
        if (Canvas* nested = ui.CanvasOn(go)) {
            if (!nested->Enabled()) return;  // not drawn
            auto* own = go->GetComponent<GraphicRaycaster>();
            if (own && own->Enabled()) return;  // left to its own raycaster
        }
    }
    Transform* t = go->GetTransform();
    // Candidates refer to nodes by index, so a branch that added no candidate can be cut back to
    // this size without leaving an index dangling.
    const size_t nodesBefore = m_nodes.size();
    const size_t candidatesBefore = m_candidates.size();
    const auto node = static_cast<int32_t>(m_nodes.size());
    m_nodes.push_back(Node{t, isRoot ? -1 : parent});
    if (const std::vector<Graphic*>* graphics = ui.GraphicsOn(go)) {
        // The counter is shared by the whole walk, parents before children: two graphics on the
        // root get 0 and 1, and the first graphic below gets 2. A higher depth therefore means
        // drawn later.
        for (Graphic* g : *graphics) m_candidates.push_back(Candidate{g, g->GetRectTransform(), depth++, node, Frame{}});
    }
    for (Transform* child : t->Children())
        if (!child->IsDestroyed()) Collect(ui, child->GetGameObject(), node, false, depth);
    // No graphic below: nothing needs this branch placed.
    if (m_candidates.size() == candidatesBefore) m_nodes.resize(nodesBefore);
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    Canvas* canvas = GetCanvas();
    UISystem* ui = UISystem::Current();
    if (!canvas || !canvas->IsActiveAndEnabled() || !ui) return;
    Camera* camera = EventCamera();
    const Vector2 point = eventData.position;

    // Every rectangle of the canvas up to date once; then read them as they are.
    canvas->GetRectTransform()->UpdateTreeIfChanged();
    Frame root;
    std::vector<const Transform*> chain;
    for (const Transform* t = GetTransform(); t; t = t->Parent()) chain.push_back(t);
    // The chain was gathered from this object upwards, so it is composed in reverse: Then expects
    // the parent's frame on its left.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) root = root.Then(**it);
    const uint64_t hierarchy = GameObject::HierarchyVersion();
    // The flag forces the first collection even if the version happens to equal the initial
    // m_collectedAt.
    if (!m_collected || m_collectedAt != hierarchy) {
        m_nodes.clear();
        m_candidates.clear();
        int32_t depth = 0;
        Collect(*ui, GetGameObject(), -1, true, depth);
        m_collectedAt = hierarchy;
        m_collected = true;
    }
    m_frames.resize(m_nodes.size());
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const Node& n = m_nodes[i];
        // Collect pushes a parent before its children, so the parent's frame is already filled in
        // here.
        m_frames[i] = n.parent < 0 ? root : m_frames[static_cast<size_t>(n.parent)].Then(*n.transform);
    }
    for (Candidate& c : m_candidates) c.frame = m_frames[static_cast<size_t>(c.node)];

    // Without a camera, world x and y are taken as screen pixels and the ray runs straight along
    // z.
    Vector3 rayOrigin(point.x, point.y, 0.0f);
    Vector3 rayDirection = Vector3::Forward();
    if (camera) {
        rayOrigin = camera->ScreenToWorldPoint(Vector3(point.x, point.y, 0.0f));
        rayDirection = (camera->ScreenToWorldPoint(Vector3(point.x, point.y, 1.0f)) - rayOrigin).Normalized();
    }

    std::vector<Candidate>& hits = m_hits;
    hits.clear();
    for (Candidate& c : m_candidates) {
        Graphic* g = c.graphic;
        // Checked at each raycast because the raycast target flag can change without a new
        // collection.
        if (!c.rect || !g->RaycastTarget() || !g->IsActive()) continue;
        // The pointer's ray in the graphic's own space, where its rectangle lies at z = 0.
        const Frame& f = c.frame;
        // These cross products divided by the determinant form the inverse of the frame's linear
        // part. With x = (2,0,0) and unit y and z, det is 2 and a world offset of 10 along x
        // becomes 5 locally.
        const Vector3 yz = Vector3::Cross(f.y, f.z), zx = Vector3::Cross(f.z, f.x), xy = Vector3::Cross(f.x, f.y);
        const float det = Vector3::Dot(f.x, yz);
        if (std::fabs(det) < 1e-12f) continue;  // scaled flat
        auto toLocal = [&](const Vector3& v) {
            return Vector3(Vector3::Dot(yz, v), Vector3::Dot(zx, v), Vector3::Dot(xy, v)) / det;
        };
        const Vector3 origin = toLocal(rayOrigin - f.t);
        const Vector3 direction = toLocal(rayDirection);
        if (std::fabs(direction.z) < 1e-9f) continue;  // edge-on
        // The local direction is not normalized again, so this value also measures along the world
        // ray: a local origin z of -10 and direction z of 0.5 give 20.
        c.distance = -origin.z / direction.z;
        // Behind the camera. Without a camera a negative distance still counts, since the ray
        // starts at z = 0 and graphics may lie on either side.
        if (camera && c.distance < 0.0f) continue;
        const Vector3 local = origin + direction * c.distance;
        if (!c.rect->LastRect().Contains(Vector2(local.x, local.y))) continue;
        if (!g->Raycast(point, camera)) continue;
        c.world = rayOrigin + rayDirection * c.distance;
        hits.push_back(c);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Candidate& a, const Candidate& b) { return a.depth > b.depth; });

    for (const Candidate& c : hits) {
        Graphic* g = c.graphic;
        Vector3 graphicForward = c.frame.rotation * Vector3::Forward();
        // Facing is judged by rotation alone, so a negative scale doesn't make a graphic reversed;
        // one turned exactly edge-on is skipped too.
        if (m_IgnoreReversedGraphics && Vector3::Dot(rayDirection, graphicForward) <= 0.0f) continue;
        Canvas* nearest = g->GetCanvas();
        RaycastResult r;
        r.gameObject = g->GetGameObject();
        r.module = this;
        r.distance = camera ? c.distance : 0.0f;
        // Counts on from results already in the list: with three there, the first hit here gets
        // index 3.
        r.index = static_cast<float>(resultAppendList.size());
        r.depth = c.depth;
        r.sortingOrder = nearest ? nearest->SortingOrder() : canvas->SortingOrder();
        r.screenPosition = point;
        r.worldPosition = c.world;
        r.worldNormal = c.frame.rotation * Vector3::Back();
        resultAppendList.push_back(r);
    }
}

void GraphicRaycaster::Fields(FieldVisitor& v) {
    v.Field("m_IgnoreReversedGraphics", m_IgnoreReversedGraphics);
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::GraphicRaycaster)
