/*
 * Drives the widgets of one timed-bonus row: Init sets up the icon from the bonus data, and the
 * setters then change the gauge, background colour and scale independently. Widget references are
 * checked at each use, so a row with some of them unset still works with the rest.
 */
#include "ui/BonusLine.h"

#include "engine/TypeRegistration.h"
#include "monetisation/Bonus/BonusData.h"

OUTPOST_REGISTER_COMPONENT(BonusLine)

void BonusLine::Init(RVBonusData* _Data) {
    if (!_Data) return;
    if (engine::UI::RectTransform* icon = m_IconTr.Get()) {
        icon->GetTransform()->SetLocalPosition(engine::Vector3(_Data->m_TimedIconLocalPos.x, _Data->m_TimedIconLocalPos.y, 0.0f));
        icon->SetSizeDelta(_Data->m_TimedIconSize);
    }
    if (engine::UI::Image* image = m_Icon.Get()) image->SetSprite(_Data->m_Icon.Get());
}

void BonusLine::SetFill(float _Fill) {
    if (engine::UI::Image* fill = m_Fill.Get()) fill->SetFillAmount(_Fill);
}

void BonusLine::SetColor(const engine::Color& _Color) {
    if (engine::UI::Image* background = m_FillBackground.Get()) background->SetColor(_Color);
}

engine::Color BonusLine::GetFillBackgroundColor() const {
    engine::UI::Image* background = m_FillBackground.Get();
    // White stands in for a missing background, so the caller gets a usable colour without a check
    // of its own.
    return background ? background->GetColor() : engine::Color::White();
}

void BonusLine::SetScale(const engine::Vector3& _Scale) {
    // Without a dedicated rect the row scales its own transform.
    engine::Transform* tr = m_BonusLineRectTransform ? m_BonusLineRectTransform->GetTransform() : GetTransform();
    tr->SetLocalScale(_Scale);
}

void BonusLine::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_BonusLineRectTransform", m_BonusLineRectTransform);
    _Visitor.Field("m_IconTr", m_IconTr);
    _Visitor.Field("m_Icon", m_Icon);
    _Visitor.Field("m_Fill", m_Fill);
    _Visitor.Field("m_FillBackground", m_FillBackground);
}
