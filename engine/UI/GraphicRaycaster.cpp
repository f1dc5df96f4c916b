#include "engine/UI/GraphicRaycaster.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/IEventCamera.h"
#include "engine/UI/PointerEventData.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/RectTransformUtility.h"

namespace engine::UI {

Canvas* GraphicRaycaster::GetCanvas() const { return GetComponent<Canvas>(); }

IEventCamera* GraphicRaycaster::EventCamera() const {
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->EventCamera() : nullptr;
}

int32_t GraphicRaycaster::SortOrderPriority() const {
    Canvas* canvas = GetCanvas();
    if (canvas && canvas->RootCanvas()->GetRenderMode() == RenderMode::ScreenSpaceOverlay) return canvas->SortingOrder();
    return BaseRaycaster::SortOrderPriority();
}

int32_t GraphicRaycaster::RenderOrderPriority() const {
    Canvas* canvas = GetCanvas();
    if (canvas && canvas->RootCanvas()->GetRenderMode() == RenderMode::ScreenSpaceOverlay) return canvas->RenderOrder();
    return BaseRaycaster::RenderOrderPriority();
}

const BaseRaycaster* GraphicRaycaster::RootRaycaster() const {
    const BaseRaycaster* root = this;
    for (Transform* t = GetTransform() ? GetTransform()->Parent() : nullptr; t; t = t->Parent())
        if (auto* r = t->GetGameObject()->GetComponent<GraphicRaycaster>()) root = r;
    return root;
}

void GraphicRaycaster::Collect(GameObject* go, bool isRoot, std::vector<Candidate>& out, int32_t& depth) const {
    if (!go->ActiveInHierarchy() || go->IsDestroyed()) return;
    if (!isRoot) {
        if (Canvas* nested = go->GetComponent<Canvas>()) {
            if (!nested->Enabled()) return;  // not drawn
            if (auto* own = go->GetComponent<GraphicRaycaster>(); own && own->Enabled()) return;  // its own
        }
    }
    for (Graphic* g : go->GetComponents<Graphic>()) out.push_back(Candidate{g, depth++});
    Transform* t = go->GetTransform();
    for (Transform* child : t->Children())
        if (!child->IsDestroyed()) Collect(child->GetGameObject(), false, out, depth);
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    IEventCamera* camera = EventCamera();
    const Vector2 point = eventData.position;

    m_candidates.clear();
    int32_t depth = 0;
    Collect(GetGameObject(), true, m_candidates, depth);

    std::vector<Candidate>& hits = m_hits;
    hits.clear();
    for (const Candidate& c : m_candidates) {
        Graphic* g = c.graphic;
        if (!g->RaycastTarget() || !g->IsActive()) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(g->GetRectTransform(), point, camera)) continue;
        if (!g->Raycast(point, camera)) continue;
        hits.push_back(c);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Candidate& a, const Candidate& b) { return a.depth > b.depth; });

    Vector3 viewForward = Vector3::Forward();
    Vector3 rayOrigin(point.x, point.y, 0.0f);
    if (camera) {
        rayOrigin = camera->ScreenToWorldPoint(Vector3(point.x, point.y, 0.0f));
        viewForward = (camera->ScreenToWorldPoint(Vector3(point.x, point.y, 1.0f)) - rayOrigin).Normalized();
    }
    for (const Candidate& c : hits) {
        Graphic* g = c.graphic;
        RectTransform* rt = g->GetRectTransform();
        Vector3 graphicForward = rt->Rotation() * Vector3::Forward();
        if (m_IgnoreReversedGraphics && Vector3::Dot(viewForward, graphicForward) <= 0.0f) continue;
        float distance = 0.0f;
        Vector3 world;
        RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, point, camera, world);
        if (camera) {
            float along = Vector3::Dot(graphicForward, viewForward);
            distance = along != 0.0f ? Vector3::Dot(graphicForward, rt->Position() - rayOrigin) / along : 0.0f;
            if (distance < 0.0f) continue;
        }
        Canvas* own = g->GetCanvas();
        RaycastResult r;
        r.gameObject = g->GetGameObject();
        r.module = this;
        r.distance = distance;
        r.index = static_cast<float>(resultAppendList.size());
        r.depth = c.depth;
        r.sortingOrder = own ? own->SortingOrder() : canvas->SortingOrder();
        r.screenPosition = point;
        r.worldPosition = world;
        r.worldNormal = rt->Rotation() * Vector3::Back();
        resultAppendList.push_back(r);
    }
}

void GraphicRaycaster::Fields(FieldVisitor& v) {
    v.Field("m_IgnoreReversedGraphics", m_IgnoreReversedGraphics);
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::GraphicRaycaster)
