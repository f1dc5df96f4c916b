/*
 * Holds the amount of each currency the player owns and keeps the save, the HUD and listeners in
 * step with it. Awake registers money and tickets, and entering the GAME phase adds the resources
 * of the current level. Types and amounts sit in two vectors sharing one index, so entries are
 * added through Append and found through IndexOf. Give, spend and clear calls meet in AddAt, which
 * clamps at zero, saves, raises events and refreshes counters. AddAt applies no bag limit; the
 * capacity is enforced by the collect loop before it picks an item.
 */
#include "gameplay/player/PlayerStack.h"

#include <algorithm>
#include <string>

#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Haptics/HapticManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Sound/SoundManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerUI.h"
#include "ui/Views/ProgressionView.h"
#include "ui/World/TextEffect.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"

void PlayerStack::Awake() {
    m_SaveManager = SingletonMB<SaveManager>::Instance();
    m_ProgressionView = SingletonMB<ProgressionView>::Instance();
    m_HapticManager = SingletonMB<HapticManager>::Instance();
    m_SoundManager = SingletonMB<SoundManager>::Instance();
    // Both vectors are emptied together because an index into one is used directly on the other.
    m_CurrencyTypes.clear();
    m_CurrencyAmount.clear();
    m_CollectCurrencyCoroutines.clear();
    m_GiveCurrencyCoroutines.clear();
    SaveManager* save = m_SaveManager.Get();
    for (CurrencyData* data : {m_MoneyData.Get(), m_RVTicketData.Get()}) {
        if (!data) {
            engine::Debug::LogError("[PlayerStack] The money and ticket resources must be set");
            continue;
        }
        // Without a save manager the currency is still registered, with amount 0, so later lookups
        // find it.
        Append(data, save ? save->GetCurrency(data->m_SaveKey, data->m_IsSoftCurrency, data->m_IsHardCurrency) : 0);
    }
    if (ProgressionView* hud = m_ProgressionView.Get()) {
        hud->SetMoney(GetCurrencyCount(m_MoneyData.Get()));
        hud->SetRVTicket(GetCurrencyCount(m_RVTicketData.Get()));
    }
    // The lambdas capture this, so both subscriptions are kept in members and dropped in
    // OnDestroy; otherwise an event could call into a destroyed component.
    m_PhaseListener = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
    if (BonusManager* bonuses = SingletonMB<BonusManager>::Instance()) {
        m_BonusListener = bonuses->onBonusActivated.Subscribe(
            [this](Bonus*, BonusData* _Data, engine::Vector3, bool _Enabled) {
                // The timed bonus passes false for permanent, so when it ends it can switch
                // infinite stacking off again, unless a permanent grant was made meanwhile.
                if (_Data && _Data->m_BonusKey == "BagTimed") SetInfiniteStacking(_Enabled, false);
            });
    }
}

void PlayerStack::OnDestroy() {
    m_PhaseListener.Unsubscribe();
    m_BonusListener.Unsubscribe();
}

void PlayerStack::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
    (void)_Old;
    // Level resources are loaded on entry to GAME only; until then the stack holds just what Awake
    // registered.
    if (_New != GamePhase::GAME) return;
    m_CurrentLevel = SingletonMB<Level>::Instance();
    LoadStack();
}

// Linear search by pointer identity. Null and unregistered currencies both give -1, which callers
// treat as "nothing held" or as a no-op.
int32_t PlayerStack::IndexOf(const CurrencyData* _Data) const {
    if (!_Data) return -1;
    for (size_t i = 0; i < m_CurrencyTypes.size(); ++i)
        if (m_CurrencyTypes[i].Get() == _Data) return static_cast<int32_t>(i);
    return -1;
}

// The one place that grows the vectors, pushing to both so that they stay the same length. It
// doesn't check for duplicates; LoadStack does that before calling.
void PlayerStack::Append(CurrencyData* _Data, int32_t _Amount) {
    m_CurrencyTypes.emplace_back(_Data);
    m_CurrencyAmount.push_back(_Amount);
}

