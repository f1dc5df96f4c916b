/*
 * Fills and switches the shop's pack panels and passes their taps on to the purchase manager. Init
 * stores the pack's data, writes its texts and refreshes the reward spots; the single pack adds
 * price, promo and icon on top. The enable and disable methods toggle between a buyable panel and
 * a loading one. Packs with several options write the chosen bundle id into the shared data object
 * first, then go through the same OnPackClicked as the others, because the manager is handed only
 * that object.
 */
#include "ui/Shop/ShopPack.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"
#include "framework/Localisation/LocaManager.h"
#include "monetisation/Shop/IAPData.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/Views/ShopView.h"

// Registration runs during static initialisation, as a side effect of computing this constant. The
// value itself carries nothing, hence maybe_unused.
[[maybe_unused]] static const bool s_ShopPackMethods = [] {
    engine::MethodRegistry::Register("OnPackClicked", &ShopPack::OnPackClicked);
    engine::MethodRegistry::Register("OnPackClicked", &ShopPack_Single::OnPackClicked);
    engine::MethodRegistry::Register("OnPackClicked", &ShopPack_Single_StarterPack::OnPackClicked);
    engine::MethodRegistry::Register("OnOption1", &ShopPack_Subscription::OnOption1);
    engine::MethodRegistry::Register("OnOption2", &ShopPack_Subscription::OnOption2);
    engine::MethodRegistry::Register("OnOption3", &ShopPack_Subscription::OnOption3);
    engine::MethodRegistry::Register("OnPrivacyButton", &ShopPack_Subscription::OnPrivacyButton);
    engine::MethodRegistry::Register("OnTermsButton", &ShopPack_Subscription::OnTermsButton);
    return true;
}();

