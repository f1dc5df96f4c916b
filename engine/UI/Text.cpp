/*
 * Hands the text's settings to a visitor by name, after those of Graphic, and registers Text as a
 * component type.
 */
#include "engine/UI/Text.h"

#include "engine/TypeRegistration.h"

namespace engine::UI {

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("m_Text", m_Text);
    v.Field("m_Font", m_Font);
    v.Field("m_FontSize", m_FontSize);
    v.Field("m_Alignment", m_Alignment);
    v.Field("m_RichText", m_RichText);
    v.Field("m_SpriteAsset", m_SpriteAsset);
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::Text)
