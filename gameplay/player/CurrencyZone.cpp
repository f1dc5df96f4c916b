/*
 * Keeps resource items on a fixed row of spots and mirrors their number in the save store. Awake
 * builds the spots and refills them from the saved number; later items enter through AddCurrency,
 * which reserves a spot and then places the item at once or leaves it to MoveRoutine. Both ways
 * end in OnCurrencyPlaced, where the two derived grids differ: one keeps its items locked until
 * their owner takes them, the other makes them collectable and waits for that. Spots and saved
 * number are separate state, so code that frees a spot must also see that the number is lowered.
 */
#include "gameplay/player/CurrencyZone.h"

#include <algorithm>
#include <utility>

#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "engine/Vector3.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/CurrencyZone_Dropable.h"
#include "gameplay/player/CurrencyZone_Pickable.h"

OUTPOST_REGISTER_COMPONENT(CurrencyZone)
OUTPOST_REGISTER_COMPONENT(CurrencyZone_Dropable)
OUTPOST_REGISTER_COMPONENT(CurrencyZone_Pickable)


// ---- CurrencyZone ----

void CurrencyZone::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_SpotTrs", m_SpotTrs);
    _Visitor.Field("m_ModelGo", m_ModelGo);
    _Visitor.Field("m_SaveKey", m_SaveKey);
    _Visitor.Field("m_CurrencyType", m_CurrencyType);
    _Visitor.Field("m_Enabled", m_Enabled);
}

void CurrencyZone::Awake() {
    // The whole list is built before any item is added, because GetNbSpot counts it and the
    // flights address spots by index.
    m_DropSpots.clear();
    for (const engine::Ref<engine::Transform>& target : m_SpotTrs) {
        DropSpot spot;
        spot.m_Target = target;
        // A missing transform still gets its spot, which keeps the indices equal to those of
        // m_SpotTrs.
        m_DropSpots.push_back(spot);
    }
    // A saved number above the grid size is cut for display: 8 saved on 6 spots restores 6 items,
    // and the stored 8 is not rewritten here.
    const int32_t saved = std::min(GetSavedCount(), GetNbSpot());
    if (saved > 0 && !(m_CurrencyType && m_CurrencyType->m_Prefab)) {
        engine::Debug::LogError("[CurrencyZone] " + Name() + " has no resource template: its " +
                                std::to_string(saved) + " saved items are not shown");
        return;
    }
    for (int32_t i = 0; i < saved; ++i) {
        Currency* item = engine::Instantiate(m_CurrencyType->m_Prefab, GetTransform());
        // Not saved, since these items are already in the stored number: with 3 saved, counting
        // them again would store 6.
        if (item) AddCurrency(item, true, false);
    }
}

int32_t CurrencyZone::GetSavedCount() {
    SaveManager* save = SaveManager::Instance();
    if (!save) return 0;
    return save->GetObjectCurrencyQuantity(m_SaveKey, GetGameObject(), true);
}

// Works on the stored number, not on the spots, so it can be called before or after a spot
// changes.
void CurrencyZone::AddSavedCount(int32_t _Delta) {
    SaveManager* save = SaveManager::Instance();
    if (!save) {
        engine::Debug::LogError("[CurrencyZone] No SaveManager: the items of " + Name() + " are not kept");
        return;
    }
    // The floor keeps the stored number from going negative: 1 with a delta of -3 stores 0.
    const int32_t count = std::max(0, GetSavedCount() + _Delta);
    save->SaveObjectCurrencyQuantity(m_SaveKey, GetGameObject(), count, true);
}

int32_t CurrencyZone::FirstFreeSpot() const {
    for (size_t i = 0; i < m_DropSpots.size(); ++i)
        if (m_DropSpots[i].m_IsFree) return static_cast<int32_t>(i);
    return -1;
}

int32_t CurrencyZone::SpotOf(const Currency* _Currency) const {
    // A free spot also holds a null reference, so a null item would otherwise match the first
    // empty spot.
    if (!_Currency) return -1;
    for (size_t i = 0; i < m_DropSpots.size(); ++i)
        if (m_DropSpots[i].m_Currency.Get() == _Currency) return static_cast<int32_t>(i);
    return -1;
}

// A spot stops being free when an item is assigned to it, so items still in flight already lower
// the capacity.
int32_t CurrencyZone::GetCapacity() const {
    return static_cast<int32_t>(
        std::count_if(m_DropSpots.begin(), m_DropSpots.end(), [](const DropSpot& _Spot) { return _Spot.m_IsFree; }));
}