void PlayerStack::LoadStack() {
    Level* level = m_CurrentLevel.Get();
    // A level without resources leaves the stack untouched and raises no onCurrencyLoaded.
    if (!level || level->m_LevelCurrencies.empty()) return;
    SaveManager* save = m_SaveManager.Get();
    ProgressionView* hud = m_ProgressionView.Get();
    for (const engine::Ref<CurrencyData>& ref : level->m_LevelCurrencies) {
        CurrencyData* data = ref.Get();
        // A planet lists each resource once; a second load of the same stack keeps one entry.
        if (!data || IndexOf(data) >= 0) continue;
        int32_t amount = save ? save->GetCurrency(data->m_SaveKey, data->m_IsSoftCurrency, data->m_IsHardCurrency) : 0;
        Append(data, amount);
        if (hud) {
            hud->RegisterCurrency(data);
            hud->SetCurrency(data->Name(), amount);
        }
    }
    // Refreshed once after the loop, when the bag total covers all the resources just added.
    RefreshCounters(true);
    onCurrencyLoaded.Invoke();
}

// Writes every registered currency, not just the changed one, then raises the specific events
// before the general one. Listeners therefore run after the new amounts were handed to the save
// manager. The flags go hard first, then soft, the reverse of the order SetCurrency takes.
void PlayerStack::SaveStack(bool _HardChanged, bool _SoftChanged) {
    if (SaveManager* save = m_SaveManager.Get()) {
        for (size_t i = 0; i < m_CurrencyTypes.size(); ++i) {
            const CurrencyData* data = m_CurrencyTypes[i].Get();
            if (data) save->SetCurrency(data->m_SaveKey, m_CurrencyAmount[i], data->m_IsSoftCurrency, data->m_IsHardCurrency);
        }
    }
    if (_HardChanged) onHardCurrencyChanged.Invoke();
    if (_SoftChanged) onSoftCurrencyChanged.Invoke();
    onCurrencyChanged.Invoke();
}

// Money and tickets have their own HUD setters; other currencies are addressed by name. The bag
// part is optional because a change to a currency outside the bag can't alter the bag total.
void PlayerStack::RefreshCounters(bool _RefreshBag) {
    ProgressionView* hud = m_ProgressionView.Get();
    if (hud) {
        for (size_t i = 0; i < m_CurrencyTypes.size(); ++i) {
            const CurrencyData* data = m_CurrencyTypes[i].Get();
            if (!data) continue;
            if (data == m_MoneyData.Get())
                hud->SetMoney(m_CurrencyAmount[i]);
            else if (data == m_RVTicketData.Get())
                hud->SetRVTicket(m_CurrencyAmount[i]);
            else
                hud->SetCurrency(data->Name(), m_CurrencyAmount[i]);
        }
    }
    if (!_RefreshBag) return;
    int32_t count = GetBagCurrencyCount();
    // Full is worked out from the numbers alone, so it can be true during infinite stacking. The
    // alert below masks it, while PlayerUI receives both flags and decides for itself.
    bool full = count >= m_MaxCapacity;
    if (PlayerUI* ui = m_PlayerUI.Get()) ui->SetBagCounter(count, m_MaxCapacity, m_IsInfiniteStacking, full);
    if (hud) {
        hud->SetBagCounter(count, m_MaxCapacity);
        hud->SetBagFullAlert(full && !m_IsInfiniteStacking);
    }
    if (!DVR::ENABLE_OLD_BAG_SYSTEM()) {
        if (PlayerUI* ui = m_PlayerUI.Get()) ui->SetBagVisible();
    }
}

int32_t PlayerStack::GetCurrencyCount(const CurrencyData* _Data) const {
    int32_t i = IndexOf(_Data);
    return i < 0 ? 0 : m_CurrencyAmount[static_cast<size_t>(i)];
}

