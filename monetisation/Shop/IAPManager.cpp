#include "monetisation/Shop/IAPManager.h"

#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"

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

bool IAPManager::HasRVTicket() {
    Player* player = SingletonMB<Player>::Instance();
    PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
    return stack && stack->m_RVTicketData && stack->GetCurrencyCount(stack->m_RVTicketData.Get()) >= 1;
}

void IAPManager::UseRVTicket(const std::string& _TriggerName) {
    Player* player = SingletonMB<Player>::Instance();
    PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
    if (!stack || !stack->m_RVTicketData) return;
    stack->SpendCurrency(stack->m_RVTicketData.Get(), 1);
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance()) tracker->UseRVTicket(_TriggerName);
}

bool IAPManager::HasTimedBubble() {
    SaveManager* save = SaveManager::Instance();
    return save == nullptr || !save->PackHasBeenBought(c_NoMoreTimeBubblePackName);
}

void IAPManager::SetPendingIAPPopUp(const std::string& _TriggerName) { m_PendingIAPPopUp = _TriggerName; }