namespace {

void Show(const engine::Ref<engine::GameObject>& _Object, bool _Visible) {
    if (engine::GameObject* object = _Object.Get()) object->SetActive(_Visible);
}

// Switches the whole game object that holds the component, not just the component, so children of
// that object disappear with it. An unset reference is skipped.
template <class T>
void ShowOf(const engine::Ref<T>& _Component, bool _Visible) {
    if (T* component = _Component.Get()) component->GetGameObject()->SetActive(_Visible);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// ShopPack

void ShopPack::Awake() { m_ShopView = SingletonMB<ShopView>::Instance(); }

void ShopPack::EnablePackShopUI() {
    if (engine::UI::Button* button = m_Button.Get()) button->SetInteractable(true);
    if (engine::UI::Image* background = m_PriceBackgroundImg.Get()) background->SetSprite(m_EnabledPrice.Get());
    Show(m_Loading, false);
    Show(m_DisableImg, false);
}

// The counterpart of EnablePackShopUI: each of the four elements touched here is set back there,
// so a new element has to be added to both.
void ShopPack::DisableShopPackUI() {
    if (engine::UI::Button* button = m_Button.Get()) button->SetInteractable(false);
    if (engine::UI::Image* background = m_PriceBackgroundImg.Get()) background->SetSprite(m_DisabledPrice.Get());
    Show(m_Loading, true);
    Show(m_DisableImg, true);
}

// Prices are ignored at this level; ShopPack_Single writes them into its own texts. Null data is
// accepted: the texts keep what they show and the refresh leaves the listed spots hidden.
void ShopPack::Init(IAPData* _IAPData, const std::string& _Price, const std::string& _PromoPrice) {
    (void)_Price;
    (void)_PromoPrice;
    m_IAPData = _IAPData;
    // Must be set before the refresh below, which returns at once while it is false.
    m_Initialized = true;
    LocaManager* loca = SingletonMB<LocaManager>::Instance();
    if (_IAPData && loca) {
        // An empty key leaves the text already in the panel untouched.
        if (engine::UI::Text* title = m_TitleText.Get(); title && !_IAPData->m_TitleLocaKey.empty())
            title->SetText(loca->GetText(_IAPData->m_TitleLocaKey));
        if (engine::UI::Text* desc = m_DescText.Get(); desc && !_IAPData->m_DescLocaKey.empty())
            desc->SetText(loca->GetText(_IAPData->m_DescLocaKey));
    }
    RefreshRewards();
}

// Uses find rather than operator[], so looking up an unknown key gives null and adds no empty
// entry to the map.
ShopRewardSpot* ShopPack::FindSpot(const std::string& _UIKey) const {
    auto it = m_ShopRewardSpotsDic.find(_UIKey);
    return it != m_ShopRewardSpotsDic.end() ? it->second.Get() : nullptr;
}

// Rebuilds the key-to-spot map and hides the spots before showing those that have a reward, so
// nothing from an earlier refresh stays visible. Can be called again at any time after Init.
void ShopPack::RefreshRewards() {
    if (!m_Initialized) return;
    m_ShopRewardSpotsDic.clear();
    for (const auto& spot : m_ShopRewardSpotsList) {
        if (!spot) continue;
        spot->SetActive(false);
        // With a duplicate key the later spot in the list wins, and the earlier one stays hidden.
        m_ShopRewardSpotsDic[spot->m_UIKey] = spot.Get();
    }
    IAPData* data = m_IAPData.Get();
    if (!data) return;
    for (const auto& reward : data->m_Rewards) {
        // A reward that cannot be given now, or that has no key, is passed over silently; only a
        // key without a matching spot is logged. Two rewards with the same key write to the same
        // spot, and the last one shows.
        if (!reward || !reward->CanBeGiven() || reward->m_UIKey.empty()) continue;
        ShopRewardSpot* spot = FindSpot(reward->m_UIKey);
        if (!spot) {
            engine::Debug::LogError("Key " + reward->m_UIKey + " not found");
            continue;
        }
        spot->SetActive(true);
        spot->SetImage(reward->m_Icon.Get());
        spot->SetAmount(reward->GetFormatedValue());
        if (reward->m_ChangePos) spot->SetIconPos(reward->m_IconPos);
        if (reward->m_ChangeSize) spot->SetIconSize(reward->m_IconSize);
    }
}

void ShopPack::OnPackClicked() {
    if (IAPManager* shop = IAPManager::Instance()) shop->TryToBuy(m_IAPData.Get());
}

void ShopPack::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_TitleText", m_TitleText);
    _Visitor.Field("m_DescText", m_DescText);
    _Visitor.Field("m_Button", m_Button);
    _Visitor.Field("m_ShopRewardSpotsList", m_ShopRewardSpotsList);
    _Visitor.Field("m_PriceBackgroundImg", m_PriceBackgroundImg);
    _Visitor.Field("m_EnabledPrice", m_EnabledPrice);
    _Visitor.Field("m_DisabledPrice", m_DisabledPrice);
    _Visitor.Field("m_Loading", m_Loading);
    _Visitor.Field("m_DisableImg", m_DisableImg);
}

// ---------------------------------------------------------------------------------------
// ShopPack_Single

void ShopPack_Single::SetTimerText(const std::string& _Text) {
    if (engine::UI::Text* timer = m_TimerText.Get()) timer->SetText(_Text);
}

// Reads both m_IAPData and m_Promo, so it is meaningful only once both are stored. A pack flagged
// as promo but given an empty promo price counts as having none.
bool ShopPack_Single::ShowsPromo() const {
    IAPData* data = m_IAPData.Get();
    return data && data->m_HasPromo && !m_Promo.empty();
}

void ShopPack_Single::Init(IAPData* _IAPData, const std::string& _Price, const std::string& _PromoPrice) {
    ShopPack::Init(_IAPData, _Price, _PromoPrice);
    // Stored before ShowsPromo is called below; otherwise the answer would rest on the previous
    // Init's promo price.
    m_Promo = _PromoPrice;
    if (engine::UI::Text* price = m_PriceText.Get()) price->SetText(_Price);
    if (auto* single = dynamic_cast<IAPData_Single*>(_IAPData); single && single->m_PackUI)
        if (engine::UI::Image* icon = m_PackIcon.Get()) icon->SetSprite(single->m_PackUI.Get());
    const bool promo = ShowsPromo();
    if (promo) {
        if (engine::UI::Text* text = m_PromoPrice.Get()) text->SetText(_PromoPrice);
        // Dereferencing _IAPData is fine here: promo is true only when m_IAPData, just set from
        // it, is not null. A percent of 30 reads "-30%".
        if (engine::UI::Text* text = m_ReductionPercent.Get()) text->SetText("-" + std::to_string(_IAPData->m_Percent) + "%");
    }
    ShowOf(m_PromoPrice, promo);
    Show(m_ReductionMacaron, promo);
}

// The promo state is worked out again instead of simply showing everything, so a pack without a
// promo does not gain an empty price and badge after loading.
void ShopPack_Single::EnablePackShopUI() {
    ShopPack::EnablePackShopUI();
    ShowOf(m_PriceText, true);
    const bool promo = ShowsPromo();
    ShowOf(m_PromoPrice, promo);
    Show(m_ReductionMacaron, promo);
}

void ShopPack_Single::DisableShopPackUI() {
    ShopPack::DisableShopPackUI();
    ShowOf(m_PriceText, false);
    ShowOf(m_PromoPrice, false);
    Show(m_ReductionMacaron, false);
}

void ShopPack_Single::Fields(engine::FieldVisitor& _Visitor) {
    ShopPack::Fields(_Visitor);
    _Visitor.Field("m_TimerText", m_TimerText);
    _Visitor.Field("m_PriceText", m_PriceText);
    _Visitor.Field("m_PackIcon", m_PackIcon);
    _Visitor.Field("m_PromoPrice", m_PromoPrice);
    _Visitor.Field("m_ReductionPercent", m_ReductionPercent);
    _Visitor.Field("m_ReductionMacaron", m_ReductionMacaron);
}

// The base refresh has to come first, since it decides whether the spot is active. The container
// then follows the spot, and is hidden when no spot is set.
void ShopPack_Single_StarterPack::RefreshRewards() {
    ShopPack_Single::RefreshRewards();
    if (!m_Initialized) return;
    Show(m_NoAdContainer, m_NoAdRewardSpot && m_NoAdRewardSpot->IsActive());
}

void ShopPack_Single_StarterPack::Fields(engine::FieldVisitor& _Visitor) {
    ShopPack_Single::Fields(_Visitor);
    _Visitor.Field("m_NoAdRewardSpot", m_NoAdRewardSpot);
    _Visitor.Field("m_NoAdContainer", m_NoAdContainer);
}

// ---------------------------------------------------------------------------------------
// ShopPack_Subscription

void ShopPack_Subscription::SetSubscriptionPrice(const std::vector<std::string>& _Prices) {
    // Stops at the shorter list: with three buttons and two prices, the third button keeps its
    // text.
    for (size_t i = 0; i < m_SubscriptionButton.size() && i < _Prices.size(); ++i)
        if (engine::UI::Text* price = m_SubscriptionButton[i].m_Price.Get()) price->SetText(_Prices[i]);
}

void ShopPack_Subscription::ChangePriceButtonEnableState(bool _Enabled) {
    for (SubscriptionButton& option : m_SubscriptionButton) {
        if (engine::UI::Button* button = option.m_Button.Get()) button->SetInteractable(_Enabled);
        Show(option.m_DisableGO, !_Enabled);
    }
}

// Indices start at 0: with three offers, 0 to 2 are accepted and 3 is ignored. Data of another
// type also makes the tap do nothing.
void ShopPack_Subscription::OnOption(int32_t _Index) {
    auto* vip = dynamic_cast<IAPData_Subscription*>(m_IAPData.Get());
    if (!vip || _Index < 0 || _Index >= static_cast<int32_t>(vip->m_SubData.size())) return;
    // Must precede OnPackClicked. The choice stays in the data object after the tap, until another
    // option overwrites it.
    vip->m_BundleID = vip->m_SubData[static_cast<size_t>(_Index)].m_BundleId;
    OnPackClicked();
}

void ShopPack_Subscription::OnPrivacyButton() {
    engine::Application::OpenURL(ShopView::WebHost() + "/privacy");
}

void ShopPack_Subscription::OnTermsButton() { engine::Application::OpenURL(ShopView::WebHost() + "/terms"); }

void ShopPack_Subscription::Fields(engine::FieldVisitor& _Visitor) {
    ShopPack::Fields(_Visitor);
    _Visitor.Field("m_SubscriptionButton", m_SubscriptionButton);
}

// ---------------------------------------------------------------------------------------
// ShopPack_HC

void ShopPack_HC::SetHCValues(const std::vector<engine::Ref<IAPData_Single>>& _Packs,
                              const std::vector<std::string>& _Prices, const std::vector<std::string>& _Values) {
    m_HCPacks = _Packs;
    for (size_t i = 0; i < _Packs.size() && i < m_HCButtons.size(); ++i) {
        if (engine::UI::Text* price = m_HCButtons[i].m_Price.Get(); price && i < _Prices.size()) price->SetText(_Prices[i]);
        if (engine::UI::Text* value = m_HCButtons[i].m_Value.Get(); value && i < _Values.size()) value->SetText(_Values[i]);
    }
}

void ShopPack_HC::ChangePriceButtonEnableState(bool _Enabled) {
    for (HCButton& option : m_HCButtons) {
        if (engine::UI::Button* button = option.m_Button.Get()) button->SetInteractable(_Enabled);
        Show(option.m_DisableGO, !_Enabled);
    }
}

// The index is checked against the packs given to SetHCValues, not against the buttons, and an
// empty entry is ignored. The purchase goes through this panel's own data, which borrows the
// chosen pack's bundle id.
void ShopPack_HC::OnOption(int32_t _Index) {
    if (_Index < 0 || _Index >= static_cast<int32_t>(m_HCPacks.size()) || !m_HCPacks[static_cast<size_t>(_Index)]) return;
    if (IAPData* data = m_IAPData.Get()) data->m_BundleID = m_HCPacks[static_cast<size_t>(_Index)]->m_BundleID;
    OnPackClicked();
}

// m_HCPacks is exposed as a field too, but SetHCValues replaces the whole list.
void ShopPack_HC::Fields(engine::FieldVisitor& _Visitor) {
    ShopPack::Fields(_Visitor);
    _Visitor.Field("m_HCButtons", m_HCButtons);
    _Visitor.Field("m_HCPacks", m_HCPacks);
}

OUTPOST_REGISTER_COMPONENT(ShopPack)
OUTPOST_REGISTER_COMPONENT(ShopPack_Single)
OUTPOST_REGISTER_COMPONENT(ShopPack_Single_StarterPack)
OUTPOST_REGISTER_COMPONENT(ShopPack_Subscription)
OUTPOST_REGISTER_COMPONENT(ShopPack_HC)
