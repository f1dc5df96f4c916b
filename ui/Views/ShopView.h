/*
 * Declares the shop screen and its VIP entry, which is a component of its own with its own button
 * handler. The screen owns the layout references and a little run-time state: the scroll offset,
 * two flags for removed packs and the hide subscription. Callers address money packs, ticket packs
 * and daily rewards by position, so the order of those lists is part of the contract. Buying and
 * claiming are handed to the IAP manager.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Scrollbar.h"
#include "engine/UI/Text.h"
#include "engine/Vector2.h"
#include "ui/Shop/DailyReward.h"
#include "ui/Shop/ShopPack.h"
#include "ui/Views/View.h"

class DailyRewardData;
class IAPData;
class IAPManager;
// Needed because Shop_Subscription refers to ShopView before that class is defined.
class ShopView;

// The shop's VIP entry: opens the VIP offer.
class Shop_Subscription : public engine::Behaviour {
public:
    // Shown while the entry is disabled and hidden once it is enabled.
    engine::Ref<engine::GameObject> m_Loading;
    engine::Ref<engine::UI::Button> m_VIPPackButton;
    // Shown only when the entry is enabled and the free-trial tunable is on.
    engine::Ref<engine::GameObject> m_TrialContainer;
    engine::Ref<ShopView> m_ShopView;

    void ChangeShopPackUIEnableState(bool _Enabled);
    void OnVIPPackButton();
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// The in-game shop: special packs (starter and No-Ads), the VIP entry, money and ticket
// packs and the daily free reward row.
class ShopView : public View<ShopView> {
public:
    engine::Ref<engine::UI::Scrollbar> m_Scrollbar;
    // Hidden once both the starter and the No-Ads pack have been disabled.
    engine::Ref<engine::GameObject> m_SpecialPacksTitle;
    engine::Ref<ShopPack_Single> m_StarterPack;
    engine::Ref<ShopPack_Single> m_NoAdsPack;
    engine::Ref<Shop_Subscription> m_VIPPack;
    // A pack's position here is the _Index that InitTicketsPack expects, counted from 0;
    // reordering the list changes which slot is filled. m_MoneyPacks follows the same rule.
    std::vector<engine::Ref<ShopPack_Single>> m_RVTicketsPacks;
    std::vector<engine::Ref<ShopPack_Single>> m_MoneyPacks;
    // In claiming order: entries before the current index are drawn as taken, later ones as still
    // to come.
    std::vector<engine::Ref<DailyReward>> m_DailyRewards;
    engine::Ref<engine::UI::Button> m_DailyRewardClaimButton;
    engine::Ref<engine::UI::Text> m_DailyRewardClaimText;
    engine::Ref<engine::UI::Text> m_DailyRewardTimerText;
    engine::Ref<engine::GameObject> m_DailyRewardNotifGo;
    engine::Ref<engine::UI::Image> m_DailyRewardButtonImage;
    engine::Ref<engine::Sprite> m_DailyRewardButtonClaimableSprite;
    engine::Ref<engine::Sprite> m_DailyRewardButtonTimerSprite;
    engine::Ref<engine::GameObject> m_TutoArrowDailyRewardButton;
    // Motif scroll per frame.
    engine::Vector2 m_Offset;
    engine::Ref<engine::UI::Image> m_Motif;
    // May be left empty, in which case Init looks up the singleton.
    engine::Ref<IAPManager> m_IAPManager;
    // Host of the publisher's privacy and terms pages.
    std::string m_WebHost = "https://www.outpost-game.example";

    // Static, so other screens can ask for the host without holding a ShopView.
    static std::string WebHost();

    void Init() override;
    void OnDestroy() override;
    void Update() override;

    void InitStarterPack(IAPData* _Data, const std::string& _Price, const std::string& _Promo);
    void InitNoAdsPack(IAPData* _Data, const std::string& _Price, const std::string& _Promo);
    void InitMoneyPack(IAPData* _Data, const std::string& _Price, int32_t _Index, const std::string& _Promo);
    void InitTicketsPack(IAPData* _Data, const std::string& _Price, int32_t _Index, const std::string& _Promo);
    void InitDailyRewards(DailyRewardData* _Data);
    void DisableVIPPack();
    void DisableNoAdsPack();
    void DisableStarterPack();
    void SetShopActive(bool _Active);
    void RefreshRewards();
    void ClickOnButton(IAPData* _Data);
    void RefreshDailyReward(bool _IsClaimable, int32_t _Index, const std::string& _RemainingTime, float _Progression);
    void EnableTutoArrowDailyRewardButton(bool _Enable);
    void SetScrollbarValue(float _Value);
    engine::Vector2 CurrentOffset() const { return m_CurrentOffset; }

    // Scene-bound buttons.
    void OnClaimButton();
    void OnCloseButton();

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnMenuHide();
    // Reset to zero by Init and advanced by Update while the screen is visible.
    engine::Vector2 m_CurrentOffset;
    bool m_NoAdDisabled = false;
    bool m_StarterPackDisabled = false;
    // Has to be released before the view goes, since its callback uses this.
    engine::Subscription m_HideListener;
};
