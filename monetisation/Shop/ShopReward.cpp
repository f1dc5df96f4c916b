/*
 * Implements how each kind of shop reward is granted, valued and shown. A grant goes to the save,
 * the shop manager, the desk or the astronaut's stack, depending on the kind. GetValue is the
 * common source for the amount kinds: the grant, the text and the flying line each ask for it
 * anew. Granting and animating are separate calls, so a reward can be given without its animation.
 * Managers are looked up at each call and tested for null, as these are data assets with no scene
 * of their own to rely on.
 */
#include "monetisation/Shop/ShopReward.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/UpgradeData.h"
#include "gameplay/world/DeskManager.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/BonusFeedbacksView.h"
#include "ui/CurrencyStr.h"
#include "ui/World/WorldText.h"

namespace {

PlayerStack* Stack() {
    Player* player = SingletonMB<Player>::Instance();
    return player ? player->m_Stack.Get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Base

int32_t ShopReward::GetVariaxValue() const {
    if (m_VariaxKey == "DailyReward_1") return DVR::DAILY_REWARDS_DAY_1();
    if (m_VariaxKey == "DailyReward_2") return DVR::DAILY_REWARDS_DAY_2();
    if (m_VariaxKey == "DailyReward_3") return DVR::DAILY_REWARDS_DAY_3();
    if (m_VariaxKey == "DailyReward_4") return DVR::DAILY_REWARDS_DAY_4();
    if (m_VariaxKey == "DailyReward_5") return DVR::DAILY_REWARDS_DAY_5();
    if (m_VariaxKey == "DailyReward_6") return DVR::DAILY_REWARDS_DAY_6();
    if (m_VariaxKey == "DailyReward_7") return DVR::DAILY_REWARDS_DAY_7();
    return 0;
}

// With a localised text of "Get %v" and a value of 50, the result is "Get 50". With no
// LocaManager, the key itself stands in for the text.
std::string ShopReward::FormatValue(int32_t _Value) const {
    std::string value = m_FormatAmount ? CurrencyStr::Format(_Value) : std::to_string(_Value);
    if (m_LocaKey.empty()) return value;
    LocaManager* loca = SingletonMB<LocaManager>::Instance();
    std::string text = loca ? loca->GetText(m_LocaKey) : m_LocaKey;
    return WorldText::ReplaceAll(std::move(text), "%v", value);
}

// Purely visual: without the feedback view or the player nothing plays, and the grant is not
// affected.
void ShopReward::FlyFromPlayer(engine::Sprite* _Icon, const std::string& _Text) {
    BonusFeedbacksView* feedbacks = SingletonMB<BonusFeedbacksView>::Instance();
    Player* player = SingletonMB<Player>::Instance();
    if (!feedbacks || !player) return;
    feedbacks->PlayBonusAnim(_Icon, _Text, true, player->GetGameObject()->GetTransform()->Position());
}

void ShopReward::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_UIKey", m_UIKey);
    _Visitor.Field("m_Icon", m_Icon);
    _Visitor.Field("m_ChangeSize", m_ChangeSize);
    _Visitor.Field("m_IconSize", m_IconSize);
    _Visitor.Field("m_ChangePos", m_ChangePos);
    _Visitor.Field("m_IconPos", m_IconPos);
    _Visitor.Field("m_FormatAmount", m_FormatAmount);
    _Visitor.Field("m_LocaKey", m_LocaKey);
    _Visitor.Field("m_UseVariax", m_UseVariax);
    _Visitor.Field("m_VariaxKey", m_VariaxKey);
}

// Each override calls its parent first, so the shared fields are still visited; dropping that call
// would leave them out for the derived kind.
void ShopReward_Subscription::Fields(engine::FieldVisitor& _Visitor) {
    ShopReward::Fields(_Visitor);
    _Visitor.Field("m_IsRewardDaily", m_IsRewardDaily);
}

// ---------------------------------------------------------------------------------------
// Kinds

void ShopReward_MachineCapacity::GiveReward() {
    // The value is added to the saved offset, so repeated grants pile up: an offset of 2 and a
    // reward of 3 give 5, then 8.
    if (SaveManager* save = SingletonMB<SaveManager>::Instance())
        save->SetMachineCapacityOffset(save->GetMachineCapacityOffset() + m_CapacityUpgradeValue);
}

void ShopReward_MachineCapacity::Fields(engine::FieldVisitor& _Visitor) {
    ShopReward::Fields(_Visitor);
    _Visitor.Field("m_CapacityUpgradeValue", m_CapacityUpgradeValue);
}

bool ShopReward_NoAd::CanBeGiven() { return !IAPManager::IsNoAdsBought(); }

void ShopReward_NoAd::GiveReward() {
    if (IAPManager* shop = IAPManager::Instance()) {
        shop->BoughtNoAd();
    } else if (SaveManager* save = SingletonMB<SaveManager>::Instance()) {
        // With no shop manager the purchase is still recorded straight in the save, under the
        // No-Ads pack's name.
        save->BoughtAPack(IAPManager::c_NoAdPackName);
    }
    // Done after either branch, so the banner goes away whichever way the purchase was recorded.
    if (AdManager* ads = AdManager::Instance()) ads->RemoveBanner();
}

bool ShopReward_NoMoreTimedBubble::CanBeGiven() { return IAPManager::HasTimedBubble(); }

void ShopReward_NoMoreTimedBubble::GiveReward() {
    if (IAPManager* shop = IAPManager::Instance()) {
        // Only the manager receives m_BonusIAP; the fallback records the pack alone.
        shop->BoughtNoMoreTimedBubble(m_BonusIAP);
    } else if (SaveManager* save = SingletonMB<SaveManager>::Instance()) {
        save->BoughtAPack(IAPManager::c_NoMoreTimeBubblePackName);
    }
}

void ShopReward_NoMoreTimedBubble::Fields(engine::FieldVisitor& _Visitor) {
    ShopReward::Fields(_Visitor);
    _Visitor.Field("m_BonusIAP", m_BonusIAP);
}

// m_UpgradeToMax wins over the remote tunable, which wins over m_NbLvlToAdd. A missing upgrade in
// max mode gives 0.
int32_t ShopReward_PlayerUpgrade::GetValue() {
    if (m_UpgradeToMax) {
        UpgradeData* upgrade = m_ToUpgrade.Get();
        const int32_t addable = upgrade ? upgrade->MaxBonusAddable() : 0;
        // An endless progression has no last level to reach: nothing to add "to the max".
        return addable == UpgradeData::c_UnboundedBonus ? 0 : addable;
    }
    return m_UseVariax ? GetVariaxValue() : m_NbLvlToAdd;
}

// The multiplier changes the display only: 3 levels with a multiplier of 10 read "30", while
// GiveReward still adds 3.
std::string ShopReward_PlayerUpgrade::GetFormatedValue() { return FormatValue(GetValue() * m_DisplayMultiplier); }

void ShopReward_PlayerUpgrade::GiveReward() {
    DeskManager* desk = SingletonMB<DeskManager>::Instance();
    if (desk && m_ToUpgrade) desk->UpgradeBonus(m_ToUpgrade.Get(), GetValue(), false);
}

void ShopReward_PlayerUpgrade::PlayAnimation() {
    // A display string replaces the number as it is, without the multiplier: "MAX" flies as
    // "+MAX".
    const std::string text =
        "+" + (m_UseStringDisplay ? m_DisplayValue : std::to_string(GetValue() * m_DisplayMultiplier));
    // The upgrade's own icon takes precedence; the reward's m_Icon serves only when no upgrade is
    // set.
    FlyFromPlayer(m_ToUpgrade ? m_ToUpgrade->m_Icon.Get() : m_Icon.Get(), text);
}

void ShopReward_PlayerUpgrade::Fields(engine::FieldVisitor& _Visitor) {
    ShopReward::Fields(_Visitor);
    _Visitor.Field("m_ToUpgrade", m_ToUpgrade);
    _Visitor.Field("m_UpgradeToMax", m_UpgradeToMax);
    _Visitor.Field("m_NbLvlToAdd", m_NbLvlToAdd);
    _Visitor.Field("m_UseStringDisplay", m_UseStringDisplay);
    _Visitor.Field("m_DisplayMultiplier", m_DisplayMultiplier);
    _Visitor.Field("m_DisplayValue", m_DisplayValue);
}

namespace {

// Shared by the shop and subscription resource rewards, so both give and report in the same way.
// _ItemType tells the two apart in the analytics; a missing currency stops it before anything is
// given or reported.
void GiveResource(const CurrencyData* _Data, int32_t _Value, const char* _ItemType) {
    if (!_Data) return;
    if (PlayerStack* stack = Stack()) stack->GiveCurrency(_Data, _Value);
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance())
        tracker->SendResourceEvent(RavuvEvora::Orbix::ResourceFlowType::Source, _Data->m_IsHardCurrency ? "Hard" : "Soft", _Value,
                                   _ItemType, _Data->m_SaveKey);
}

engine::Sprite* IconOf(const CurrencyData* _Data) { return _Data ? _Data->m_Icon.Get() : nullptr; }

}  // namespace

