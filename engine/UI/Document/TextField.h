#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/UI/Document/TextElement.h"

namespace engine::UI::Doc {

// A text the player can type (headless: that code sets), with an optional label. Sized
// like its value.
class TextField : public TextElement {
public:
    using TextElement::TextElement;
    const char* TypeName() const override { return "TextField"; }

    const std::string& Value() const { return GetText(); }
    // Raises onValueChanged when the value changes.
    void SetValue(std::string value);
    void SetValueWithoutNotify(std::string value) { SetText(std::move(value)); }
    const std::string& GetLabel() const { return m_label; }
    void SetLabel(std::string label) { m_label = std::move(label); }

    Event<const std::string&> onValueChanged;

private:
    std::string m_label;
};

}  // namespace engine::UI::Doc
