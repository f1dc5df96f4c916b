#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/Shop/ShopPack.h"
#include "ui/Views/View.h"

class IAPData;
class IAPManager;

// The offer pop-up: one offer at a time (starter, No-Ads, VIP or its free-trial look,
// golden pack, or the hard-currency packs).
class IAPPopUpView : public View<IAPPopUpView> {
public:
    engine::Ref<ShopPack_Single> m_NoAdPack;
    engine::Ref<ShopPack_Single> m_StarterPack;
    engine::Ref<ShopPack_Single> m_GoldenPack;
    engine::Ref<ShopPack_Subscription> m_VIPPack;
    engine::Ref<ShopPack_Subscription> m_FreeTrialVIPPack;
    engine::Ref<engine::GameObject> m_HCPopup;
    std::vector<engine::Ref<ShopPack_Single>> m_HCPacks;
    engine::Ref<IAPManager> m_IAPManager;

    void Init() override;

    void DisplayStarterPackPopUp();
    void DisplayNoAdsPopUp();
    void DisplayGoldenPackPopUp();
    void DisplayHCPopup();
    void DisplayVIPPopUp();
    void InitStarterPack(IAPData* _Data, const std::string& _Price, const std::string& _Promo);
    void InitNoAdPack(IAPData* _Data, const std::string& _Price, const std::string& _Promo);
    void InitGoldenPack(IAPData* _Data, const std::string& _Price, const std::string& _Promo);
    void InitVIPPack(IAPData* _Data, const std::vector<std::string>& _Price);
    void InitHCPack(int32_t _Index, IAPData* _Data, const std::string& _Price);
    void ChangeVIPButtonEnableState(bool _Enabled);
    void UpdateGoldenPackTimer(const std::string& _Timer);
    void RefreshGoldenPackReward();
    void RefreshRewards();
    // The close button.
    void OnCloseButton();

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    // Shows only this widget (null: none) among the offer widgets.
    void ShowOnly(engine::GameObject* _Shown);
};

// The golden pack's HUD button body: a click does nothing by itself.
class RVGoldenButton : public engine::Behaviour {
public:
    void OnClick() {}
};
