#pragma once

#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "ui/World/WorldButtonUI.h"

struct WorldUpgradeState;

// The upgrade button of a machine: its next level, the price of the step, and a look for
// each way of paying (the resources, a ticket, a rewarded video, or a loading marker while
// none is possible).
class WorldUpgradeUI : public WorldButtonUI {
public:
    engine::Ref<engine::UI::Image> m_ButtonImage;
    engine::Ref<engine::UI::Text> m_Level;
    std::string m_LevelLocaKey = "UPGRADE_LEVEL";
    engine::Ref<engine::UI::Image> m_CurrencyIcon;
    engine::Ref<engine::UI::Text> m_CurrencyPrice;
    engine::Ref<engine::GameObject> m_RVLoadingGo;
    engine::Ref<engine::GameObject> m_RVVideoContainer;
    engine::Ref<engine::GameObject> m_RVTicketContainer;
    engine::Ref<engine::Sprite> m_NormalButtonSprite;
    engine::Ref<engine::Sprite> m_RVButtonSprite;
    engine::Ref<engine::Sprite> m_RVTicketSprite;
    // Set by the owner: whether a shown video option is reported, and under which name.
    bool shouldLogRvSuggested = false;
    std::string rvName;
    bool m_IsShowingRvOption = false;

    void RefreshUpgrade(int32_t _Level, engine::Sprite* _Icon, int32_t _Price, bool _IsBuyable, bool _IsRVAvailable,
                        bool _HasRVTicket);

    // Follows its owner's button state: shown or hidden (animated) with the payment look of
    // the next step; hidden at once for good at the last level.
    void Apply(const WorldUpgradeState& _State);

    void OnVisibilityChanged(bool _IsVisible) override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void CheckRvSuggest(bool _IsShowingRvOption);
    // Whether this appearance of the option (or of the button) was already reported.
    bool m_Reported = false;
};
