#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

class PermaBonusData;
namespace engine {
class GameObject;
}

// One card of the permanent-bonus choice: the bonus's title, description and icon, with a
// look for a free, a video, a ticket and a chosen card.
class PermaChoiceButton : public engine::Behaviour {
public:
    engine::Ref<engine::UI::Text> m_TitleText;
    engine::Ref<engine::UI::Image> m_HeaderImage;
    engine::Color m_NormalHeaderColor{1, 1, 1, 1};
    engine::Color m_RVHeaderColor{1, 0.8f, 0.2f, 1};
    engine::Color m_TicketHeaderColor{0.3f, 0.8f, 1, 1};
    engine::Color m_ChosenHeaderColor{0.4f, 0.9f, 0.4f, 1};
    engine::Ref<engine::UI::Button> m_Button;
    engine::Ref<engine::UI::Image> m_ButtonImage;
    engine::Ref<engine::Sprite> m_NormalButtonSprite;
    engine::Ref<engine::Sprite> m_RVButtonSprite;
    engine::Ref<engine::Sprite> m_TicketButtonSprite;
    engine::Ref<engine::Sprite> m_ChosenButtonSprite;
    engine::Ref<engine::UI::Image> m_BonusIcon;
    engine::Ref<engine::UI::Text> m_DescText;
    engine::Ref<engine::GameObject> m_RVIconGo;
    engine::Ref<engine::GameObject> m_TicketIconGo;
    engine::Ref<engine::GameObject> m_CheckmarkIconGo;
    engine::Ref<PermaBonusData> m_Data;

    void Init(PermaBonusData* _Data);
    void Refresh(bool _Available, bool _Chosen, bool _RVMode, bool _TicketMode);
    // The card's tap: the choice picks its bonus.
    void OnClick();

    void Fields(engine::FieldVisitor& _Visitor) override;
};
