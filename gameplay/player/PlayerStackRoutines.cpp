// The stack's timed loops: collecting one loose item (at once or with its flight), the
// collect routine that empties a source, the give routine that pays a receiver, and the two
// interstitial triggers they arm.
#include <algorithm>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/PlayerStack.h"
#include "monetisation/Ads/AdManager.h"

using engine::Mathf;
using engine::Vector3;

namespace {

// Seconds between ticks, which caps one routine at about 20 items or payments per second.
constexpr float c_TickDuration = 0.05f;

const char* BoolText(bool _Value) { return _Value ? "True" : "False"; }

// "name (type)" of the component behind an interface, as log lines show objects.
std::string ObjectText(ICollectCurrency* _Source) {
    // A cross-cast from the interface to the engine base class; it gives null both for a null
    // source and for one that isn't a component.
    auto* component = dynamic_cast<engine::Component*>(_Source);
    if (!component || !component->GetGameObject()) return "null";
    return component->GetGameObject()->Name() + " (" + engine::ComponentRegistry::NameOf(*component) + ")";
}

}  // namespace

// --- One loose item --------------------------------------------------------------------

void PlayerStack::CollectCurrency(Currency* _Item, bool _Immediate) {
    // The unit is counted and saved before the item flies. Capacity checks on the next tick thus
    // include items still in the air, and an interrupted flight loses nothing. Only the counters
    // wait for the landing.
    if (!_Item) return;
    CurrencyData* data = _Item->m_CurrencyData.Get();
    int32_t index = IndexOf(data);
    // Null data also ends here, since IndexOf returns -1 for it, so data can be dereferenced
    // below.
    if (index < 0) {
        engine::Debug::LogError("[PlayerStack] Unknown currency collected : " + _Item->GetGameObject()->Name());
        _Item->Destroy();
        return;
    }
    m_CurrencyAmount[static_cast<size_t>(index)] += 1;
    SaveStack(data->m_IsHardCurrency, data->m_IsSoftCurrency);
    if (_Immediate) {
        _Item->Collect();
        _Item->Destroy();
        RefreshCounters(data->m_IsInBag);
    } else {
        StartRoutine(FlyRoutine(_Item));
    }
    PlayPopFeedback();
}

// Moves the item towards the player and shrinks it, then collects and destroys it. The amount was
// already added by CollectCurrency, so this routine changes only visuals and counters.
engine::Routine PlayerStack::FlyRoutine(engine::Ref<Currency> _Item) {
    if (!_Item) co_return;
    engine::Transform* itemTr = _Item->GetTransform();
    Vector3 startPos = itemTr->Position();
    Vector3 startScale = itemTr->LocalScale();
    // Read up front so that the landing doesn't depend on the item's data after Collect.
    bool inBag = _Item->m_CurrencyData && _Item->m_CurrencyData->m_IsInBag;
    float t = 0.0f;
    while (true) {
        // Progress as a fraction of the duration: with 0.35 s and a frame of 0.07 s, t grows by
        // 0.2 a frame, about five steps.
        t += m_AnimDuration > 0.0f ? engine::Time::DeltaTime() / m_AnimDuration : 1.0f;
        // Fetched again on each pass because the item may be destroyed while the routine waits for
        // the next frame.
        Currency* item = _Item.Get();
        if (!item) co_return;  // the item went away on its own (a time-out)
        if (t >= 1.0f) {
            item->Collect();
            RefreshCounters(inBag);
            item->Destroy();
            co_return;
        }
        float a = Mathf::Clamp01(m_AnimCurve.Evaluate(t));
        float h = m_AnimHeight * Mathf::Clamp01(m_AnimHeightCurve.Evaluate(t));
        // The target is the player's position in this frame, so the item follows a moving player
        // and doesn't land where the player was.
        item->GetTransform()->SetPosition(Vector3::LerpUnclamped(startPos, GetTransform()->Position(), a) + Vector3::Up() * h);
        item->GetTransform()->SetLocalScale(Vector3::LerpUnclamped(startScale, startScale * m_AnimScaleFactor, a));
        co_await engine::NextFrame();
    }
}

// --- Collect routine -------------------------------------------------------------------

bool PlayerStack::IsCollecting(ICollectCurrency* _Source) const {
    return std::any_of(m_CollectCurrencyCoroutines.begin(), m_CollectCurrencyCoroutines.end(),
                       [_Source](const CollectEntry& _E) { return _E.source.Get() == _Source; });
}

