/*
 * Runs a pickup whose button sells a shop pack. Start fills the button with texts, icons and
 * price, RefreshLayout switches it between its loading and ready looks, and OnButton hands the
 * pack to the shop. Nothing is removed on the press itself: removal waits for the shop's
 * onPackBought event. m_IsIAPAvailable, set by RefreshLayout, decides whether a press counts.
 */
#include "monetisation/Bonus/IAPBonus.h"

#include <string>
#include <vector>

#include "engine/TypeRegistration.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Shop/IAPData.h"
#include "monetisation/Shop/IAPManager.h"
#include "monetisation/Shop/ShopReward.h"
#include "ui/World/IAPButtonUI.h"
#include "ui/World/WorldText.h"

OUTPOST_REGISTER_COMPONENT(IAPBonus)

IAPBonusData* IAPBonus::GetIAPData() const { return dynamic_cast<IAPBonusData*>(m_Data.Get()); }

void IAPBonus::Awake() {
    Bonus::Awake();
    if (IAPManager* shop = IAPManager::Instance()) {
        // Both listeners capture this, so OnDestroy has to drop them. The shop may come up before
        // Start has filled the button; Start therefore reads the shop's state again by itself.
        m_PackListener = shop->onPackBought.Subscribe([this](IAPData* _Pack) { OnPackBought(_Pack); });
        m_ShopInitListener = shop->onShopInitialized.Subscribe([this] { RefreshLayout(); });
    }
}

void IAPBonus::OnDestroy() {
    m_PackListener.Unsubscribe();
    m_ShopInitListener.Unsubscribe();
    Bonus::OnDestroy();
}

void IAPBonus::Start() {
    Bonus::Start();
    const IAPBonusData* data = GetIAPData();
    auto* button = dynamic_cast<IAPButtonUI*>(m_Button.Get());
    if (!data || !button) return;
    IAPData_Bonus* pack = data->m_IAPData.Get();
    // The pack's first reward gives the value the texts show.
    ShopReward* first = pack && !pack->m_Rewards.empty() ? pack->m_Rewards.front().Get() : nullptr;
    std::string title = WorldText::Localised(data->m_BonusTitleLocaKey);
    std::string desc = WorldText::Localised(data->m_BonusDescLocaKey);
    if (first) {
        // With a value of "500", a text "Get %v" becomes "Get 500". A pack without a first reward
        // leaves the %v in place.
        const std::string value = first->GetFormatedValue();
        title = WorldText::ReplaceAll(std::move(title), "%v", value);
        desc = WorldText::ReplaceAll(std::move(desc), "%v", value);
    }
    IAPManager* shop = IAPManager::Instance();
    const bool ready = shop && shop->IsInitialized();
    // The price stays empty while the shop is not ready; RefreshLayout writes it once the shop
    // comes up.
    const std::string price = ready && pack ? shop->GetPrice(pack->m_BundleID) : std::string();
    button->InitButton(data->m_Icon.Get(), title, desc, data->m_TitleFontSize, price);
    if (data->m_UseIcon && pack) {
        // Icons follow the order of the pack's rewards. Rewards that are not resources, or have no
        // currency set, give no icon.
        std::vector<std::string> icons;
        for (const engine::Ref<ShopReward>& reward : pack->m_Rewards)
            if (const auto* resources = dynamic_cast<const ShopReward_Resources*>(reward.Get());
                resources && resources->m_CurrencyData)
                icons.push_back(resources->m_CurrencyData->m_SaveKey);
        button->InitIconDesc(WorldText::Localised(data->m_DescIcon), icons, data->m_SpriteAtlas);
    }
    RefreshLayout();
}

void IAPBonus::RefreshLayout() {
    IAPManager* shop = IAPManager::Instance();
    // Set before the button is looked at, so it is right even when m_Button is missing or of
    // another type.
    m_IsIAPAvailable = shop && shop->IsInitialized();
    if (auto* button = dynamic_cast<IAPButtonUI*>(m_Button.Get())) {
        const IAPBonusData* data = GetIAPData();
        // The price arrives with the store's products.
        if (m_IsIAPAvailable && data && data->m_IAPData && button->m_BonusPrice)
            button->m_BonusPrice->SetText(shop->GetPrice(data->m_IAPData->m_BundleID));
        button->SetIAPLayout(m_IsIAPAvailable);
    }
}

void IAPBonus::OnButton() {
    if (!m_IsIAPAvailable || m_IsDestroying) return;
    const IAPBonusData* data = GetIAPData();
    IAPManager* shop = IAPManager::Instance();
    if (data && data->m_IAPData && shop) shop->TryToBuy(data->m_IAPData.Get());
}

void IAPBonus::OnPackBought(IAPData* _Pack) {
    const IAPBonusData* data = GetIAPData();
    if (!data || m_IsDestroying) return;
    const bool mine = _Pack && _Pack == data->m_IAPData.Get();
    // For its own pack, a pickup on a spot stays here and the spot removes it. The second test
    // runs after any purchase, since another pack may have made this bonus pointless.
    if ((mine && !m_OnSpot) || !data->CanAppear()) Remove();
}

void IAPBonus::Fields(engine::FieldVisitor& _Visitor) { Bonus::Fields(_Visitor); }
