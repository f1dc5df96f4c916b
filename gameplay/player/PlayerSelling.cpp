// Selling what the astronaut carries, and the sale of the bag at the spaceship before the
// take-off.
#include <string>
#include <vector>

#include "framework/Flow/FSMManager.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "ui/BonusFeedbacksView.h"

using engine::Vector3;

namespace {

void SendSaleEvent(const CurrencyData* _Money, int32_t _Value) {
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance())
        tracker->SendResourceEvent(TrackerManager::ResourceFlowType::Source, "Soft", _Value, "Selling",
                                   _Money ? _Money->m_SaveKey : std::string());
}

}  // namespace

void Player::SellCurrency(const CurrencyData* _CurrencyData, int32_t _Amount, int32_t _Multiplier,
                          bool _WithAnimation, bool _WorldPos, Vector3 _FromPos) {
    if (!_CurrencyData) return;
    SpendCurrency(_CurrencyData, _Amount);
    const int32_t value = _Amount * _Multiplier * _CurrencyData->m_SellingPrice;
    GiveCurrency(m_MoneyData.Get(), value, _WithAnimation, _WorldPos, _FromPos);
    SendSaleEvent(m_MoneyData.Get(), value);
}

void Player::SellCurrency(const CurrencyData* _CurrencyData, int32_t _Multiplier, bool _WithAnimation, bool _WorldPos,
                          Vector3 _FromPos) {
    SellCurrency(_CurrencyData, GetCurrencyCount(_CurrencyData), _Multiplier, _WithAnimation, _WorldPos, _FromPos);
}

int32_t Player::SellCurrenciesAmount(const std::vector<CurrencyData*>& _CurrencyList, int32_t _Multiplier,
                                     bool _Sell) {
    int32_t total = 0;
    for (CurrencyData* data : _CurrencyList) {
        if (!data) continue;
        const int32_t amount = GetCurrencyCount(data);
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
    if (!_WithAnimation) return;
    const CurrencyData* money = m_MoneyData.Get();
    if (BonusFeedbacksView* feedbacks = SingletonMB<BonusFeedbacksView>::Instance())
        feedbacks->PlayBonusAnim(money ? money->m_Icon.Get() : nullptr, "+" + std::to_string(total), _WorldPos, _FromPos);
}

// --- Launch sale --------------------------------------------------------------------------

void Player::StartLaunchSale() { StartRoutine(LaunchSaleCoroutine()); }

// At the spaceship: the model goes aboard, each planet resource of the bag is sold whole,
// a quarter of a second apart, and LAUNCH comes one second after the last pause (so 1.25 s
// after the last sale).
engine::Routine Player::LaunchSaleCoroutine() {
    if (engine::GameObject* model = m_ModelGo.Get()) model->SetActive(false);
    std::vector<engine::Ref<CurrencyData>> types;
    if (PlayerStack* stack = m_Stack.Get()) types = stack->GetCurrencyTypes();
    for (const engine::Ref<CurrencyData>& ref : types) {
        CurrencyData* data = ref.Get();
        if (!data || data->m_IsSoftCurrency || data->m_IsHardCurrency || !data->m_IsInBag) continue;
        if (GetCurrencyCount(data) <= 0) continue;
        SellCurrency(data, 1, true, true, GetTransform()->Position());
        co_await engine::WaitForSeconds(0.25f);
    }
    co_await engine::WaitForSeconds(1.0f);
    if (FSMManager* fsm = m_FSMManager.Get()) fsm->ChangePhase(GamePhase::LAUNCH);
}