void PlayerStack::CollectCurrency(ICollectCurrency* _Source) {
    if (!_Source || IsCollecting(_Source)) return;
    // Tested before the source is asked for items, so a full bag gives feedback even at an empty
    // source.
    if (!m_IsInfiniteStacking && GetBagCurrencyCount() >= m_MaxCapacity) {
        PlayBagFullEffect();
        return;
    }
    if (!_Source->HasCurrency()) return;
    engine::RoutineHandle handle = StartRoutine(CollectRoutine(_Source));
    // Stored after the first tick: a routine that ended in it stays listed until stopped.
    m_CollectCurrencyCoroutines.push_back({_Source, handle});
}

engine::Routine PlayerStack::CollectRoutine(engine::Ref<ICollectCurrency> _Source) {
    // The limits are tested again before each pick because the bag and the source can change
    // between ticks. With bag items, 28 carried and capacity 30, two picks bring the count to 30
    // and the loop ends. Items outside the bag don't raise that count.
    while (_Source && (m_IsInfiniteStacking || GetBagCurrencyCount() < m_MaxCapacity) && _Source->HasCurrency()) {
        Currency* item = _Source->PickCurrency();
        if (!item) {
            bool full = !m_IsInfiniteStacking && GetBagCurrencyCount() >= m_MaxCapacity;
            engine::Debug::LogError(std::string("[PlayerStack] currency picked is null ") + BoolText(full) + " | " +
                                    ObjectText(_Source.Get()) + " | " + _Source->GetName() + " | " +
                                    BoolText(_Source->HasCurrency()));
            // Leaves the loop, since a source that reports items but yields none would be retried
            // and logged on each tick.
            break;
        }
        m_collectedResource = true;
        item->SetPassive();
        CollectCurrency(item, false);
        co_await engine::WaitForSeconds(c_TickDuration);
    }
    // Plays only when the bag stopped the loop and items remain, not when the last item happened
    // to fill it.
    if (_Source && !m_IsInfiniteStacking && GetBagCurrencyCount() >= m_MaxCapacity && _Source->HasCurrency())
        PlayBagFullEffect();
    // Must precede the trigger check, which does nothing while a collect entry is listed. If the
    // source is gone, this passes null and clears dead entries.
    ForgetCollect(_Source.Get());
    CheckCollectedTrigger();
}

void PlayerStack::StopCollectCurrency(ICollectCurrency* _Source) {
    auto it = std::find_if(m_CollectCurrencyCoroutines.begin(), m_CollectCurrencyCoroutines.end(),
                           [_Source](const CollectEntry& _E) { return _E.source.Get() == _Source; });
    if (it != m_CollectCurrencyCoroutines.end()) {
        // Copied before the erase, which invalidates the iterator.
        engine::RoutineHandle handle = it->routine;
        m_CollectCurrencyCoroutines.erase(it);
        if (handle) StopRoutine(handle);
    }
    // Runs even when no entry was found, so an earlier pick can still reach its trigger here.
    CheckCollectedTrigger();
}

void PlayerStack::ForgetCollect(ICollectCurrency* _Source) {
    std::erase_if(m_CollectCurrencyCoroutines,
                  [_Source](const CollectEntry& _E) { return !_E.source || _E.source.Get() == _Source; });
}

void PlayerStack::ForgetGive(INeedCurrency* _Receiver) {
    std::erase_if(m_GiveCurrencyCoroutines,
                  [_Receiver](const GiveEntry& _E) { return !_E.receiver || _E.receiver.Get() == _Receiver; });
}

// Makes one item to stand for a whole payment, whatever its amount. The data must not be null.
Currency* PlayerStack::MakeGiftItem(CurrencyData* _Data) {
    Currency* item = nullptr;
    if (_Data->m_Prefab)
        item = engine::Instantiate(_Data->m_Prefab, GetTransform()->Position(), engine::Quaternion::Identity());
    if (!item) {
        // A resource without an item template still hands over something that names it.
        engine::GameObject* go = engine::GameObject::Create(_Data->Name());
        go->GetTransform()->SetPosition(GetTransform()->Position());
        item = go->AddComponent<Currency>();
        item->m_CurrencyData = _Data;
    }
    item->SetPassive();
    return item;
}

// --- Give routine ----------------------------------------------------------------------

bool PlayerStack::IsGiving(INeedCurrency* _Receiver) const {
    return std::any_of(m_GiveCurrencyCoroutines.begin(), m_GiveCurrencyCoroutines.end(),
                       [_Receiver](const GiveEntry& _E) { return _E.receiver.Get() == _Receiver; });
}

void PlayerStack::GiveCurrency(INeedCurrency* _Receiver) {
    if (!_Receiver || IsGiving(_Receiver)) return;
    // Listed before the start so that a routine which finishes in its first step can remove its
    // own entry. The loop below then finds no entry and stores no handle.
    m_GiveCurrencyCoroutines.push_back({_Receiver, {}});
    engine::RoutineHandle handle = StartRoutine(GiveRoutine(_Receiver));
    for (GiveEntry& entry : m_GiveCurrencyCoroutines)
        if (entry.receiver.Get() == _Receiver) entry.routine = handle;
}

