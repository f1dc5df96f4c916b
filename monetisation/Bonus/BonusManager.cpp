#include "monetisation/Bonus/BonusManager.h"

#include <algorithm>

#include "engine/TypeRegistration.h"
#include "gameplay/world/BubbleSpot.h"

void BonusManager::RegisterBubbleSpot(BubbleSpot* _BubbleSpot) {
    if (!_BubbleSpot) return;
    bool listed = std::any_of(m_BubbleSpots.begin(), m_BubbleSpots.end(),
                              [_BubbleSpot](const engine::Ref<BubbleSpot>& _S) { return _S.Get() == _BubbleSpot; });
    if (!listed) m_BubbleSpots.emplace_back(_BubbleSpot);
}

void BonusManager::OnTimedBubbleNeedsCompleted(engine::Vector3 _Position) {
    (void)_Position;
    ++m_TimedBubbleOfferRequests;
}

OUTPOST_REGISTER_COMPONENT(BonusManager)
