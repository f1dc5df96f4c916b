#pragma once

#include "engine/Event.h"
#include "engine/Ref.h"
#include "gameplay/missions/GoalStep.h"

class IAPManager;
class ShopView;

// Claim the shop's free daily reward: while the shop is closed the HUD's shop button
// carries the hint, once open the daily reward's claim button does. Ends when the reward
// is claimed; passes at once before the tutorial is done, without a ready shop, or when
// there is nothing to claim today.
class GoalStep_GetFreeReward : public GoalStep {
public:
    void Awake() override;
    void Begin() override;
    void OnDestroy() override;

private:
    void OnShopOpened(bool _Opened);
    void End();
    void CacheShop();

    engine::Ref<ShopView> m_ShopView;
    engine::Ref<IAPManager> m_IAPManager;
    engine::Subscription m_ShopOpened;
    engine::Subscription m_RewardClaimed;
};
