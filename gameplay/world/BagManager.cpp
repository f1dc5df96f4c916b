/*
 * Turns the astronaut's carried resources into rows of the desk screen and sells them. The loaded
 * event of the bound stack builds the rows and a change in the stack refreshes them. Three
 * vectors, filled together, hold each row's resource, slider and amount under one index, which is
 * also the row number given to the screen. Refresh does nothing until the rows have been built
 * once. Sales go through Player and are followed by a Refresh, so the screen shows what is left.
 */
#include "gameplay/world/BagManager.h"

#include <cmath>

#include "engine/Mathf.h"
#include "engine/TypeRegistration.h"
#include "framework/Sound/SoundManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/Views/DeskView.h"

OUTPOST_REGISTER_COMPONENT(BagManager)

void BagManager::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_MoneyData", m_MoneyData);
    _Visitor.Field("m_MinRvSellAmount", m_MinRvSellAmount);
}

void BagManager::Start() {
    if (Player* player = SingletonMB<Player>::Instance()) {
        if (PlayerStack* stack = player->m_Stack.Get()) Bind(stack);
    }
    if (AdManager* ads = AdManager::Instance()) {
        // The current state is read once here; later changes come through the event.
        m_IsRVAvailable = ads->m_IsRVAvailable;
        m_RVAvailability = ads->onRewardedVideoAvailable.Subscribe([this](bool _A) { OnRVAvailable(_A); });
    }
}

void BagManager::OnDestroy() {
    // The handlers capture this, so they are dropped before the object goes.
    m_Loaded.Unsubscribe();
    m_Changed.Unsubscribe();
    m_RVAvailability.Unsubscribe();
    SingletonMB<BagManager>::OnDestroy();
}

void BagManager::Bind(PlayerStack* _Stack) {
    if (!_Stack || m_Stack.Get() == _Stack) return;
    m_Stack = _Stack;
    m_Loaded = _Stack->onCurrencyLoaded.Subscribe([this] { OnCurrencyLoaded(); });
    m_Changed = _Stack->onCurrencyChanged.Subscribe([this] { OnCurrencyChanged(); });
    // A stack whose resources are already listed may have raised its loaded event before this
    // subscription, so the rows are built at once.
    if (!_Stack->m_CurrencyTypes.empty()) OnCurrencyLoaded();
}

void BagManager::OnCurrencyLoaded() {
    m_Currencies.clear();
    m_CurrencySellAmounts.clear();
    m_CurrencySliderValues.clear();
    DeskView* view = DeskView::Instance();
    // A stack loaded again lists its resources again: the screen's rows follow the new list.
    if (view) view->ClearShopLines();
    CurrencyData* money = m_MoneyData.Get();
    PlayerStack* stack = m_Stack.Get();
    if (Level* level = SingletonMB<Level>::Instance()) {
        for (const engine::Ref<CurrencyData>& data : level->m_LevelCurrencies) {
            // Skipped resources take no index, so row numbers have no gaps and follow the order of
            // registration on the screen.
            if (!data || !data->m_CanBeSold) continue;
            m_Currencies.push_back(data);
            m_CurrencySellAmounts.push_back(1);
            m_CurrencySliderValues.push_back(0.0f);
            const int32_t carried = stack ? stack->GetCurrencyCount(data.Get()) : 0;
            if (view)
                view->RegisterShopLine(data->m_Icon.Get(), carried, money ? money->m_Icon.Get() : nullptr,
                                       carried * data->m_SellingPrice);
        }
    }
    m_HasRows = true;
    Refresh();
}

void BagManager::OnDeskViewOpened() {
    DeskView* view = DeskView::Instance();
    for (size_t i = 0; i < m_CurrencySliderValues.size(); ++i) {
        // Back to selling one unit of each carried resource, whatever was chosen on the last
        // visit.
        m_CurrencySliderValues[i] = 0.0f;
        if (view) view->SetSliderValue(static_cast<int32_t>(i), 0.0f);
    }
    Refresh();
}

void BagManager::Refresh() {
    if (!m_HasRows) return;
    bool empty = true;
    // Rows are refreshed with no early exit, because the call also recomputes the row's amount and
    // redraws it.
    for (size_t i = 0; i < m_Currencies.size(); ++i)
        if (RefreshCurrency(static_cast<int32_t>(i))) empty = false;
    m_IsBagEmpty = empty;
    if (DeskView* view = DeskView::Instance()) view->RefreshShopState(empty, IAPManager::HasRVTicket(), m_IsRVAvailable);
}

