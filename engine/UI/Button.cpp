/*
 * Turns a left click into the button's event through Press, which does nothing unless the button
 * is active, enabled and interactable; other mouse buttons are ignored.
 */
#include "engine/UI/Button.h"

#include "engine/TypeRegistration.h"
#include "engine/UI/PointerEventData.h"

namespace engine::UI {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    m_OnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Press();
}

void Button::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("m_OnClick", m_OnClick);
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::Button)
