#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/UI/EventHandlers.h"
#include "engine/UI/Graphic.h"

namespace engine::UI {

// Base of the controls. A control works only while it is active, enabled, interactable
// and every enabled canvas group above it (up to one that ignores its parents) is
// interactable; otherwise it still catches the pointer (its graphics stay raycast targets)
// but does nothing, so a touch on a disabled control does not pass through to what is
// behind it.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool value) { m_Interactable = value; }
    // Interactable and allowed by the canvas groups above.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const { return m_TargetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { m_TargetGraphic = graphic; }

    // A pointer pressed on it and not yet released / a pointer over it.
    bool IsPressed() const { return m_pointerDown && m_pointerInside; }
    bool IsHighlighted() const { return m_pointerInside && !m_pointerDown; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

    bool m_Interactable = true;
    Ref<Graphic> m_TargetGraphic;

protected:
    Selectable() = default;
    bool m_pointerDown = false;
    bool m_pointerInside = false;
};

}  // namespace engine::UI