void CurrencyZone::AddCurrency(Currency* _Currency, bool _Immediate, bool _Save) {
    if (!_Currency) return;
    _Currency->GetTransform()->SetParent(GetTransform(), true);
    _Currency->EnableBase(false);
    _Currency->SetInteractable(false);

    // The search comes after the item is parented and locked, so an item that finds no spot is
    // still left in that state, and nothing is saved for it.
    const int32_t index = FirstFreeSpot();
    if (index < 0) return;
    DropSpot& spot = m_DropSpots[static_cast<size_t>(index)];
    // Reserved before the flight starts, so a second item added during the flight gets the next
    // spot and not this one.
    AffectSpot(_Currency, spot);
    if (_Immediate) {
        // Without a target the item stays where it is but still counts as placed.
        if (spot.m_Target) _Currency->GetTransform()->SetPosition(spot.m_Target->Position());
        OnCurrencyPlaced(_Currency);
    } else {
        // While this is set, GetCurrencyAmount and PickCurrencyCount pass over the item, so it
        // cannot be taken in mid-flight. MoveRoutine clears it on arrival.
        spot.m_IsMoving = true;
        StartRoutine(MoveRoutine(_Currency, index));
    }
    // Counted when the spot is reserved and not on landing, so an item still flying when the level
    // is left is restored on the next Awake.
    if (_Save) AddSavedCount(1);
}

// Runs across frames, so it keeps the item as a Ref, which reads null once the item is destroyed,
// and the spot as an index that it looks up again after each wait.
engine::Routine CurrencyZone::MoveRoutine(engine::Ref<Currency> _Currency, int32_t _SpotIndex) {
    const engine::Vector3 start = _Currency->GetTransform()->Position();
    float elapsed = 0.0f;
    while (true) {
        if (!_Currency) {
            // The item went away in flight: its spot is free again.
            DropSpot& spot = m_DropSpots[static_cast<size_t>(_SpotIndex)];
            spot.m_IsMoving = false;
            if (!spot.m_Currency) FreeSpot(nullptr, spot);
            co_return;
        }
        DropSpot& spot = m_DropSpots[static_cast<size_t>(_SpotIndex)];
        // Read anew each frame, so the flight follows a spot that moves. Without a target the item
        // waits in place for the full duration and is then placed.
        const engine::Vector3 end = spot.m_Target ? spot.m_Target->Position() : start;
        // Tested before the interpolation so that the last step lands exactly on the spot: at 1.02
        // s of 1.0 s the item is set to the end instead of using a fraction of 1.02.
        if (elapsed >= c_MoveDuration) {
            _Currency->GetTransform()->SetPosition(end);
            spot.m_IsMoving = false;
            OnCurrencyPlaced(_Currency.Get());
            co_return;
        }
        _Currency->GetTransform()->SetPosition(engine::Vector3::Lerp(start, end, elapsed / c_MoveDuration));
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
    }
}

// Each item is placed and saved one at a time through AddCurrency. The template is checked once
// before the loop, so a missing one gives a single error and leaves the saved number alone.
void CurrencyZone::FillSlot(int32_t _Count) {
    if (_Count <= 0) return;
    if (!(m_CurrencyType && m_CurrencyType->m_Prefab)) {
        engine::Debug::LogError("[CurrencyZone] " + Name() + " has no resource template to fill its spots");
        return;
    }
    for (int32_t i = 0; i < _Count; ++i) {
        Currency* item = engine::Instantiate(m_CurrencyType->m_Prefab, GetTransform());
        if (item) AddCurrency(item, true, true);
    }
}

// Changes only the flag and the model; the items, their spots and the saved number stay as they
// are.
void CurrencyZone::SetEnabled(bool _Enabled) {
    m_Enabled = _Enabled;
    if (m_ModelGo) m_ModelGo->SetActive(_Enabled);
}

void CurrencyZone::AffectSpot(Currency* _Currency, DropSpot& _Spot) {
    _Spot.m_IsFree = false;
    _Spot.m_Currency = _Currency;
}

// Bookkeeping only: the item is neither moved nor destroyed and the saved number is untouched, so
// those are left to the caller.
void CurrencyZone::FreeSpot(Currency* _Currency, DropSpot& _Spot) {
    (void)_Currency;
    _Spot.m_IsFree = true;
    _Spot.m_IsMoving = false;
    _Spot.m_Currency = nullptr;
}

