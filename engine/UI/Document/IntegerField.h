#pragma once

#include <cstdint>
#include <string>

#include "engine/Event.h"
#include "engine/UI/Document/TextElement.h"

namespace engine::UI::Doc {

// A whole number the player can type (headless: that code sets), shown as its decimal text.
class IntegerField : public TextElement {
public:
    IntegerField() { SetText("0"); }
    explicit IntegerField(std::string name, int32_t value = 0) : TextElement(std::move(name)) { SetValueWithoutNotify(value); }
    const char* TypeName() const override { return "IntegerField"; }

    int32_t Value() const { return m_value; }
    // Raises onValueChanged when the value changes.
    void SetValue(int32_t value);
    void SetValueWithoutNotify(int32_t value);
    const std::string& GetLabel() const { return m_label; }
    void SetLabel(std::string label) { m_label = std::move(label); }

    Event<int32_t> onValueChanged;

private:
    int32_t m_value = 0;
    std::string m_label;
};

}  // namespace engine::UI::Doc
