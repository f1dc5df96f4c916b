// Rewarded-video tickets: the astronaut's stack holds them as the resource of type 1.
#include "engine/Debug.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "monetisation/Shop/IAPManager.h"

namespace {
// Null when there is no player yet; both callers treat that as having no ticket.
PlayerStack* Stack() {
    Player* player = Player::Instance();
    return player ? player->m_Stack.Get() : nullptr;
}
}  // namespace

bool IAPManager::HasRVTicket() const {
    PlayerStack* stack = Stack();
    return stack && stack->m_RVTicketData && stack->GetCurrencyCount(stack->m_RVTicketData.Get()) >= 1;
}

// Repeats the checks of HasRVTicket, so a call made without asking first neither spends nor
// reports anything. The tracker event follows the spend and is skipped when no tracker exists, but
// the ticket is used all the same.
void IAPManager::UseRVTicket(const std::string& _TriggerName) {
    PlayerStack* stack = Stack();
    if (!stack || !stack->m_RVTicketData || stack->GetCurrencyCount(stack->m_RVTicketData.Get()) < 1) {
        engine::Debug::LogWarning("[IAPManager] No rewarded-video ticket to use for " + _TriggerName);
        return;
    }
    stack->SpendCurrency(stack->m_RVTicketData.Get(), 1);
    if (TrackerManager* tracker = TrackerManager::Instance()) tracker->UseRVTicket(_TriggerName);
}

void IAPManager::SetPendingIAPPopUp(const std::string& _TriggerName) { m_PendingIAPPopUpTrigger = _TriggerName; }