// ---- CurrencyZone_Dropable ----

void CurrencyZone_Dropable::Fields(engine::FieldVisitor& _Visitor) {
    CurrencyZone::Fields(_Visitor);
    _Visitor.Field("m_CurrencyUIPrefab", m_CurrencyUIPrefab);
    _Visitor.Field("m_UILocalPos", m_UILocalPos);
    _Visitor.Field("m_UIOffsets", m_UIOffsets);
}

void CurrencyZone_Dropable::Awake() {
    // The base comes first because RefreshUI counts free spots, which exist and hold the restored
    // items only after it has run.
    CurrencyZone::Awake();
    if (!m_CurrencyUIPrefab) return;
    engine::GameObject* widget = engine::Instantiate(m_CurrencyUIPrefab.Get(), GetTransform());
    if (!widget) return;
    widget->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    // Kept before the search for the resource lines, so SetEnabled can show and hide the widget
    // even when it has none.
    m_CurrencyUIObject = widget;
    IWorldCurrencyUI* ui = widget->GetComponent<IWorldCurrencyUI>();
    if (!ui) ui = widget->GetComponentInChildren<IWorldCurrencyUI>(true);
    if (!ui) {
        engine::Debug::LogError("[CurrencyZone] The widget template " + m_CurrencyUIPrefab.Name() + " of " + Name() +
                                " has no resource lines");
    } else {
        m_CurrencyUI = ui;
        ui->Init(m_UILocalPos, m_UIOffsets);
        if (m_CurrencyType) ui->RegisterCurrency(m_CurrencyType.Get());
        RefreshUI();
    }
    widget->SetActive(m_Enabled);
}

// An item in flight already counts as taken: 6 spots with 2 settled and 1 flying show 3.
void CurrencyZone_Dropable::RefreshUI() {
    if (IWorldCurrencyUI* ui = m_CurrencyUI.Get(); ui && m_CurrencyType) {
        ui->SetCurrency(m_CurrencyType->Name(), GetCapacity());
    }
}

void CurrencyZone_Dropable::SetEnabled(bool _Enabled) {
    CurrencyZone::SetEnabled(_Enabled);
    if (m_CurrencyUIObject) m_CurrencyUIObject->SetActive(_Enabled);
    RefreshUI();
}

void CurrencyZone_Dropable::OnCurrencyPlaced(Currency* _Currency) {
    if (!_Currency) return;
    _Currency->EnableBase(false);
    _Currency->SetInteractable(false);
}

bool CurrencyZone_Dropable::CanGiveCurrency() { return m_Enabled && CanAddCurrency(); }

bool CurrencyZone_Dropable::CanGiveCurrency(const CurrencyData* _CurrencyData) {
    // The null test matters when the grid has no resource set, since two nulls would compare
    // equal.
    return CanGiveCurrency() && _CurrencyData && _CurrencyData == m_CurrencyType.Get();
}

// The amount is ignored because one free spot is enough to accept; GiveCurrency limits how many
// units are placed.
bool CurrencyZone_Dropable::CanGiveCurrency(const CurrencyData* _CurrencyData, int32_t _Amount) {
    (void)_Amount;
    return CanGiveCurrency(_CurrencyData);
}

int32_t CurrencyZone_Dropable::GetCurrencyNeededAmount(const CurrencyData* _CurrencyData) {
    if (!_CurrencyData || _CurrencyData != m_CurrencyType.Get()) return 0;
    return static_cast<int32_t>(std::count_if(m_DropSpots.begin(), m_DropSpots.end(), [](const DropSpot& _Spot) {
        // AddCurrency takes a spot before marking it as moving and FreeSpot clears both flags, so
        // this gives the same number as GetCapacity.
        return _Spot.m_IsFree && !_Spot.m_IsMoving;
    }));
}

