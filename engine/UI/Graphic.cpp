/*
 * Keeps the current UI system's table of enabled graphics, keyed by object, and answers the
 * questions raycasting and drawing ask of one graphic. OnEnable enters the graphic and OnDisable
 * takes it out, each noting a hierarchy change, so raycasters that cached the table's contents
 * collect again. The nearest canvas is searched anew at each call, while the rectangle is cached.
 */
#include "engine/UI/Graphic.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UISystem.h"

namespace engine::UI {

const std::vector<Graphic*>* Graphic::EnabledOn(const GameObject* gameObject) {
    UISystem* ui = UISystem::Current();
    return ui ? ui->GraphicsOn(gameObject) : nullptr;
}

void Graphic::Awake() { m_rect = RectTransform::Of(GetGameObject()); }

// Entries leave with OnDisable, which also runs when an object is deactivated or destroyed.
void Graphic::OnEnable() {
    UISystem* ui = UISystem::Current();
    if (!ui) return;
    auto& list = ui->m_graphics[GetGameObject()];
    // The search keeps a graphic from being listed twice, which would give it two hits for one
    // pointer.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    GameObject::NoteHierarchyChange();  // raycasters keep their lists of graphics
}

void Graphic::OnDisable() {
    UISystem* ui = UISystem::Existing();
    if (!ui) return;
    auto& table = ui->m_graphics;
    auto it = table.find(GetGameObject());
    if (it == table.end()) return;
    std::erase(it->second, this);
    // An object's entry goes with its last graphic, so no empty lists stay behind.
    if (it->second.empty()) table.erase(it);
    GameObject::NoteHierarchyChange();
}

RectTransform* Graphic::GetRectTransform() const {
    // Looked up again while the cached reference yields nothing, as before Awake has run.
    if (RectTransform* rt = m_rect.Get()) return rt;
    m_rect = RectTransform::Of(GetGameObject());
    return m_rect.Get();
}

Canvas* Graphic::GetCanvas() const {
    for (Transform* t = GetTransform(); t; t = t->Parent())
        for (Canvas* c : t->GetGameObject()->GetComponents<Canvas>())
            if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
    (void)screenPoint;
    (void)eventCamera;
    return CanvasGroup::RaycastsAllowedAt(GetGameObject());
}

float Graphic::EffectiveAlpha() const { return m_Color.a * CanvasGroup::AlphaAt(GetGameObject()); }

void Graphic::Fields(FieldVisitor& v) {
    v.Field("m_Color", m_Color);
    v.Field("m_RaycastTarget", m_RaycastTarget);
}

}  // namespace engine::UI