// An index out of range reads as 0, just as an unknown currency does in the other overload.
int32_t PlayerStack::GetCurrencyCount(int32_t _Index) const {
    if (_Index < 0 || static_cast<size_t>(_Index) >= m_CurrencyAmount.size()) return 0;
    return m_CurrencyAmount[static_cast<size_t>(_Index)];
}

// The index must come from a successful IndexOf, as it isn't checked here. The order is change,
// save with events, then display.
void PlayerStack::AddAt(int32_t _Index, int32_t _Delta) {
    const CurrencyData* data = m_CurrencyTypes[static_cast<size_t>(_Index)].Get();
    int32_t& amount = m_CurrencyAmount[static_cast<size_t>(_Index)];
    // Holding 3 with a delta of -5 gives max(0, -2) = 0, so the excess is dropped and not
    // reported.
    amount = std::max(0, amount + _Delta);
    bool hard = data && data->m_IsHardCurrency;
    bool soft = data && data->m_IsSoftCurrency;
    SaveStack(hard, soft);
    RefreshCounters(data && data->m_IsInBag);
}

void PlayerStack::GiveCurrency(const CurrencyData* _Data, int32_t _Amount) {
    int32_t i = IndexOf(_Data);
    if (i >= 0) AddAt(i, _Amount);
}

// Returns nothing about a shortfall; a caller that needs the full price paid has to ask
// HasCurrency first.
void PlayerStack::SpendCurrency(const CurrencyData* _Data, int32_t _Amount) {
    int32_t i = IndexOf(_Data);
    if (i >= 0) AddAt(i, -_Amount);
}

void PlayerStack::ClearCurrency(const CurrencyData* _Data) {
    int32_t i = IndexOf(_Data);
    // The index test comes first because IndexOf gives -1 for null, which keeps the dereference
    // from being reached.
    if (i < 0 || !_Data->m_IsLosable) return;
    AddAt(i, -m_CurrencyAmount[static_cast<size_t>(i)]);
}

// Zeroes the losable currencies and writes all of them back in one pass. With a losable 12 and a
// non-losable 40, the result is 0 and 40. Unlike AddAt, it raises only the general change event,
// once, not the hard and soft ones.
void PlayerStack::ResetStack() {
    SaveManager* save = m_SaveManager.Get();
    for (size_t i = 0; i < m_CurrencyTypes.size(); ++i) {
        const CurrencyData* data = m_CurrencyTypes[i].Get();
        if (!data) continue;
        if (data->m_IsLosable) m_CurrencyAmount[i] = 0;
        if (save) save->SetCurrency(data->m_SaveKey, m_CurrencyAmount[i], data->m_IsSoftCurrency, data->m_IsHardCurrency);
    }
    RefreshCounters(true);
    onCurrencyChanged.Invoke();
}

int32_t PlayerStack::GetBagCurrencyCount() const {
    int32_t count = 0;
    for (size_t i = 0; i < m_CurrencyTypes.size(); ++i)
        if (const CurrencyData* data = m_CurrencyTypes[i].Get(); data && data->m_IsInBag) count += m_CurrencyAmount[i];
    return count;
}

// A ratio, not a clamped value: 45 carried with capacity 30 gives 1.5. A capacity of zero or less
// reports 1.0, a full bag, and avoids the division.
float PlayerStack::GetBagPercent() const {
    return m_MaxCapacity > 0 ? static_cast<float>(GetBagCurrencyCount()) / static_cast<float>(m_MaxCapacity) : 1.0f;
}

void PlayerStack::SetMaxCapacity(int32_t _Capacity) {
    m_MaxCapacity = _Capacity;
    RefreshCounters(true);
}