bool BagManager::RefreshCurrency(int32_t _Index) {
    if (_Index < 0 || static_cast<size_t>(_Index) >= m_Currencies.size()) return false;
    const size_t i = static_cast<size_t>(_Index);
    PlayerStack* stack = m_Stack.Get();
    const CurrencyData* data = m_Currencies[i].Get();
    const int32_t carried = stack && data ? stack->GetCurrencyCount(data) : 0;
    DeskView* view = DeskView::Instance();
    if (carried <= 0) {
        m_CurrencySellAmounts[i] = 0;
        if (view) view->RefreshShopLine(_Index, false, 0, 0);
        return false;
    }
    // The slider spans 1 to the carried count: with 10 carried and the slider at 0.5, 9 * 0.5 + 1
    // = 5.5 gives 6; with 8 carried, 4.5 gives 4.
    const float chosen = static_cast<float>(carried - 1) * engine::Mathf::Clamp01(m_CurrencySliderValues[i]) + 1.0f;
    m_CurrencySellAmounts[i] = static_cast<int32_t>(std::nearbyint(chosen));  // half to even
    if (view) view->RefreshShopLine(_Index, true, m_CurrencySellAmounts[i], m_CurrencySellAmounts[i] * data->m_SellingPrice);
    return true;
}

void BagManager::OnSliderChanged(int32_t _Index, float _Value) {
    if (_Index < 0 || static_cast<size_t>(_Index) >= m_CurrencySliderValues.size()) return;
    m_CurrencySliderValues[static_cast<size_t>(_Index)] = _Value;
    // One row is enough: moving a slider does not change whether the bag is empty.
    RefreshCurrency(_Index);
}

std::vector<CurrencyData*> BagManager::Rows() const {
    std::vector<CurrencyData*> rows;
    for (const engine::Ref<CurrencyData>& data : m_Currencies) rows.push_back(data.Get());
    return rows;
}

void BagManager::PlaySell() {
    if (SoundManager* sound = SingletonMB<SoundManager>::Instance()) sound->PlaySFX("Sell", 1.0f);
}

void BagManager::OnSellButton(int32_t _Index, engine::Vector3 _FromUIPos) {
    if (_Index < 0 || static_cast<size_t>(_Index) >= m_Currencies.size()) return;
    // The amount is checked against the bag again: it may have changed since the row was drawn.
    RefreshCurrency(_Index);
    const int32_t amount = m_CurrencySellAmounts[static_cast<size_t>(_Index)];
    Player* player = SingletonMB<Player>::Instance();
    // An amount of 0 means the resource is no longer carried, so there is neither sound nor sale.
    if (!player || amount <= 0) return;
    PlaySell();
    player->SellCurrency(m_Currencies[static_cast<size_t>(_Index)].Get(), amount, 1, true, false, _FromUIPos);
    Refresh();
}

void BagManager::OnSellEverythingButton(engine::Vector3 _FromUIPos) {
    Player* player = SingletonMB<Player>::Instance();
    if (!player) return;
    PlaySell();
    // The amounts chosen with the sliders are not passed on to this sale.
    player->SellCurrencies(Rows(), 1, true, false, _FromUIPos);
    Refresh();
}

void BagManager::OnRVSellEverythingButton(engine::Vector3 _FromUIPos) {
    // Kept in a field because the reward callback takes no argument and may run after this call
    // has returned.
    m_FromUIPos = _FromUIPos;
    // A ticket is used before a video is asked for, and its reward is granted at once.
    if (IAPManager::HasRVTicket()) {
        IAPManager::UseRVTicket(c_RVSellTrigger);
        OnRVRewardGranted();
    } else if (AdManager* ads = AdManager::Instance()) {
        ads->ShowRV(c_RVSellTrigger, RVCallback(this, &BagManager::OnRVRewardGranted), nullptr);
    }
}

void BagManager::OnRVRewardGranted() {
    Player* player = SingletonMB<Player>::Instance();
    if (!player) return;
    PlaySell();
    player->SellCurrencies(Rows(), c_RVSellMultiplier, true, false, m_FromUIPos);
    Refresh();
}

bool BagManager::CanUseRvSell() {
    Player* player = SingletonMB<Player>::Instance();
    // The threshold is compared with the amount asked for at the triple multiplier, not the plain
    // one. Without a player the answer is false.
    return player && player->SellCurrenciesAmount(Rows(), c_RVSellMultiplier, false) >= m_MinRvSellAmount;
}

void BagManager::OnRVAvailable(bool _Available) {
    m_IsRVAvailable = _Available;
    Refresh();
}
