/*
 * Declares the component that owns the player's currency amounts and the loops that move them in
 * and out. Calls that name a currency are resolved to an index into two parallel vectors and take
 * effect at once. Calls that name a source or a receiver start a routine, listed per partner so
 * that it isn't started twice and can be stopped. Those lists also gate the two ad triggers, which
 * are considered only when the matching list is empty.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "framework/Flow/GamePhase.h"
#include "gameplay/player/ICollectCurrency.h"
#include "gameplay/player/INeedCurrency.h"

class Currency;
class CurrencyData;
class HapticManager;
class Level;
class PlayerUI;
class ProgressionView;
class SaveManager;
class SoundManager;
class TextEffect;

// Everything the player holds: money (type 0), rewarded-video tickets (type 1), then the
// resources of the current planet, with their amounts. Every change is saved at once and
// pushed to the HUD lines and the bag counters. Bag resources are limited to the bag
// capacity unless stacking is infinite. While the astronaut stands still, collect routines
// empty sources into the stack and give routines pay receivers from it, one 0.05 s tick at
// a time.
class PlayerStack : public engine::Behaviour {
public:
    using OnCurrencyChanged = std::function<void()>;

    // Designer-set.
    int32_t m_NbCurrencyGivenMax = 5;
    engine::Ref<CurrencyData> m_MoneyData;
    engine::Ref<CurrencyData> m_RVTicketData;
    // PlayBagFullEffect alternates between this template and the next, starting with this one;
    // either may be unset.
    engine::TemplateRef<TextEffect> m_BagFullEffect;
    engine::TemplateRef<TextEffect> m_SellResourceEffect;
    engine::Ref<PlayerUI> m_PlayerUI;
    // Flight time of a collected item in seconds. Zero or less makes the item land in its first
    // step.
    float m_AnimDuration = 0.35f;
    engine::AnimationCurve m_AnimCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Scale at the end of the flight relative to the item's own start: a start of 1.0 shrinks
    // towards 0.5.
    float m_AnimScaleFactor = 0.5f;
    // Extra height along the flight, multiplied by the height curve, which is clamped to 0..1.
    float m_AnimHeight = 1.5f;
    engine::AnimationCurve m_AnimHeightCurve;
    int32_t m_MaxCapacity = 30;

    // Run-time; other classes read m_IsInfiniteStacking and m_CurrencyTypes directly.
    std::vector<engine::Ref<CurrencyData>> m_CurrencyTypes;
    // Same length and order as m_CurrencyTypes; code that changes one must change the other.
    std::vector<int32_t> m_CurrencyAmount;
    bool m_IsInfiniteStacking = false;
    // Set once and never cleared by the class; while true, infinite stacking can't be disabled.
    bool m_IsInfiniteStackingPermanent = false;
    // Game time of the last bag-full effect; a negative value means none has played yet.
    float m_LastMaxEffectTime = -1.0f;
    int32_t m_EffectCounter = 0;
    // Armed by a payment, disarmed when the pass that armed it meets the receiver's need,
    // otherwise consumed by CheckSpentTrigger.
    bool m_spentResourceWithoutCompletingGoal = false;
    // Set for each item the collect routine picks and consumed by CheckCollectedTrigger.
    bool m_collectedResource = false;
    engine::Ref<Level> m_CurrentLevel;

    engine::Event<> onCurrencyLoaded;
    engine::Event<> onHardCurrencyChanged;
    engine::Event<> onSoftCurrencyChanged;
    // Raised after any hard or soft event of the same change, so it suits listeners that don't
    // care which currency moved.
    engine::Event<> onCurrencyChanged;

    void LoadStack();
    void SaveStack(bool _HardChanged, bool _SoftChanged);
    void RefreshCounters(bool _RefreshBag);

    int32_t GetCurrencyCount(const CurrencyData* _Data) const;
    int32_t GetCurrencyCount(int32_t _Index) const;
    // An unregistered currency counts as 0, so asking for 0 of it is true.
    bool HasCurrency(const CurrencyData* _Data, int32_t _Amount) const { return GetCurrencyCount(_Data) >= _Amount; }
    const std::vector<engine::Ref<CurrencyData>>& GetCurrencyTypes() const { return m_CurrencyTypes; }
    const std::vector<int32_t>& GetCurrencyCounts() const { return m_CurrencyAmount; }
    void GiveCurrency(const CurrencyData* _Data, int32_t _Amount);
    // Never takes an amount below zero: a larger request empties the resource.
    void SpendCurrency(const CurrencyData* _Data, int32_t _Amount);
    void ClearCurrency(const CurrencyData* _Data);
    void ResetStack();

    int32_t GetBagCurrencyCount() const;
    // Ignores infinite stacking and may be negative: 34 carried with capacity 30 gives -4.
    int32_t GetSpaceLeft() const { return m_MaxCapacity - GetBagCurrencyCount(); }
    float GetBagPercent() const;
    // False during infinite stacking whatever the count, unlike GetBagPercent, which looks at the
    // numbers only.
    bool IsMaxCapacity() const { return !m_IsInfiniteStacking && GetBagCurrencyCount() >= m_MaxCapacity; }
    bool IsInfiniteStacking() const { return m_IsInfiniteStacking; }
    void SetMaxCapacity(int32_t _Capacity);
    void SetInfiniteStacking(bool _Enabled, bool _Permanent);

    void CollectCurrency(Currency* _Item, bool _Immediate);
    void CollectCurrency(ICollectCurrency* _Source);
    void StopCollectCurrency(ICollectCurrency* _Source);
    void GiveCurrency(INeedCurrency* _Receiver);
    void StopGiveCurrency(INeedCurrency* _Receiver);
    bool IsCollecting(ICollectCurrency* _Source) const;
    bool IsGiving(INeedCurrency* _Receiver) const;
    void PlayBagFullEffect();
    void GiveCurrencyCheat();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    int32_t IndexOf(const CurrencyData* _Data) const;
    void Append(CurrencyData* _Data, int32_t _Amount);
    // Requires a valid index; callers look it up with IndexOf first.
    void AddAt(int32_t _Index, int32_t _Delta);
    Currency* MakeGiftItem(CurrencyData* _Data);
    void ForgetCollect(ICollectCurrency* _Source);
    void ForgetGive(INeedCurrency* _Receiver);
    void CheckCollectedTrigger();
    void CheckSpentTrigger();
    void PlayPopFeedback();
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);

    engine::Routine CollectRoutine(engine::Ref<ICollectCurrency> _Source);
    engine::Routine GiveRoutine(engine::Ref<INeedCurrency> _Receiver);
    engine::Routine FlyRoutine(engine::Ref<Currency> _Item);

    // Pairs a source with its running routine. The reference can become empty when the source is
    // destroyed, and ForgetCollect removes such entries too.
    struct CollectEntry {
        engine::Ref<ICollectCurrency> source;
        engine::RoutineHandle routine;
    };
    // The handle is empty while the routine runs its first step, because the entry is listed
    // before the routine starts.
    struct GiveEntry {
        engine::Ref<INeedCurrency> receiver;
        engine::RoutineHandle routine;
    };
    std::vector<CollectEntry> m_CollectCurrencyCoroutines;
    std::vector<GiveEntry> m_GiveCurrencyCoroutines;

    engine::Ref<SaveManager> m_SaveManager;
    engine::Ref<ProgressionView> m_ProgressionView;
    engine::Ref<HapticManager> m_HapticManager;
    engine::Ref<SoundManager> m_SoundManager;
    engine::Subscription m_PhaseListener;
    engine::Subscription m_BonusListener;
};