int32_t CurrencyZone_Dropable::GiveCurrency(Currency* _Currency, int32_t _Amount) {
    if (!_Currency) {
        engine::Debug::LogError("[CurrencyZone] " + Name() + " was given no item");
        return 0;
    }
    // Limits the gift to the free spots: 5 units on 3 free spots place 3, and a negative amount
    // places none.
    const int32_t placed = std::min(std::max(0, _Amount), GetCapacity());
    if (placed == 0) {
        // Nothing taken: the giver keeps the units and the item has no place here.
        _Currency->Destroy();
        return 0;
    }
    // Read before AddCurrency takes the item over, so the extra items start from the point where
    // it was handed in.
    const engine::Vector3 from = _Currency->GetTransform()->Position();
    // The given item is the first unit, which is why the loop starts at 1: placing 3 units adds 2
    // extra items.
    AddCurrency(_Currency, false, true);
    // A share above one unit: one more item per unit, flying from the same place.
    for (int32_t i = 1; i < placed; ++i) {
        // Without a resource template the given item itself serves as the model for the copies.
        Currency* extra = m_CurrencyType && m_CurrencyType->m_Prefab
                              ? engine::Instantiate(m_CurrencyType->m_Prefab, from, engine::Quaternion::Identity())
                              : engine::Instantiate(_Currency, from, engine::Quaternion::Identity());
        if (!extra) {
            // Without an item the unit cannot lie on the grid: give it back.
            RefreshUI();
            // The index equals the units placed so far: failing at 2 means the given item and one
            // extra are down, so the answer is 2.
            return i;
        }
        extra->SetPassive();
        AddCurrency(extra, false, true);
    }
    RefreshUI();
    return placed;
}

int32_t CurrencyZone_Dropable::GetCurrencyAmount(const CurrencyData* _CurrencyData) const {
    return static_cast<int32_t>(
        std::count_if(m_DropSpots.begin(), m_DropSpots.end(), [_CurrencyData](const DropSpot& _Spot) {
            // The reference is tested as well as the flags, because an item destroyed while lying
            // on its spot leaves the spot marked as taken.
            return !_Spot.m_IsFree && !_Spot.m_IsMoving && _Spot.m_Currency &&
                   _Spot.m_Currency->m_CurrencyData.Get() == _CurrencyData;
        }));
}

// May return fewer than asked, so a caller with a fixed price tests HasCurrencyCount first. With
// spot 0 flying, 1 settled, 2 free and 3 settled, asking for 2 gives the items of spots 1 and 3.
// The caller then passes the number taken to TookCurrency.
std::vector<Currency*> CurrencyZone_Dropable::PickCurrencyCount(const CurrencyData* _CurrencyData, int32_t _Count) {
    std::vector<Currency*> picked;
    for (DropSpot& spot : m_DropSpots) {
        if (static_cast<int32_t>(picked.size()) >= _Count) break;
        if (spot.m_IsFree || spot.m_IsMoving || !spot.m_Currency) continue;
        Currency* item = spot.m_Currency.Get();
        if (item->m_CurrencyData.Get() != _CurrencyData) continue;
        FreeSpot(item, spot);
        picked.push_back(item);
    }
    RefreshUI();
    return picked;
}

// ---- CurrencyZone_Pickable ----

void CurrencyZone_Pickable::OnCurrencyPlaced(Currency* _Currency) {
    if (!_Currency) return;
    Watch watch;
    watch.m_Currency = _Currency;
    // The callback holds a Ref instead of the bare pointer, so a collection reported after the
    // grid is destroyed does nothing.
    engine::Ref<CurrencyZone_Pickable> self(this);
    watch.m_Listener = _Currency->onCollected.Subscribe([self](Currency* _Collected) {
        if (CurrencyZone_Pickable* zone = self.Get()) zone->OnCollected(_Collected);
    });
    m_Watches.push_back(std::move(watch));
    _Currency->EnableBase(false);
    // Undoes the lock set by AddCurrency, so an item can be collected only once it has arrived.
    _Currency->SetInteractable(true);
}

void CurrencyZone_Pickable::OnCollected(Currency* _Currency) {
    auto it = std::find_if(m_Watches.begin(), m_Watches.end(),
                           [_Currency](const Watch& _Watch) { return _Watch.m_Currency.Get() == _Currency; });
    if (it != m_Watches.end()) m_Watches.erase(it);
    const int32_t index = SpotOf(_Currency);
    // The spot is freed before the event, so listeners see the new capacity. The saved number
    // falls only after it, so a listener that reads GetSavedCount still finds the collected item
    // included.
    if (index >= 0) FreeSpot(_Currency, m_DropSpots[static_cast<size_t>(index)]);
    onPickCurrency.Invoke();
    AddSavedCount(-1);
}

void CurrencyZone_Pickable::OnDestroy() { m_Watches.clear(); }
