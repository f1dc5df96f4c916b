/*
 * Compares before writing, so setting an equal text raises no event.
 */
#include "engine/UI/Document/TextField.h"

namespace engine::UI::Doc {

void TextField::SetValue(std::string value) {
    if (value == GetText()) return;
    SetText(std::move(value));
    onValueChanged.Invoke(GetText());
}

}  // namespace engine::UI::Doc
