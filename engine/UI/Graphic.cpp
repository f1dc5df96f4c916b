#include "engine/UI/Graphic.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/RectTransform.h"

namespace engine::UI {

void Graphic::Awake() { RectTransform::Of(GetGameObject()); }

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(GetGameObject()); }

Canvas* Graphic::GetCanvas() const {
    for (Transform* t = GetTransform(); t; t = t->Parent())
        for (Canvas* c : t->GetGameObject()->GetComponents<Canvas>())
            if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

bool Graphic::Raycast(const Vector2& screenPoint, const IEventCamera* eventCamera) const {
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
