#pragma once

#include "engine/UI/Document/TextElement.h"

namespace engine::UI::Doc {

// A text that does nothing else.
class Label : public TextElement {
public:
    using TextElement::TextElement;
    const char* TypeName() const override { return "Label"; }
};

}  // namespace engine::UI::Doc
