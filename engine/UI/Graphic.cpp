#include "engine/UI/Graphic.h"

#include <algorithm>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/RectTransform.h"

namespace engine::UI {

namespace {

// Enabled graphics by object. Entries leave with OnDisable (which also runs when an
// object is deactivated or destroyed).
std::unordered_map<const GameObject*, std::vector<Graphic*>>& EnabledGraphics() {
    static auto* table = new std::unordered_map<const GameObject*, std::vector<Graphic*>>();
    return *table;
}

}  // namespace

const std::vector<Graphic*>* Graphic::EnabledOn(const GameObject* gameObject) {
    auto& table = EnabledGraphics();
    auto it = table.find(gameObject);
    return it == table.end() ? nullptr : &it->second;
}

void Graphic::Awake() { m_rect = RectTransform::Of(GetGameObject()); }

void Graphic::OnEnable() {
    auto& list = EnabledGraphics()[GetGameObject()];
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Graphic::OnDisable() {
    auto& table = EnabledGraphics();
    auto it = table.find(GetGameObject());
    if (it == table.end()) return;
    std::erase(it->second, this);
    if (it->second.empty()) table.erase(it);
}

RectTransform* Graphic::GetRectTransform() const {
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
