/*
 * Holds an on/off state and keeps a graphic enabled to match it. Clicks and setters go through
 * Set(), which stores the state, updates the graphic and only then raises the event.
 */
#include "engine/UI/Toggle.h"

#include "engine/TypeRegistration.h"
#include "engine/UI/PointerEventData.h"

namespace engine::UI {

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::SetGraphic(Graphic* graphic) {
    m_Graphic = graphic;
    ShowGraphic();
}

void Toggle::Set(bool value, bool notify) {
    if (m_IsOn == value) {
        // An unchanged value raises no event, but the graphic is still matched again in case it
        // was enabled or disabled elsewhere.
        ShowGraphic();
        return;
    }
    m_IsOn = value;
    ShowGraphic();
    if (notify) m_OnValueChanged.Invoke(m_IsOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = m_Graphic.Get()) g->SetEnabled(m_IsOn);
}

// The state may come from the field's initial or visited value without passing through Set(), so
// the graphic is matched here.
void Toggle::Start() { ShowGraphic(); }

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_IsOn);
}

void Toggle::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("m_IsOn", m_IsOn);
    v.Field("m_Graphic", m_Graphic);
    v.Field("m_OnValueChanged", m_OnValueChanged);
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::Toggle)
