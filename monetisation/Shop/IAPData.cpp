/*
 * Records purchases and hands out the rewards of the shop's packs. A purchase first reaches
 * OnIAPTaken, which sets a flag in the save, and then GiveRewards; IsIAPTaken reads the same flag
 * back. Single packs keep one flag, while a subscription keeps one for each of its options.
 */
#include "monetisation/Shop/IAPData.h"

#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "monetisation/Ads/AdManager.h"

void IAPData::GiveRewards() {
    // By value: a reward may change the list's owner (a refresh after No-Ads).
    const std::vector<engine::Ref<ShopReward>> rewards = m_Rewards;
    for (const engine::Ref<ShopReward>& reward : rewards)
        if (reward && reward->CanBeGiven()) reward->GiveReward();
}

void IAPData::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_IAPNameForTracker", m_IAPNameForTracker);
    _Visitor.Field("m_TitleLocaKey", m_TitleLocaKey);
    _Visitor.Field("m_DescLocaKey", m_DescLocaKey);
    _Visitor.Field("m_BundleID", m_BundleID);
    _Visitor.Field("m_Rewards", m_Rewards);
    _Visitor.Field("m_HasPromo", m_HasPromo);
    _Visitor.Field("m_Percent", m_Percent);
}

void IAPData_Single::OnIAPTaken(const std::string& _BundleId) {
    (void)_BundleId;
    // Saved under the pack's own id, not the one passed in, because IsIAPTaken looks the flag up
    // by m_BundleID.
    if (SaveManager* save = SingletonMB<SaveManager>::Instance()) save->BoughtAPack(m_BundleID);
}

bool IAPData_Single::IsIAPTaken() {
    SaveManager* save = SingletonMB<SaveManager>::Instance();
    return save && save->PackHasBeenBought(m_BundleID);
}

void IAPData_Single::Fields(engine::FieldVisitor& _Visitor) {
    IAPData::Fields(_Visitor);
    _Visitor.Field("m_DisableUIAfterBought", m_DisableUIAfterBought);
    _Visitor.Field("m_HasPopUpUI", m_HasPopUpUI);
    _Visitor.Field("m_PopUpPackUI", m_PopUpPackUI);
    _Visitor.Field("m_PackUI", m_PackUI);
    _Visitor.Field("m_IsTimeLimited", m_IsTimeLimited);
    _Visitor.Field("m_Duration", m_Duration);
}

void IAPData_Bonus::Fields(engine::FieldVisitor& _Visitor) {
    IAPData_Single::Fields(_Visitor);
    _Visitor.Field("m_CanOnlyBeBoughtOnce", m_CanOnlyBeBoughtOnce);
}

void IAPData_Subscription::OnIAPTaken(const std::string& _BundleId) {
    // Here the passed id matters: it names the option bought, and GetTakenBundleId searches the
    // options for it.
    if (SaveManager* save = SingletonMB<SaveManager>::Instance()) save->SetSubscriptionBoughtState(_BundleId, true);
}

bool IAPData_Subscription::IsIAPTaken() { return !GetTakenBundleId().empty(); }

std::string IAPData_Subscription::GetTakenBundleId() {
    SaveManager* save = SingletonMB<SaveManager>::Instance();
    if (!save) return {};
    // List order decides if several options are flagged. An option without an id is skipped, as it
    // names no product.
    for (const SubscriptionData& option : m_SubData)
        if (!option.m_BundleId.empty() && save->SubscriptionHasBeenBought(option.m_BundleId)) return option.m_BundleId;
    return {};
}

const IAPData_Subscription::SubscriptionData* IAPData_Subscription::FindOption(const std::string& _BundleId) const {
    // The result points into m_SubData and is valid only while that list stays unchanged.
    for (const SubscriptionData& option : m_SubData)
        if (option.m_BundleId == _BundleId) return &option;
    return nullptr;
}

void IAPData_Subscription::GiveRewards() {
    // The banner goes whether or not any reward in the list can be given.
    if (AdManager* ads = AdManager::Instance()) ads->RemoveBanner();
    IAPData::GiveRewards();
}

void IAPData_Subscription::GiveDailyReward(int32_t _NbDay) {
    if (AdManager* ads = AdManager::Instance()) ads->RemoveBanner();
    // A copy for the same reason as in IAPData::GiveRewards: a reward may alter the list during
    // the loop.
    const std::vector<engine::Ref<ShopReward>> rewards = m_Rewards;
    for (const engine::Ref<ShopReward>& reward : rewards) {
        if (!reward) continue;
        auto* subscription = dynamic_cast<ShopReward_Subscription*>(reward.Get());
        // With _NbDay at 3 a daily reward is given three times. With 0 it is skipped, yet the
        // other rewards are still given once, so a call without owed days has an effect.
        const int32_t times = subscription && subscription->m_IsRewardDaily ? _NbDay : 1;
        for (int32_t i = 0; i < times; ++i) reward->GiveReward();
    }
}

void IAPData_Subscription::Fields(engine::FieldVisitor& _Visitor) {
    IAPData::Fields(_Visitor);
    _Visitor.Field("m_SubData", m_SubData);
}

OUTPOST_REGISTER_DATA_ASSET(IAPData_Single)
OUTPOST_REGISTER_DATA_ASSET(IAPData_Bonus)
OUTPOST_REGISTER_DATA_ASSET(IAPData_Bonus_MachineCapacity)
OUTPOST_REGISTER_DATA_ASSET(IAPData_Subscription)
