/*
 * Connects one sell row of the desk to the code that acts on it. The desk calls Init with the
 * row's index and icons, then Refresh and SetSliderValue to show amounts. In the other direction,
 * a tap goes to DeskView and a slider move to BagManager, both carrying m_Index, so the index has
 * to match the desk's order.
 */
#include "ui/Desk/ShopLine.h"

#include <string>

#include "engine/TypeRegistration.h"
#include "gameplay/world/BagManager.h"
#include "ui/Views/DeskView.h"

OUTPOST_REGISTER_COMPONENT(ShopLine)

void ShopLine::Awake() {
    // The returned handle is kept because OnDestroy needs it to remove this listener, whose lambda
    // holds a bare pointer to the row.
    if (engine::UI::Button* button = m_SellButton.Get())
        m_Click = button->OnClick().AddListener([this] { OnSellButtonClicked(); });
    if (engine::UI::Slider* slider = m_Slider.Get())
        m_Slide = slider->OnValueChanged().AddListener([this](float _Value) { OnSliderChanged(_Value); });
}

void ShopLine::OnDestroy() {
    if (engine::UI::Button* button = m_SellButton.Get()) button->OnClick().RemoveListener(m_Click);
    if (engine::UI::Slider* slider = m_Slider.Get()) slider->OnValueChanged().RemoveListener(m_Slide);
}

void ShopLine::Init(int32_t _Index, engine::Sprite* _FromIcon, engine::Sprite* _ToIcon) {
    m_Index = _Index;
    if (engine::UI::Image* icon = m_FromCurrencyIcon.Get()) icon->SetSprite(_FromIcon);
    if (engine::UI::Image* icon = m_ToCurrencyIcon.Get()) icon->SetSprite(_ToIcon);
}

void ShopLine::Refresh(int32_t _FromAmount, int32_t _ToAmount) {
    if (engine::UI::Text* text = m_FromCurrencyAmount.Get()) text->SetText(std::to_string(_FromAmount));
    if (engine::UI::Text* text = m_ToCurrencyAmount.Get()) text->SetText(std::to_string(_ToAmount));
}

engine::Vector3 ShopLine::GetSellButtonPos() const {
    // Falls back to the row's own position, so a caller always gets a point to aim at.
    if (engine::Transform* tr = m_SellButtonTr.Get()) return tr->Position();
    return GetTransform()->Position();
}

void ShopLine::SetSliderValue(float _Value) {
    // A notifying set would come back through OnSliderChanged and report to the bag a value that
    // the code itself had just written.
    if (engine::UI::Slider* slider = m_Slider.Get()) slider->SetValueWithoutNotify(_Value);
}

void ShopLine::OnSellButtonClicked() {
    if (DeskView* desk = DeskView::Instance()) desk->OnSellButtonClicked(m_Index);
}

void ShopLine::OnSliderChanged(float _Value) {
    if (BagManager* bag = BagManager::Instance()) bag->OnSliderChanged(m_Index, _Value);
}

void ShopLine::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_FromCurrencyIcon", m_FromCurrencyIcon);
    _Visitor.Field("m_FromCurrencyAmount", m_FromCurrencyAmount);
    _Visitor.Field("m_ToCurrencyIcon", m_ToCurrencyIcon);
    _Visitor.Field("m_ToCurrencyAmount", m_ToCurrencyAmount);
    _Visitor.Field("m_SellButtonTr", m_SellButtonTr);
    _Visitor.Field("m_SellButton", m_SellButton);
    _Visitor.Field("m_Slider", m_Slider);
}
