/*
 * Writes an icon, a text and a text colour into one amount row, skipping a widget that is not set.
 */
#include "ui/CurrencyLine.h"

#include "engine/TypeRegistration.h"
#include "ui/CurrencyStr.h"

OUTPOST_REGISTER_COMPONENT(CurrencyLine)

void CurrencyLine::SetIcon(engine::Sprite* _Icon) {
    if (m_Icon) m_Icon->SetSprite(_Icon);
}

// Both overloads end in the string one, so numbers gain their abbreviation here and nowhere else
// in the class.
void CurrencyLine::SetCount(int32_t _Count) { SetCount(CurrencyStr::Format(_Count)); }

void CurrencyLine::SetCount(const std::string& _Text) {
    if (m_CountText) m_CountText->SetText(_Text);
}

void CurrencyLine::SetColor(const engine::Color& _Color) {
    if (m_CountText) m_CountText->SetColor(_Color);
}

void CurrencyLine::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Icon", m_Icon);
    _Visitor.Field("m_CountText", m_CountText);
}
