/*
 * Declares the widgets that show the shop's packs: a base class holding the pack data, buy button
 * and reward spots, with variants for one-off, starter, subscription and hard-currency packs. Init
 * hands a widget its data and ready-made price strings. Init, RefreshRewards and the enable and
 * disable methods are virtual, so a variant can change them and still be driven through a ShopPack
 * pointer. The subscription and hard-currency variants also keep a list of button records, where
 * an option is picked by its index through OnOption.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "ui/Shop/ShopRewardSpot.h"

// Forward declarations are enough while this header only names these classes in pointers,
// references and Ref members; a source file that uses their members needs the full headers.
class IAPData;
class IAPData_Single;
class ShopView;

// A widget that shows one pack: title, description, price, reward spots and a buy button.
class ShopPack : public engine::Behaviour {
public:
    engine::Ref<engine::UI::Text> m_TitleText;
    engine::Ref<engine::UI::Text> m_DescText;
    engine::Ref<engine::UI::Button> m_Button;
    std::vector<engine::Ref<ShopRewardSpot>> m_ShopRewardSpotsList;
    engine::Ref<engine::UI::Image> m_PriceBackgroundImg;
    engine::Ref<engine::Sprite> m_EnabledPrice;
    engine::Ref<engine::Sprite> m_DisabledPrice;
    engine::Ref<engine::GameObject> m_Loading;
    engine::Ref<engine::GameObject> m_DisableImg;

    // The variants in this header do not override Awake, so they share this one.
    void Awake() override;
    virtual void EnablePackShopUI();
    virtual void DisableShopPackUI();
    virtual void Init(IAPData* _IAPData, const std::string& _Price, const std::string& _PromoPrice);
    virtual void RefreshRewards();
    // The buy button.
    virtual void OnPackClicked();

    bool IsInitialized() const { return m_Initialized; }
    // The raw pointer comes straight from m_IAPData, which starts out empty, so check it for null
    // before use.
    IAPData* GetData() const { return m_IAPData.Get(); }
    ShopRewardSpot* FindSpot(const std::string& _UIKey) const;

    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    bool m_Initialized = false;
    engine::Ref<IAPData> m_IAPData;
    // A map keeps a single spot per key, so two spots with the same key cannot both be held here.
    std::map<std::string, engine::Ref<ShopRewardSpot>> m_ShopRewardSpotsDic;
    engine::Ref<ShopView> m_ShopView;
};

// A one-off pack with its price, promotion and reduction badge.
class ShopPack_Single : public ShopPack {
public:
    engine::Ref<engine::UI::Text> m_TimerText;
    engine::Ref<engine::UI::Text> m_PriceText;
    engine::Ref<engine::UI::Image> m_PackIcon;
    engine::Ref<engine::UI::Text> m_PromoPrice;
    engine::Ref<engine::UI::Text> m_ReductionPercent;
    engine::Ref<engine::GameObject> m_ReductionMacaron;

    void SetTimerText(const std::string& _Text);
    void EnablePackShopUI() override;
    void DisableShopPackUI() override;
    void Init(IAPData* _IAPData, const std::string& _Price, const std::string& _PromoPrice) override;
    // Reads the label rather than a stored copy, so it returns the text on display; a pack with no
    // price label gives an empty string.
    std::string PriceText() const { return m_PriceText ? m_PriceText->GetText() : std::string(); }

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    bool ShowsPromo() const;
    std::string m_Promo;
};

// The starter pack: its No-Ads part shows only while No-Ads can still be given.
class ShopPack_Single_StarterPack : public ShopPack_Single {
public:
    engine::Ref<ShopRewardSpot> m_NoAdRewardSpot;
    engine::Ref<engine::GameObject> m_NoAdContainer;

    // Being an override, this also runs when the refresh is called through a ShopPack pointer.
    void RefreshRewards() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// The VIP subscription with one button per option.
class ShopPack_Subscription : public ShopPack {
public:
    struct SubscriptionButton {
        engine::Ref<engine::UI::Text> m_Price;
        engine::Ref<engine::UI::Button> m_Button;
        engine::Ref<engine::GameObject> m_DisableGO;
        void Fields(engine::FieldVisitor& _Visitor) {
            // The strings are the names the visitor receives. Renaming a member in C++ does not
            // change them, so keep the two in step on purpose.
            _Visitor.Field("m_Price", m_Price);
            _Visitor.Field("m_Button", m_Button);
            _Visitor.Field("m_DisableGO", m_DisableGO);
        }
    };
    std::vector<SubscriptionButton> m_SubscriptionButton;

    void SetSubscriptionPrice(const std::vector<std::string>& _Prices);
    // Not virtual and not part of ShopPack: a caller needs the concrete type. ShopPack_HC has a
    // separate method with the same name.
    void ChangePriceButtonEnableState(bool _Enabled);
    // Option i: buys the option's product.
    void OnOption(int32_t _Index);
    // The handler names count from one but the index from zero, so OnOption3 passes 2. An entry at
    // index 3 would have no wrapper of its own.
    void OnOption1() { OnOption(0); }
    void OnOption2() { OnOption(1); }
    void OnOption3() { OnOption(2); }
    void OnPrivacyButton();
    void OnTermsButton();

    void Fields(engine::FieldVisitor& _Visitor) override;
};

// The hard-currency block: one button per ticket pack.
class ShopPack_HC : public ShopPack {
public:
    struct HCButton {
        engine::Ref<engine::UI::Text> m_Price;
        engine::Ref<engine::UI::Text> m_Value;
        engine::Ref<engine::UI::Button> m_Button;
        engine::Ref<engine::GameObject> m_DisableGO;
        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_Price", m_Price);
            _Visitor.Field("m_Value", m_Value);
            _Visitor.Field("m_Button", m_Button);
            _Visitor.Field("m_DisableGO", m_DisableGO);
        }
    };
    std::vector<HCButton> m_HCButtons;
    std::vector<engine::Ref<IAPData_Single>> m_HCPacks;

    void SetHCValues(const std::vector<engine::Ref<IAPData_Single>>& _Packs, const std::vector<std::string>& _Prices,
                     const std::vector<std::string>& _Values);
    void ChangePriceButtonEnableState(bool _Enabled);
    void OnOption(int32_t _Index);

    void Fields(engine::FieldVisitor& _Visitor) override;
};
