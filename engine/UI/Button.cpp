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

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::Button)
