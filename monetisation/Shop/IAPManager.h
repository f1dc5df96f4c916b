#pragma once

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "framework/Singleton/SingletonMB.h"
#include "monetisation/Shop/DailyRewardData.h"
#include "platform/culture/TimeSpan.h"

// The shop manager of the scene "Game". For now only its daily free reward: the time left
// before the next claim and the claim itself, which the local notifications follow.
class IAPManager : public SingletonMB<IAPManager> {
public:
    // Designer-set: the daily free reward cycle.
    engine::Ref<DailyRewardData> m_DailyRewardData;

    // Raised by OnClaimDailyReward once the claim is recorded.
    engine::Event<> onDailyRewardClaimed;

    // Zero or negative once the reward can be claimed (zero without a reward cycle).
    platform::TimeSpan GetDailyRewardRemainingTime() const;
    bool IsDailyRewardClaimable() const { return GetDailyRewardRemainingTime() <= platform::TimeSpan::Zero(); }
    // The claim button: records the claim and raises onDailyRewardClaimed.
    void OnClaimDailyReward();

    void Fields(engine::FieldVisitor& _Visitor) override { _Visitor.Field("m_DailyRewardData", m_DailyRewardData); }
};
