#pragma once

#include <cstdint>
#include <string>

#include "engine/EnumNames.h"
#include "engine/Font.h"
#include "engine/Ref.h"
#include "engine/UI/Graphic.h"

namespace engine::UI {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
OUTPOST_ENUM_NAMES(TextAlignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

// A text drawn over the rectangle. With rich text on, tags such as <color=#FF0000>,
// <b> and inline sprites <sprite name="X"> (drawn from the sprite sheet named by
// m_SpriteAsset) are markup; the string itself is kept exactly as given.
class Text : public Graphic {
public:
    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    engine::Font* GetFont() const { return m_Font.Get(); }
    void SetFont(engine::Font* font) { m_Font = font; }
    float FontSize() const { return m_FontSize; }
    void SetFontSize(float size) { m_FontSize = size; }
    TextAlignment Alignment() const { return m_Alignment; }
    void SetAlignment(TextAlignment alignment) { m_Alignment = alignment; }
    bool RichText() const { return m_RichText; }
    void SetRichText(bool value) { m_RichText = value; }
    const std::string& SpriteAsset() const { return m_SpriteAsset; }
    void SetSpriteAsset(std::string name) { m_SpriteAsset = std::move(name); }

    void Fields(FieldVisitor& v) override;

    std::string m_Text;
    Ref<engine::Font> m_Font;
    float m_FontSize = 36.0f;
    TextAlignment m_Alignment = TextAlignment::TopLeft;
    bool m_RichText = true;
    std::string m_SpriteAsset;
};

}  // namespace engine::UI
