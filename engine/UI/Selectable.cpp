/*
 * Follows the pointer over a control with two flags, pressed and inside, which the header combines
 * into the pressed and highlighted states. Derived controls call these handlers from their own.
 */
#include "engine/UI/Selectable.h"

#include "engine/UI/CanvasGroup.h"
#include "engine/UI/PointerEventData.h"

namespace engine::UI {

bool Selectable::IsInteractable() const {
    return m_Interactable && CanvasGroup::InteractionAllowedAt(GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    if (IsInteractable()) m_pointerDown = true;
}

// A release does not ask IsInteractable(), so a control switched off during a press does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    m_pointerDown = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { m_pointerInside = true; }
void Selectable::OnPointerExit(PointerEventData&) { m_pointerInside = false; }

// Clears both flags so the control does not look pressed or highlighted when enabled again.
void Selectable::OnDisable() {
    m_pointerDown = false;
    m_pointerInside = false;
}

void Selectable::Fields(FieldVisitor& v) {
    v.Field("m_Interactable", m_Interactable);
    v.Field("m_TargetGraphic", m_TargetGraphic);
}

}  // namespace engine::UI
