/*
 * Keeps the number and its decimal text in step; setting the same number again raises no event.
 */
#include "engine/UI/Document/IntegerField.h"

namespace engine::UI::Doc {

void IntegerField::SetValueWithoutNotify(int32_t value) {
    m_value = value;
    SetText(std::to_string(value));
}

void IntegerField::SetValue(int32_t value) {
    if (value == m_value) return;
    SetValueWithoutNotify(value);
    onValueChanged.Invoke(m_value);
}

}  // namespace engine::UI::Doc
