/*
 * Displays one reward slot: SetReward fills in its icon and text, and SetState turns a state into
 * visuals. SetState first chooses all the values, then applies them in one pass, so nothing from
 * the previous state lingers and states can follow each other in any order. Each widget is
 * optional and is skipped when unassigned.
 */
#include "ui/Shop/DailyReward.h"

#include "engine/TypeRegistration.h"

void DailyReward::SetReward(engine::Sprite* _Icon, const std::string& _Desc) {
    if (engine::UI::Image* icon = m_RewardIcon.Get()) icon->SetSprite(_Icon);
    if (engine::UI::Text* desc = m_RewardDesc.Get()) desc->SetText(_Desc);
}

void DailyReward::SetState(DailyRewardState _State, float _Progression) {
    m_State = _State;
    // These defaults are the NEXT look, which is why that case below changes nothing.
    float fill = 0.0f;
    engine::Color color = m_DotNextColor;
    bool check = false;
    bool claimable = false;
    switch (_State) {
        case DailyRewardState::CLAIMABLE:
            fill = 1.0f;
            color = m_DotClaimableColor;
            claimable = true;
            break;
        case DailyRewardState::TAKEN:
            fill = 1.0f;
            color = m_DotValidatedColor;
            check = true;
            break;
        case DailyRewardState::WAITING:
            // Only this state uses _Progression, passed on without clamping: 0.25 asks for a
            // quarter fill. The dot keeps m_DotNextColor.
            fill = _Progression;
            break;
        case DailyRewardState::NEXT:
            break;
    }
    if (engine::UI::Image* image = m_Fill.Get()) image->SetFillAmount(fill);
    if (engine::UI::Image* image = m_DotColorImage.Get()) image->SetColor(color);
    if (engine::GameObject* object = m_Checkmark.Get()) object->SetActive(check);
    if (Pulse* pulse = m_DotPulse.Get()) {
        if (claimable) {
            // Setting CLAIMABLE again restarts the pulse period, since PlayPulse resets its start
            // time.
            pulse->PlayPulse();
        } else {
            // On a dot that has not pulsed yet, this captures the current scale and writes the
            // same value back.
            pulse->StopPulse();
        }
    }
    if (engine::GameObject* object = m_RewardEffect.Get()) object->SetActive(claimable);
}

void DailyReward::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_DotColorImage", m_DotColorImage);
    _Visitor.Field("m_DotValidatedColor", m_DotValidatedColor);
    _Visitor.Field("m_DotClaimableColor", m_DotClaimableColor);
    _Visitor.Field("m_DotNextColor", m_DotNextColor);
    _Visitor.Field("m_Fill", m_Fill);
    _Visitor.Field("m_Checkmark", m_Checkmark);
    _Visitor.Field("m_RewardIcon", m_RewardIcon);
    _Visitor.Field("m_RewardDesc", m_RewardDesc);
    _Visitor.Field("m_DotPulse", m_DotPulse);
    _Visitor.Field("m_RewardEffect", m_RewardEffect);
}

OUTPOST_REGISTER_COMPONENT(DailyReward)
