/*
 * Writes the storage count as full digits, such as "5/20", and swaps the background sprite; a
 * setter whose target is missing does nothing.
 */
#include "ui/World/HUBCountUI.h"

#include <string>

#include "engine/TypeRegistration.h"

void HUBCountUI::SetCount(int32_t _Amount, int32_t _Max) {
    if (engine::UI::Text* text = m_Count.Get()) text->SetText(std::to_string(_Amount) + "/" + std::to_string(_Max));
}

void HUBCountUI::SetBackGroundSprite(engine::Sprite* _Sprite) {
    if (engine::UI::Image* image = m_Background.Get()) image->SetSprite(_Sprite);
}

void HUBCountUI::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Count", m_Count);
    _Visitor.Field("m_Background", m_Background);
}

OUTPOST_REGISTER_COMPONENT(HUBCountUI)