// Pays the receiver one currency after another in stack order. The receiver is tested after each
// wait and each payment because it may be destroyed in between; indexing also stays valid if the
// list grows while waiting.
engine::Routine PlayerStack::GiveRoutine(engine::Ref<INeedCurrency> _Receiver) {
    for (size_t i = 0; i < m_CurrencyTypes.size() && _Receiver; ++i) {
        CurrencyData* data = m_CurrencyTypes[i].Get();
        if (!data) continue;
        int32_t needed = _Receiver->GetCurrencyNeededAmount(data);
        if (needed <= 0) continue;
        int32_t carried = m_CurrencyAmount[i];
        // Splits the need into about m_NbCurrencyGivenMax payments: a need of 50 with 5 gives 10 a
        // tick. A need of 3 divides to 0 and falls back to 1, as does a share larger than what is
        // carried.
        int32_t share = m_NbCurrencyGivenMax > 0 ? needed / m_NbCurrencyGivenMax : needed;
        if (share <= 0 || share > carried) share = 1;
        bool setSpentFlag = false;
        while (_Receiver && carried >= 1 && _Receiver->CanGiveCurrency(data)) {
            // Remembers whether this pass armed the flag, so that meeting this need doesn't erase
            // a mark left by another payment.
            if (!m_spentResourceWithoutCompletingGoal) {
                m_spentResourceWithoutCompletingGoal = true;
                setSpentFlag = true;
            }
            // Another routine may have taken from the same resource since the last tick.
            int32_t given = std::min(share, m_CurrencyAmount[i]);
            if (given < 1) break;
            // Deducted before the receiver is called, so code reading the stack during that call
            // sees the reduced amount.
            m_CurrencyAmount[i] -= given;
            Currency* item = MakeGiftItem(data);
            int32_t taken = _Receiver->GiveCurrency(item, given);
            // What the receiver refused goes back into the stack.
            if (taken < given) m_CurrencyAmount[i] += given - std::max(0, taken);
            carried = m_CurrencyAmount[i];
            SaveStack(data->m_IsHardCurrency, data->m_IsSoftCurrency);
            RefreshCounters(data->m_IsInBag);
            PlayPopFeedback();
            if (!_Receiver) break;
            needed = _Receiver->GetCurrencyNeededAmount(data);
            if (needed <= 0) {
                if (setSpentFlag) m_spentResourceWithoutCompletingGoal = false;
                break;
            }
            if (taken <= 0) break;  // nothing more is accepted for now
            // Drops to single units when a full share would overshoot. A need of 52 paid in tens
            // leaves 2 after five ticks, then takes two ticks of 1.
            if (needed - share < 0 || carried - share < 0) share = 1;
            co_await engine::WaitForSeconds(c_TickDuration);
        }
    }
    // The entry has to go first, or CheckSpentTrigger would still see an active payment and
    // return.
    ForgetGive(_Receiver.Get());
    CheckSpentTrigger();
}

void PlayerStack::StopGiveCurrency(INeedCurrency* _Receiver) {
    auto it = std::find_if(m_GiveCurrencyCoroutines.begin(), m_GiveCurrencyCoroutines.end(),
                           [_Receiver](const GiveEntry& _E) { return _E.receiver.Get() == _Receiver; });
    if (it == m_GiveCurrencyCoroutines.end()) return;
    engine::RoutineHandle handle = it->routine;
    m_GiveCurrencyCoroutines.erase(it);
    if (handle) StopRoutine(handle);
    CheckSpentTrigger();
}

// --- Interstitial triggers -------------------------------------------------------------

void PlayerStack::CheckCollectedTrigger() {
    if (!m_CollectCurrencyCoroutines.empty() || !m_collectedResource) return;
    m_collectedResource = false;
    AdManager* ads = AdManager::Instance();
    if (ads && ads->IS_Triggers().resourcesCollected) ads->InterTriggerReached("ResourcesCollectedISTrigger");
}

// Fires when payments have stopped and the armed flag was not cleared by a met need. Like the
// collect trigger, it uses up the flag whether or not an ad is requested.
void PlayerStack::CheckSpentTrigger() {
    if (!m_GiveCurrencyCoroutines.empty() || !m_spentResourceWithoutCompletingGoal) return;
    m_spentResourceWithoutCompletingGoal = false;
    AdManager* ads = AdManager::Instance();
    if (ads && ads->IS_Triggers().resourcesDropped) ads->InterTriggerReached("ResourcesDroppedISTrigger");
}
