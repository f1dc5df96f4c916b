#pragma once

#include "engine/SceneEvent.h"
#include "engine/UI/Selectable.h"

namespace engine::UI {

// A control that raises onClick when a press and release land on it while it works (see
// Selectable). onClick holds the calls wired in content and the listeners added by code;
// the whole event can be replaced.
class Button : public Selectable, public IPointerClickHandler {
public:
    using ButtonClickedEvent = SceneEvent<>;

    ButtonClickedEvent& OnClick() { return m_OnClick; }
    void SetOnClick(ButtonClickedEvent event) { m_OnClick = std::move(event); }
    // Raises onClick if the button works now (what a click does).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
    void Fields(FieldVisitor& v) override;

    ButtonClickedEvent m_OnClick;
};

}  // namespace engine::UI
