/*
 * Steps through a cycle of rewards with a waiting time between claims. The saved index and claim
 * date are the whole state; the asset itself is not changed, so its methods are const. ClaimReward
 * moves both on.
 */
#include "monetisation/Shop/DailyRewardData.h"

#include <algorithm>

#include "engine/Debug.h"
#include "framework/Save/SaveManager.h"
#include "platform/culture/DateTime.h"

int32_t DailyRewardData::GetRewardIndex() const {
    SaveManager* save = SaveManager::Instance();
    const int32_t index = save ? save->GetDailyRewardIndex() : 0;
    const auto count = static_cast<int32_t>(m_Rewards.size());
    if (count == 0) return 0;
    // Wraps a saved index that no longer fits: with 5 rewards, 7 becomes 2 and -1 becomes 4.
    return index >= 0 && index < count ? index : ((index % count) + count) % count;
}

platform::TimeSpan DailyRewardData::GetRemainingTime() const {
    SaveManager* save = SaveManager::Instance();
    platform::DateTime last = save ? save->GetDailyRewardDateTime() : platform::DateTime::MinValue();
    // A negative duration counts as zero. Without a save the earliest date makes the reward
    // claimable.
    return last.AddHours(std::max(0.0f, m_Duration)) - platform::DateTime::Now();
}

float DailyRewardData::GetProgression() const {
    if (m_Duration <= 0.0f) return 1.0f;
    // With 24 hours to wait and 6 left, 1 - 21600 / 86400 gives 0.75.
    const double progression = 1.0 - GetRemainingTime().TotalSeconds() / (static_cast<double>(m_Duration) * 3600.0);
    return static_cast<float>(std::clamp(progression, 0.0, 1.0));
}

ShopReward* DailyRewardData::ClaimReward() const {
    if (m_Rewards.empty()) {
        engine::Debug::LogError("[DailyRewardData] No reward to claim in " + Name());
        return nullptr;
    }
    // Read before the save moves on, or the next reward would be returned.
    const int32_t index = GetRewardIndex();
    if (SaveManager* save = SaveManager::Instance()) {
        save->SetDailyRewardIndex((index + 1) % static_cast<int32_t>(m_Rewards.size()));
        save->SetDailyRewardDateTime(platform::DateTime::Now());
    }
    return m_Rewards[static_cast<size_t>(index)].Get();
}

bool DailyRewardData::Validate() const {
    bool valid = true;
    // Written as a negation so that NaN fails too.
    if (!(m_Duration > 0.0f)) {
        engine::Debug::LogError("[DailyRewardData] " + Name() + ": the time between two claims must be above zero");
        valid = false;
    }
    if (m_Rewards.empty()) {
        engine::Debug::LogError("[DailyRewardData] " + Name() + ": the cycle has no reward");
        valid = false;
    }
    return valid;
}
