/*
 * Applies a reward's icon, amount and visibility to the widgets of one spot. A widget that was not
 * assigned is skipped, so a spot may do without an icon or an amount label.
 */
#include "ui/Shop/ShopRewardSpot.h"

#include "engine/TypeRegistration.h"
#include "engine/UI/RectTransform.h"

void ShopRewardSpot::SetActive(bool _Active) {
    m_IsActive = _Active;
    GetGameObject()->SetActive(_Active);
    for (auto& dependency : m_ActiveDependencies)
        if (dependency) dependency->SetActive(_Active);
}

void ShopRewardSpot::SetImage(engine::Sprite* _Sprite) {
    if (engine::UI::Image* icon = m_RewardIcon.Get()) {
        icon->SetSprite(_Sprite);
        // This also runs for a null _Sprite: setting an image turns the icon's object on, whatever
        // the spot's own active state is.
        icon->GetGameObject()->SetActive(true);
    }
}

void ShopRewardSpot::SetAmount(const std::string& _Amount) {
    if (engine::UI::Text* text = m_RewardAmount.Get()) text->SetText(_Amount);
}

// Returns the text now on the label, not a stored amount.
std::string ShopRewardSpot::Amount() const { return m_RewardAmount ? m_RewardAmount->GetText() : std::string(); }

void ShopRewardSpot::SetIconPos(engine::Vector2 _Pos) {
    // The local z becomes 0, replacing any depth the icon had.
    if (engine::UI::Image* icon = m_RewardIcon.Get())
        icon->GetGameObject()->GetTransform()->SetLocalPosition(engine::Vector3(_Pos.x, _Pos.y, 0.0f));
}

void ShopRewardSpot::SetIconSize(engine::Vector2 _Size) {
    if (engine::UI::Image* icon = m_RewardIcon.Get())
        if (auto* rect = icon->GetGameObject()->GetComponent<engine::UI::RectTransform>()) rect->SetSizeDelta(_Size);
}

void ShopRewardSpot::Fields(engine::FieldVisitor& _Visitor) {
    // m_IsActive is left out because it is run-time state.
    _Visitor.Field("m_UIKey", m_UIKey);
    _Visitor.Field("m_RewardIcon", m_RewardIcon);
    _Visitor.Field("m_RewardAmount", m_RewardAmount);
    _Visitor.Field("m_ActiveDependencies", m_ActiveDependencies);
}

OUTPOST_REGISTER_COMPONENT(ShopRewardSpot)
