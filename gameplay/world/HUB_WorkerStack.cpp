/*
 * Keeps a worker's bag count, its saved copy and the count line above it in step. InitWorkerStack
 * binds the bag to a house and loads the amount; it has to come first, because SaveStack does
 * nothing without a house. Collecting, spending, clearing and pouring each change m_CurrencyAmount
 * and then go through SaveStack, which redraws the line, saves, and raises onCurrencyChanged in
 * that order. Pouring runs as a routine guarded by m_Sending and ends by raising
 * onCurrencySendDone.
 */
#include "gameplay/world/HUB_WorkerStack.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/Currency.h"
#include "gameplay/world/HUB.h"
#include "gameplay/world/Revivable_HUBWorkerHouse.h"
#include "ui/World/HUBCurrencyUI.h"

OUTPOST_REGISTER_COMPONENT(HUB_WorkerStack)

void HUB_WorkerStack::Awake() {
    m_Hub = SingletonMB<HUB>::Instance();
    ChangeCurrencyLineVisibleState(false);
}

void HUB_WorkerStack::InitWorkerStack(Revivable_HUBWorkerHouse* _Home, CurrencyData* _Type) {
    m_Home = _Home;
    m_CurrencyType = _Type;
    SaveManager* save = SaveManager::Instance();
    m_CurrencyAmount = (save && _Home) ? save->GetObjectCurrencyQuantity(c_SaveKey, _Home->GetGameObject(), false) : 0;
    if (m_CurrencyAmount < 0) m_CurrencyAmount = 0;
    if (HUBCurrencyUI* line = m_CurrencyLine.Get()) line->SetIcon(_Type ? _Type->m_Icon.Get() : nullptr);
    RefreshLine();
}

void HUB_WorkerStack::RefreshLine() {
    if (HUBCurrencyUI* line = m_CurrencyLine.Get()) line->SetCount(m_CurrencyAmount);
    // The line shows only for a bag with something in it, and gives way while a mood plays.
    ChangeCurrencyLineVisibleState(m_CurrencyAmount > 0 && !m_PlayingMood);
}

void HUB_WorkerStack::ChangeCurrencyLineVisibleState(bool _Visible) {
    if (HUBCurrencyUI* line = m_CurrencyLine.Get()) line->GetGameObject()->SetActive(_Visible);
}

void HUB_WorkerStack::CollectCurrency(Currency* _Item) {
    m_CurrencyAmount += 1;
    // The count is saved before the item is destroyed, and a null item still counts as one unit.
    SaveStack();
    if (_Item) {
        _Item->Collect();
        _Item->Destroy();
    }
}

void HUB_WorkerStack::SpendCurrency(int32_t _Amount) {
    m_CurrencyAmount -= _Amount;
    SaveStack();
}

void HUB_WorkerStack::ClearCurrency() {
    m_CurrencyAmount = 0;
    SaveStack();
}

void HUB_WorkerStack::SaveStack() {
    Revivable_HUBWorkerHouse* home = m_Home.Get();
    // Without a house there is no object to save under, so the line and the listeners are not told
    // either; the amount changes in memory alone.
    if (!home) return;
    RefreshLine();
    if (SaveManager* save = SaveManager::Instance())
        save->SaveObjectCurrencyQuantity(c_SaveKey, home->GetGameObject(), m_CurrencyAmount, false);
    onCurrencyChanged.Invoke();
}

float HUB_WorkerStack::GetBagPercent() const {
    // A capacity of zero or less reads as full, which avoids the division and agrees with
    // IsMaxCapacity for an empty bag.
    return m_MaxCapacity > 0 ? static_cast<float>(m_CurrencyAmount) / static_cast<float>(m_MaxCapacity) : 1.0f;
}

int32_t HUB_WorkerStack::SendStep(int32_t _RoomLeft, int32_t _Divisor, int32_t _Bag) {
    // With room 40 and divisor 4 the step is 10. A bag of 6 cannot fill that step, so it becomes
    // 1; room 3 divides to 0 and also becomes 1.
    int32_t step = _Divisor > 0 ? _RoomLeft / _Divisor : 0;
    if (step <= 0 || step > _Bag) step = 1;
    return step;
}

void HUB_WorkerStack::SendCurrencyToHub() {
    if (m_Sending) return;
    m_Sending = true;
    StartRoutine(GiveCurrencyCoroutine());
}

engine::Routine HUB_WorkerStack::GiveCurrencyCoroutine() {
    HUB* hub = m_Hub.Get();
    if (!hub) hub = SingletonMB<HUB>::Instance();
    if (hub) {
        // The step is sized once, from the room at the start, and can only shrink afterwards. With
        // room 40, divisor 4 and a bag of 25, a HUB that accepts every step gets 10, 10, then five
        // single units.
        int32_t step = SendStep(hub->GetStorageSpaceLeft(), m_NbCurrencyGivenMax, m_CurrencyAmount);
        while (m_CurrencyAmount > 0 && (hub = m_Hub.Get() ? m_Hub.Get() : SingletonMB<HUB>::Instance()) &&
               hub->CanGiveCurrency()) {
            // Several workers may pour at once: never more than the room left now.
            step = std::min(step, hub->GetStorageSpaceLeft());
            CurrencyData* data = m_CurrencyType.Get();
            Currency* item = nullptr;
            if (data && data->m_Prefab) {
                item = engine::Instantiate(data->m_Prefab, GetTransform()->Position(), engine::Quaternion::Identity());
                if (item) item->SetPassive();
            }
            if (!item) break;
            // Only what the HUB accepted leaves the bag, and it is saved before the wait, so the
            // saved amount matches the bag between steps.
            const int32_t accepted = hub->GiveCurrency(item, step);
            m_CurrencyAmount -= accepted;
            SaveStack();
            // A refusal ends the pour; otherwise the loop would make a new item every period
            // without emptying the bag.
            if (accepted <= 0) break;
            if (hub->GetStorageSpaceLeft() < step || m_CurrencyAmount < step) step = 1;
            co_await engine::WaitForSeconds(c_SendPeriod);
        }
    }
    // Every exit from the loop comes here, even when nothing was poured. The flag drops before the
    // event so that a listener may start another send at once.
    m_Sending = false;
    onCurrencySendDone.Invoke();
}

void HUB_WorkerStack::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_NbCurrencyGivenMax", m_NbCurrencyGivenMax);
    _Visitor.Field("m_CurrencyLine", m_CurrencyLine);
}