void ShopReward_Resources::Give(const char* _ItemType) { GiveResource(m_CurrencyData.Get(), GetValue(), _ItemType); }
void ShopReward_Resources::GiveReward() { Give("ShopPack"); }
// Shows the plain number, not FormatValue: 1500 flies as "+1500" even when m_FormatAmount is set.
void ShopReward_Resources::PlayAnimation() {
    FlyFromPlayer(IconOf(m_CurrencyData.Get()), "+" + std::to_string(GetValue()));
}

void ShopReward_Resources::Fields(engine::FieldVisitor& _Visitor) {
    ShopReward::Fields(_Visitor);
    _Visitor.Field("m_CurrencyData", m_CurrencyData);
    _Visitor.Field("m_Amount", m_Amount);
}

// GetValue plays no part here: its 1 is not an amount to give. The hoverboard is set even if the
// player has no stack.
void ShopReward_SubscriptionBonuses::GiveReward() {
    Player* player = SingletonMB<Player>::Instance();
    if (!player) return;
    player->SetHoverboard(true, 12.0f, true);
    if (PlayerStack* stack = player->m_Stack.Get()) stack->SetInfiniteStacking(true, true);
}

void ShopReward_SubscriptionBonuses::Fields(engine::FieldVisitor& _Visitor) {
    ShopReward_Subscription::Fields(_Visitor);
    _Visitor.Field("m_FormattedValue", m_FormattedValue);
}

