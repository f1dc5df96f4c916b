#pragma once

#include <string>

#include "engine/UI/Document/VisualElement.h"

namespace engine::UI::Doc {

// An element that shows a text. Its automatic size follows the text: about half the font
// size per character and 1.25 font sizes per line (there is no font headless).
class TextElement : public VisualElement {
public:
    TextElement() = default;
    explicit TextElement(std::string name, std::string text = {}) : VisualElement(std::move(name)), m_text(std::move(text)) {}

    const char* TypeName() const override { return "TextElement"; }
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);

protected:
    Vector2 MeasureContent() const override;

private:
    std::string m_text;
};

}  // namespace engine::UI::Doc
