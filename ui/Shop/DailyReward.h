/*
 * Declares the states of a daily reward slot and the component that displays them, which remembers
 * the last state set so that callers can read it back.
 */
#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "ui/Pulse.h"

// CLAIMABLE and TAKEN show a full dot and NEXT an empty one; WAITING shows the progression given
// to SetState.
enum class DailyRewardState { WAITING = 0, CLAIMABLE = 1, TAKEN = 2, NEXT = 3 };

// One dot of the shop's daily free reward row.
class DailyReward : public engine::Behaviour {
public:
    engine::Ref<engine::UI::Image> m_DotColorImage;
    engine::Color m_DotValidatedColor = engine::Color::White();
    engine::Color m_DotClaimableColor = engine::Color::White();
    engine::Color m_DotNextColor = engine::Color::White();
    engine::Ref<engine::UI::Image> m_Fill;
    engine::Ref<engine::GameObject> m_Checkmark;
    engine::Ref<engine::UI::Image> m_RewardIcon;
    engine::Ref<engine::UI::Text> m_RewardDesc;
    engine::Ref<Pulse> m_DotPulse;
    engine::Ref<engine::GameObject> m_RewardEffect;

    void SetReward(engine::Sprite* _Icon, const std::string& _Desc);
    void SetState(DailyRewardState _State, float _Progression);
    DailyRewardState GetState() const { return m_State; }
    // Read from the image itself, so without one the result is 0 even in the TAKEN state.
    float GetFill() const { return m_Fill ? m_Fill->FillAmount() : 0.0f; }

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    // Only the member starts at NEXT: the widgets are not touched until the first SetState.
    DailyRewardState m_State = DailyRewardState::NEXT;
};
