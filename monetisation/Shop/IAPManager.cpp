#include "monetisation/Shop/IAPManager.h"

platform::TimeSpan IAPManager::GetDailyRewardRemainingTime() const {
    return m_DailyRewardData ? m_DailyRewardData->GetRemainingTime() : platform::TimeSpan::Zero();
}

void IAPManager::OnClaimDailyReward() {
    if (!m_DailyRewardData) return;
    m_DailyRewardData->ClaimReward();
    onDailyRewardClaimed.Invoke();
}
