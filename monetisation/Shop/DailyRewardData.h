#pragma once

#include <cstdint>
#include <vector>

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "monetisation/Shop/ShopReward.h"
#include "platform/culture/TimeSpan.h"

// The daily free reward cycle: one reward per claim, m_Duration hours apart, wrapping
// from the last reward to the first. Missed days are neither made up nor reset the cycle.
class DailyRewardData : public engine::DataAsset {
public:
    // Hours between two claims.
    float m_Duration = 24.0f;
    // One per day of the cycle.
    std::vector<engine::Ref<ShopReward>> m_Rewards;

    // The Player-file "DailyReward": index of the next reward to claim (kept inside the
    // cycle should the saved value be out of it).
    int32_t GetRewardIndex() const;
    // The last claim ("DailyReward_LastDateTime", local time; the earliest date when never
    // claimed) plus m_Duration hours, minus now: zero or negative once claimable.
    platform::TimeSpan GetRemainingTime() const;
    bool IsClaimable() const { return GetRemainingTime() <= platform::TimeSpan::Zero(); }
    // 0 just after a claim, 1 once claimable (1 as well without a duration).
    float GetProgression() const;
    // Stores the next index and now as the last claim, and answers the reward at the
    // index read (null without rewards: nothing is stored then). The caller gives it.
    ShopReward* ClaimReward() const;
    // Content errors of the cycle, logged: no duration, no rewards. Answers whether it is valid.
    bool Validate() const;

    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_Duration", m_Duration);
        _Visitor.Field("m_Rewards", m_Rewards);
    }
};