void PlayerStack::SetInfiniteStacking(bool _Enabled, bool _Permanent) {
    // Once a permanent grant was made, requests to disable are ignored, so an expiring timed bonus
    // can't take it away.
    if (m_IsInfiniteStackingPermanent && !_Enabled) return;
    if (_Enabled && _Permanent) m_IsInfiniteStackingPermanent = true;
    m_IsInfiniteStacking = _Enabled;
    int32_t count = GetBagCurrencyCount();
    bool full = count >= m_MaxCapacity;
    // The display is updated here directly and not through RefreshCounters, so the currency lines
    // aren't rewritten and the bag panel isn't asked to show itself.
    if (PlayerUI* ui = m_PlayerUI.Get()) ui->SetBagCounter(count, m_MaxCapacity, m_IsInfiniteStacking, full);
    if (ProgressionView* hud = m_ProgressionView.Get()) {
        hud->SetBagCounter(count, m_MaxCapacity);
        hud->SetBagFullAlert(full && !m_IsInfiniteStacking);
    }
}

void PlayerStack::PlayPopFeedback() {
    if (SoundManager* sound = m_SoundManager.Get()) sound->PlaySFX("Pop", 1.0f);
    if (HapticManager* haptic = m_HapticManager.Get()) haptic->PlayLightHaptic();
}

void PlayerStack::PlayBagFullEffect() {
    float now = engine::Time::GameTime();
    // At most one effect per half second of game time. The starting value of -1 is negative, which
    // lets the first call through.
    if (m_LastMaxEffectTime >= 0.0f && now - m_LastMaxEffectTime < 0.5f) return;
    m_LastMaxEffectTime = now;
    // Even counts show the bag-full text and odd counts the sell text, so repeated attempts
    // alternate between the two.
    const engine::TemplateRef<TextEffect>& effect = m_EffectCounter % 2 == 0 ? m_BagFullEffect : m_SellResourceEffect;
    if (effect) {
        if (TextEffect* text = engine::Instantiate(effect, GetTransform())) {
            text->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
            text->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
            text->Play();
        }
    }
    if (DVR::ENABLE_OLD_BAG_SYSTEM()) {
        if (ProgressionView* hud = m_ProgressionView.Get()) hud->PlayBagFullEffect();
    }
    // Advances even when the template is unset, so the alternation continues past a missing
    // effect.
    ++m_EffectCounter;
}

void PlayerStack::GiveCurrencyCheat() {
    Player* player = SingletonMB<Player>::Instance();
    // Iterates over a copy so that the loop stays valid if giving a currency changes the
    // registered list.
    for (const engine::Ref<CurrencyData>& ref : std::vector<engine::Ref<CurrencyData>>(m_CurrencyTypes)) {
        CurrencyData* data = ref.Get();
        if (!data || data->m_IsSoftCurrency || data->m_IsHardCurrency) continue;
        if (player)
            player->GiveCurrency(data, 100, false, false, engine::Vector3::Zero());
        else
            GiveCurrency(data, 100);
    }
}

// Exposes the designer-set fields only. Amounts, flags and routine lists are run-time state,
// filled by Awake, LoadStack and play.
void PlayerStack::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_NbCurrencyGivenMax", m_NbCurrencyGivenMax);
    _Visitor.Field("m_MoneyData", m_MoneyData);
    _Visitor.Field("m_RVTicketData", m_RVTicketData);
    _Visitor.Field("m_BagFullEffect", m_BagFullEffect);
    _Visitor.Field("m_SellResourceEffect", m_SellResourceEffect);
    _Visitor.Field("m_PlayerUI", m_PlayerUI);
    _Visitor.Field("m_AnimDuration", m_AnimDuration);
    _Visitor.Field("m_AnimCurve", m_AnimCurve);
    _Visitor.Field("m_AnimScaleFactor", m_AnimScaleFactor);
    _Visitor.Field("m_AnimHeight", m_AnimHeight);
    _Visitor.Field("m_AnimHeightCurve", m_AnimHeightCurve);
    _Visitor.Field("m_MaxCapacity", m_MaxCapacity);
}

OUTPOST_REGISTER_COMPONENT(PlayerStack)
