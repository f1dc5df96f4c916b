#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "gameplay/world/GenerateCurrency.h"
#include "ui/World/WorldButtonUI.h"

// The speed-bonus button of a machine: an offer side (ticket, video or loading look) and,
// while the bonus runs, a side with its remaining fill and text.
class WorldBonusUI : public WorldButtonUI {
public:
    engine::Ref<engine::GameObject> m_RVContainer;
    engine::Ref<engine::UI::Image> m_ButtonImage;
    engine::Ref<engine::Sprite> m_NormalButtonSprite;
    engine::Ref<engine::Sprite> m_RVButtonSprite;
    engine::Ref<engine::Sprite> m_RVTicketSprite;
    engine::Ref<engine::UI::Text> m_DescText;
    engine::Ref<engine::UI::Text> m_SubDescText;
    engine::Ref<engine::GameObject> m_RVLoadingGo;
    engine::Ref<engine::GameObject> m_RVVideoContainer;
    engine::Ref<engine::GameObject> m_RVTicketContainer;
    engine::Ref<engine::GameObject> m_BonusContainer;
    engine::Ref<engine::UI::Image> m_BonusFillImage;
    engine::Ref<engine::UI::Text> m_BonusDesc;
    bool shouldLogRvSuggested = false;
    std::string rvName;
    bool m_IsShowingRvOption = false;
    bool m_isBonusActive = false;

    void SetTexts(const std::string& _DescText, const std::string& _SubDescText);
    // The offer side; the bonus counts as not running.
    void EnableRVContainer();
    // The running-bonus side.
    void EnableBonusContainer();
    void RefreshBonus(float _FillAmount, const std::string& _Desc);
    void RefreshRV(bool _HasRVTicket, bool _IsRVAvailable);

    // Follows its owner's button state: texts, the offer or running side, its anchor and
    // offsets, shown or hidden (animated).
    void Apply(const GenerateCurrency::BonusButtonState& _State);

    void OnVisibilityChanged(bool _IsVisible) override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void CheckRvSuggest(bool _IsShowingRvOption);
    void Report();
    bool m_Reported = false;
};