// The value may come from the remote tunable, through GetValue, just as for shop resources.
void ShopReward_SubscriptionResources::GiveReward() {
    GiveResource(m_CurrencyData.Get(), GetValue(), "Subscription");
}

void ShopReward_SubscriptionResources::PlayAnimation() {
    FlyFromPlayer(IconOf(m_CurrencyData.Get()), "+" + std::to_string(GetValue()));
}

void ShopReward_SubscriptionResources::Fields(engine::FieldVisitor& _Visitor) {
    ShopReward_Subscription::Fields(_Visitor);
    _Visitor.Field("m_CurrencyData", m_CurrencyData);
    _Visitor.Field("m_Amount", m_Amount);
}

// Only the concrete kinds are registered; ShopReward and ShopReward_Subscription serve as bases. A
// new kind needs its own line here to be registered too.
OUTPOST_REGISTER_DATA_ASSET(ShopReward_MachineCapacity)
OUTPOST_REGISTER_DATA_ASSET(ShopReward_NoAd)
OUTPOST_REGISTER_DATA_ASSET(ShopReward_NoMoreTimedBubble)
OUTPOST_REGISTER_DATA_ASSET(ShopReward_PlayerUpgrade)
OUTPOST_REGISTER_DATA_ASSET(ShopReward_Resources)
OUTPOST_REGISTER_DATA_ASSET(ShopReward_SubscriptionBonuses)
OUTPOST_REGISTER_DATA_ASSET(ShopReward_SubscriptionResources)
