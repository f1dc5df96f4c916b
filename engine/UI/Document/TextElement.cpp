/*
 * Holds the text and estimates its size by counting; an unchanged text leaves the layout alone.
 */
#include "engine/UI/Document/TextElement.h"

#include <algorithm>

namespace engine::UI::Doc {

void TextElement::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    MarkDirty();
}

// "Hi\nyou" at font size 14 has two lines, the longest of 3, giving 23.1 by 35.
Vector2 TextElement::MeasureContent() const {
    if (m_text.empty()) return Vector2::Zero();
    int32_t lines = 1;
    int32_t longest = 0;
    int32_t current = 0;
    for (unsigned char c : m_text) {
        if (c == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((c & 0xC0) != 0x80) {  // count code points, not bytes
            ++current;
        }
    }
    // The last line has no newline to close it.
    longest = std::max(longest, current);
    const float size = Style().fontSize;
    return Vector2(static_cast<float>(longest) * size * 0.55f, static_cast<float>(lines) * size * 1.25f);
}

}  // namespace engine::UI::Doc
