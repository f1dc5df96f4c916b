#pragma once

#include "engine/Ref.h"
#include "engine/SceneEvent.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"

namespace engine::UI {

// An on/off control: a click flips it and raises onValueChanged with the new value. Its
// graphic (the check mark) is shown only while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    using ToggleEvent = SceneEvent<bool>;

    bool IsOn() const { return m_IsOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleEvent& OnValueChanged() { return m_OnValueChanged; }
    Graphic* GetGraphic() const { return m_Graphic.Get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& eventData) override;
    void Start() override;
    void Fields(FieldVisitor& v) override;

    bool m_IsOn = true;
    Ref<Graphic> m_Graphic;
    ToggleEvent m_OnValueChanged;

private:
    void Set(bool value, bool notify);
    void ShowGraphic();
};

}  // namespace engine::UI
