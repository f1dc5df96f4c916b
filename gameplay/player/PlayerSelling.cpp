// Selling lists of resources (the desk's sale screen).
#include <string>
#include <vector>

#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "ui/BonusFeedbacksView.h"

using engine::Vector3;

namespace {

// Prices the listed resources and, if asked, sells them for money. SellCurrencies calls
// SellCurrenciesAmount with _Sell true, which empties the bag of each resource, pays for it and
// reports it through SendSaleEvent, and then it may show the total as an animation.
void SendSaleEvent(const CurrencyData* _Money, int32_t _Value) {
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance())
        tracker->SendResourceEvent(TrackerManager::ResourceFlowType::Source, "Soft", _Value, "Selling",
                                   _Money ? _Money->m_SaveKey : std::string());
}

}  // namespace

// With _Sell false this only works out the price and changes nothing, so it can serve as a
// preview. Three units at price 5 with a multiplier of 2 add 30.
int32_t Player::SellCurrenciesAmount(const std::vector<CurrencyData*>& _CurrencyList, int32_t _Multiplier,
                                     bool _Sell) {
    int32_t total = 0;
    for (CurrencyData* data : _CurrencyList) {
        if (!data) continue;
        const int32_t amount = GetCurrencyCount(data);
        // A resource the astronaut does not hold is skipped, which avoids an empty payment and
        // event.
        if (amount <= 0) continue;
        const int32_t value = amount * _Multiplier * data->m_SellingPrice;
        if (_Sell) {
            // What is sold leaves the bag, losable or not: clearing would keep a resource
            // that cannot be lost and pay for it all the same.
            SpendCurrency(data, amount);
            GiveCurrency(m_MoneyData.Get(), value, false, false, Vector3::Zero());
            SendSaleEvent(m_MoneyData.Get(), value);
        }
        total += value;
    }
    return total;
}

void Player::SellCurrencies(const std::vector<CurrencyData*>& _CurrencyList, int32_t _Multiplier, bool _WithAnimation,
                            bool _WorldPos, Vector3 _FromPos) {
    const int32_t total = SellCurrenciesAmount(_CurrencyList, _Multiplier, true);
    // The sale is complete by now; the animation only displays the total.
    if (!_WithAnimation) return;
    const CurrencyData* money = m_MoneyData.Get();
    if (BonusFeedbacksView* feedbacks = SingletonMB<BonusFeedbacksView>::Instance())
        feedbacks->PlayBonusAnim(money ? money->m_Icon.Get() : nullptr, "+" + std::to_string(total), _WorldPos, _FromPos);
}
