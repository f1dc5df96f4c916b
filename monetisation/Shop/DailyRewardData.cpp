#include "monetisation/Shop/DailyRewardData.h"

#include "framework/Save/SaveManager.h"
#include "platform/culture/DateTime.h"

platform::TimeSpan DailyRewardData::GetRemainingTime() const {
    SaveManager* save = SaveManager::Instance();
    platform::DateTime last = save ? save->GetDailyRewardDateTime() : platform::DateTime::MinValue();
    return last.AddHours(m_Duration) - platform::DateTime::Now();
}

void DailyRewardData::ClaimReward() const {
    if (SaveManager* save = SaveManager::Instance()) save->SetDailyRewardDateTime(platform::DateTime::Now());
}
