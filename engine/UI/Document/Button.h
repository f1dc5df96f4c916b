#pragma once

#include "engine/UI/Document/TextElement.h"

namespace engine::UI::Doc {

// A text that takes clicks: a press and a release on it (or inside it) raise onClick while
// it is enabled, and the click goes no further up the tree.
class Button : public TextElement {
public:
    using TextElement::TextElement;
    const char* TypeName() const override { return "Button"; }

protected:
    bool TakesClick() const override { return true; }
};

}  // namespace engine::UI::Doc
