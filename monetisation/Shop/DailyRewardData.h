#pragma once

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "platform/culture/TimeSpan.h"

// The daily free reward cycle: the time between two claims. (The rewards of the cycle
// belong to the shop's catalogue.)
class DailyRewardData : public engine::DataAsset {
public:
    // Hours between two claims.
    float m_Duration = 24.0f;

    // The last claim ("DailyReward_LastDateTime", local time; the earliest date when never
    // claimed) plus m_Duration hours, minus now: zero or negative once claimable.
    platform::TimeSpan GetRemainingTime() const;
    bool IsClaimable() const { return GetRemainingTime() <= platform::TimeSpan::Zero(); }
    // Stores now as the last claim.
    void ClaimReward() const;

    void Fields(engine::FieldVisitor& _Visitor) override { _Visitor.Field("m_Duration", m_Duration); }
};
