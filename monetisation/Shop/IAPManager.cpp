#include "monetisation/Shop/IAPManager.h"

#include "framework/Save/SaveManager.h"

bool IAPManager::IsNoAdsBought() {
    SaveManager* save = SaveManager::Instance();
    return save != nullptr && save->PackHasBeenBought(c_NoAdPackName);
}

bool IAPManager::TryToDisplayNoAdsPopup(const std::string& _TriggerName, std::function<void()> _OnPopupClosed) {
    (void)_TriggerName;
    (void)_OnPopupClosed;
    return false;
}

platform::TimeSpan IAPManager::GetDailyRewardRemainingTime() const {
    return m_DailyRewardData ? m_DailyRewardData->GetRemainingTime() : platform::TimeSpan::Zero();
}

void IAPManager::OnClaimDailyReward() {
    if (!m_DailyRewardData) return;
    m_DailyRewardData->ClaimReward();
    onDailyRewardClaimed.Invoke();
}
