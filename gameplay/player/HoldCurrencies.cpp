/*
 * Stores a resource as one saved number and shows it as pieces that appear at set thresholds.
 * Changes go through AddCurrency or TookCurrency, which read the stored number, write the new one
 * and, when asked, run UpdateVisualCount, which matches the pieces and then calls SetCurrencyCount
 * for the widget. The dropable store saves a gift at once but delays its visuals until the item
 * has flown in; the pickable store hands out one item per call. The visuals read m_Quantity, a
 * copy of the saved number, so it has to be current before they run.
 */
#include "gameplay/player/HoldCurrencies.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/HoldCurrencies_Dropable.h"
#include "gameplay/player/HoldCurrencies_Pickable.h"
#include "monetisation/Bonus/BonusManager.h"
#include "ui/World/GenerateCurrencyUI.h"

OUTPOST_REGISTER_COMPONENT(HoldCurrencies)
OUTPOST_REGISTER_COMPONENT(HoldCurrencies_Dropable)
OUTPOST_REGISTER_COMPONENT(HoldCurrencies_Pickable)


// ---- HoldCurrencies ----

void HoldCurrencies::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_CurrencyHolded", m_CurrencyHolded);
    _Visitor.Field("m_CurrencyPrefab", m_CurrencyPrefab);
    _Visitor.Field("m_MaxCapacity", m_MaxCapacity);
    _Visitor.Field("m_Steps", m_Steps);
    _Visitor.Field("m_Duration", m_Duration);
    _Visitor.Field("m_AnimationCurve", m_AnimationCurve);
    _Visitor.Field("m_UILocalPos", m_UILocalPos);
    _Visitor.Field("m_UIOffsets", m_UIOffsets);
    _Visitor.Field("m_Enabled", m_Enabled);
}

void HoldCurrencies::Start() {
    // Loaded before the visuals, which read the field and not the save. The derived stores build
    // their widgets in Awake, so this first update fills them too.
    m_Quantity = GetQuantity();
    UpdateVisualCount();
}

int32_t HoldCurrencies::GetQuantity() {
    SaveManager* save = SaveManager::Instance();
    // Without a save store or a resource the last known number in memory is used.
    if (!save || !m_CurrencyHolded) return m_Quantity;
    return save->GetObjectCurrencyQuantity(m_CurrencyHolded->m_SaveKey, GetGameObject(), true);
}

void HoldCurrencies::SaveQuantity(int32_t _Quantity) {
    // Floored at zero and set before the checks below, so the number in memory stays right for
    // this session even when it cannot be written.
    m_Quantity = std::max(0, _Quantity);
    SaveManager* save = SaveManager::Instance();
    if (!save || !m_CurrencyHolded) {
        engine::Debug::LogError("[HoldCurrencies] " + Name() + " cannot save its quantity (no save store or resource)");
        return;
    }
    save->SaveObjectCurrencyQuantity(m_CurrencyHolded->m_SaveKey, GetGameObject(), m_Quantity,
                                     true);
}

// The capacity is not applied here, so the caller limits the amount first, as GiveCurrency does.
// Passing false for the visuals obliges the caller to run UpdateVisualCount later.
void HoldCurrencies::AddCurrency(int32_t _Amount, bool _UpdateUI) {
    SaveQuantity(GetQuantity() + _Amount);
    if (_UpdateUI) UpdateVisualCount();
}

// Taking more than is held leaves zero: 2 held minus 5 stores 0.
void HoldCurrencies::TookCurrency(int32_t _Amount, bool _UpdateUI) {
    SaveQuantity(GetQuantity() - _Amount);
    if (_UpdateUI) UpdateVisualCount();
}

// UpdateVisualCount calls this on each run, so a store with a widget must override it; the base
// only logs an error.
void HoldCurrencies::SetCurrencyCount() { engine::Debug::LogError("[HoldCurrencies] Method need to be implemented"); }

int32_t HoldCurrencies::GetShownPieceCount() const {
    return static_cast<int32_t>(std::count_if(m_Steps.begin(), m_Steps.end(),
                                              [](const Step& _Step) { return _Step.IsCurrencyInstantiated(); }));
}

// Brings each step in line with m_Quantity and leaves steps that already match alone, so it can be
// called repeatedly. With thresholds 1, 5 and 10, a quantity of 6 shows the first two pieces, and
// a fall to 4 removes the second.
void HoldCurrencies::UpdateVisualCount() {
    for (size_t i = 0; i < m_Steps.size(); ++i) {
        Step& step = m_Steps[i];
        if (m_Quantity >= step.m_Count && !step.IsCurrencyInstantiated()) {
            // The step stays unmarked when a piece cannot be made, so the next update tries it
            // again.
            if (!m_CurrencyPrefab || !step.m_CurrencyTransform) continue;
            engine::GameObject* piece = engine::Instantiate(m_CurrencyPrefab.Get(), step.m_CurrencyTransform.Get());
            if (!piece) continue;
            piece->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
            piece->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
            // Starts at zero size so the piece does not flash at full size before its growth
            // begins.
            piece->GetTransform()->SetLocalScale(engine::Vector3::Zero());
            // Stored before the routine starts, because ApparitionRoutine fetches the piece from
            // the step and ends at once if it finds none.
            step.SetCurrencyGO(piece);
            step.SetCurrencyInstantiated(true);
            step.SetCoroutine(StartRoutine(ApparitionRoutine(i)));
        } else if (m_Quantity < step.m_Count && step.IsCurrencyInstantiated()) {
            // The growth is stopped before its piece is destroyed, and the handle is cleared so
            // the step can start afresh when the quantity rises again.
            StopRoutine(step.GetCoroutine());
            step.SetCoroutine({});
            step.SetCurrencyInstantiated(false);
            if (engine::GameObject* piece = step.GetCurrencyGO()) engine::Object::Destroy(piece);
            step.SetCurrencyGO(nullptr);
        }
    }
    SetCurrencyCount();
}

// Grows one piece from nothing to full size along the curve. It keeps the step's index and fetches
// the piece again each frame, so it ends quietly if the piece is gone.
engine::Routine HoldCurrencies::ApparitionRoutine(size_t _StepIndex) {
    float t = 0.0f;
    while (true) {
        engine::GameObject* piece = m_Steps[_StepIndex].GetCurrencyGO();
        if (!piece) co_return;
        if (t >= 1.0f) {
            m_Steps[_StepIndex].SetCoroutine({});
            co_return;
        }
        const float k = engine::Mathf::Clamp01(m_AnimationCurve.Evaluate(t));
        piece->GetTransform()->SetLocalScale(engine::Vector3::Lerp(engine::Vector3::Zero(), engine::Vector3::One(), k));
        co_await engine::NextFrame();
        // Progress is a share of the duration: frames of 0.02 s with a duration of 0.5 s add 0.04
        // each, about 25 frames in all. A duration of zero or less finishes after one frame and
        // avoids the division.
        t += m_Duration > 0.0f ? engine::Time::DeltaTime() / m_Duration : 1.0f;
        if (t >= 1.0f) {
            // Forces full size at the end, whatever value the curve finishes on.
            if (engine::GameObject* shown = m_Steps[_StepIndex].GetCurrencyGO())
                shown->GetTransform()->SetLocalScale(engine::Vector3::One());
        }
    }
}

// Returns null when there is no template or no instance; both derived stores then run without a
// widget and test their references before each use.
engine::GameObject* HoldCurrencies::CreateWidget(const engine::Template* _Prefab) {
    if (!_Prefab) return nullptr;
    engine::GameObject* widget = engine::Instantiate(_Prefab, GetTransform());
    if (!widget) return nullptr;
    widget->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    widget->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    return widget;
}

// ---- HoldCurrencies_Dropable ----

void HoldCurrencies_Dropable::Fields(engine::FieldVisitor& _Visitor) {
    HoldCurrencies::Fields(_Visitor);
    _Visitor.Field("m_AddDuration", m_AddDuration);
    _Visitor.Field("m_AddCurve", m_AddCurve);
    _Visitor.Field("m_AddHeightCurve", m_AddHeightCurve);
    _Visitor.Field("m_CurrencyUIPrefab", m_CurrencyUIPrefab);
}

void HoldCurrencies_Dropable::Awake() {
    m_IsEnabled = m_Enabled;
    engine::GameObject* widget = CreateWidget(m_CurrencyUIPrefab.Get());
    if (!widget) return;
    m_CurrencyUIObject = widget;
    IWorldCurrencyUI* ui = widget->GetComponent<IWorldCurrencyUI>();
    if (!ui) ui = widget->GetComponentInChildren<IWorldCurrencyUI>(true);
    if (!ui) {
        engine::Debug::LogError("[HoldCurrencies] The widget template " + m_CurrencyUIPrefab.Name() + " of " + Name() +
                                " has no resource lines");
    } else {
        m_CurrencyUI = ui;
        ui->Init(m_UILocalPos, m_UIOffsets);
        if (m_CurrencyHolded) {
            ui->RegisterCurrency(m_CurrencyHolded.Get());
            ui->SetCurrency(m_CurrencyHolded->Name(), GetQuantity());
        }
    }
    // Hidden for now. The update made by Start reaches SetCurrencyCount, which shows it if the
    // store is enabled and has room.
    widget->SetActive(false);
}

void HoldCurrencies_Dropable::SetEnabled(bool _Enabled) {
    m_Enabled = _Enabled;
    m_IsEnabled = _Enabled;
    if (IWorldCurrencyUI* ui = m_CurrencyUI.Get(); ui && m_CurrencyHolded)
        ui->SetCurrency(m_CurrencyHolded->Name(), m_MaxCapacity - m_Quantity);
    // Shown only while the store is enabled and still has room, so enabling a full store leaves
    // the widget hidden.
    if (m_CurrencyUIObject) m_CurrencyUIObject->SetActive(_Enabled && m_MaxCapacity - m_Quantity > 0);
}

void HoldCurrencies_Dropable::SetCurrencyCount() {
    const int32_t room = m_MaxCapacity - m_Quantity;
    // A disabled store keeps its widget's visibility, so a change of quantity cannot reveal it;
    // the number below is updated all the same. A capacity of 10 with 7 held shows 3.
    if (m_IsEnabled && m_CurrencyUIObject) m_CurrencyUIObject->SetActive(room > 0);
    if (IWorldCurrencyUI* ui = m_CurrencyUI.Get(); ui && m_CurrencyHolded) ui->SetCurrency(m_CurrencyHolded->Name(), room);
}

bool HoldCurrencies_Dropable::CanGiveCurrency() { return m_Enabled && m_MaxCapacity - GetQuantity() > 0; }

bool HoldCurrencies_Dropable::CanGiveCurrency(const CurrencyData* _CurrencyData) {
    return CanGiveCurrency() && _CurrencyData && _CurrencyData == m_CurrencyHolded.Get();
}

// The amount is ignored: room for one unit is enough, and GiveCurrency takes only what fits.
bool HoldCurrencies_Dropable::CanGiveCurrency(const CurrencyData* _CurrencyData, int32_t _Amount) {
    (void)_Amount;
    return CanGiveCurrency(_CurrencyData);
}

// Gives the free room whatever resource is asked about; the match of the resource is made in
// CanGiveCurrency.
int32_t HoldCurrencies_Dropable::GetCurrencyNeededAmount(const CurrencyData* _CurrencyData) {
    (void)_CurrencyData;
    return std::max(0, m_MaxCapacity - GetQuantity());
}

int32_t HoldCurrencies_Dropable::GiveCurrency(Currency* _Currency, int32_t _Amount) {
    if (!_Currency) {
        engine::Debug::LogError("[HoldCurrencies] " + Name() + " was given no item");
        return 0;
    }
    // The inner maximum keeps the upper bound from falling below zero, which std::clamp does not
    // allow: 12 held with a capacity of 10 would give -2. With 7 held, a gift of 5 takes 3.
    const int32_t taken = std::clamp(_Amount, 0, std::max(0, m_MaxCapacity - GetQuantity()));
    if (taken < _Amount) {
        engine::Debug::LogWarning("[HoldCurrencies] " + Name() + " took " + std::to_string(taken) + " of " +
                                  std::to_string(_Amount));
    }
    // Saved now, so the units count even if the flight is cut short; the visuals wait for
    // IntakeRoutine.
    if (taken > 0) AddCurrency(taken, false);
    // Started even when nothing was taken, because the routine also disposes of the item.
    StartRoutine(IntakeRoutine(_Currency));
    return taken;
}

// Flies the given item into the store, then shows the new quantity and destroys the item. It
// changes no quantity itself.
engine::Routine HoldCurrencies_Dropable::IntakeRoutine(engine::Ref<Currency> _Currency) {
    const engine::Vector3 start = _Currency->GetTransform()->Position();
    float t = 0.0f;
    while (t < 1.0f) {
        if (!_Currency) {
            // The item is gone but its units are already counted, so the pieces and the widget
            // must still catch up.
            UpdateVisualCount();
            co_return;
        }
        // Read each frame so the item still arrives if the store moves.
        const engine::Vector3 end = GetTransform()->Position();
        engine::Vector3 position =
            engine::Vector3::LerpUnclamped(start, end, engine::Mathf::Clamp01(m_AddCurve.Evaluate(t)));
        // The height curve is added on top of the straight path and clamped, so it lifts the item
        // by at most one unit.
        position.y += engine::Mathf::Clamp01(m_AddHeightCurve.Evaluate(t));
        _Currency->GetTransform()->SetPosition(position);
        co_await engine::NextFrame();
        t += m_AddDuration > 0.0f ? engine::Time::DeltaTime() / m_AddDuration : 1.0f;
    }
    UpdateVisualCount();
    if (_Currency) _Currency->Destroy();
}

// ---- HoldCurrencies_Pickable ----

void HoldCurrencies_Pickable::Fields(engine::FieldVisitor& _Visitor) {
    HoldCurrencies::Fields(_Visitor);
    _Visitor.Field("m_GenerateCurrencyUIPrefab", m_GenerateCurrencyUIPrefab);
}

void HoldCurrencies_Pickable::Awake() {
    engine::GameObject* widget = CreateWidget(m_GenerateCurrencyUIPrefab.Get());
    if (!widget) return;
    GenerateCurrencyUI* ui = widget->GetComponent<GenerateCurrencyUI>();
    if (!ui) ui = widget->GetComponentInChildren<GenerateCurrencyUI>(true);
    if (!ui) {
        engine::Debug::LogError("[HoldCurrencies] The gauge template " + m_GenerateCurrencyUIPrefab.Name() + " of " +
                                Name() + " has no gauge");
        return;
    }
    m_GenerateCurrencyUI = ui;
    ui->Init(m_UILocalPos, m_UIOffsets);
    ui->InitCurrency(m_CurrencyHolded.Get());
    // The saved number is loaded only in Start, whose update then corrects what is shown here.
    ui->SetCurrency(m_Quantity, m_MaxCapacity);
    ui->SetEnabled(m_Enabled);
}

void HoldCurrencies_Pickable::SetEnabled(bool _Enabled) {
    m_Enabled = _Enabled;
    if (GenerateCurrencyUI* ui = m_GenerateCurrencyUI.Get()) {
        ui->SetCurrency(m_Quantity, m_MaxCapacity);
        ui->SetEnabled(_Enabled);
    }
}

void HoldCurrencies_Pickable::SetCurrencyCount() {
    if (GenerateCurrencyUI* ui = m_GenerateCurrencyUI.Get()) ui->SetCurrency(m_Quantity, m_MaxCapacity);
    RefreshFillColor();
}

void HoldCurrencies_Pickable::UpdateVisualCount() {
    HoldCurrencies::UpdateVisualCount();
    RefreshFillColor();
}

// The colour depends on both fullness and the boost, so this has to run after either of them
// changes.
void HoldCurrencies_Pickable::RefreshFillColor() {
    if (GenerateCurrencyUI* ui = m_GenerateCurrencyUI.Get()) ui->RefreshFillColor(IsFull(), m_IsProductionBoosted);
}

void HoldCurrencies_Pickable::SetProductionBoosted(bool _Boosted) {
    m_IsProductionBoosted = _Boosted;
    RefreshFillColor();
}

void HoldCurrencies_Pickable::SetFillAmount(float _Fill) {
    if (GenerateCurrencyUI* ui = m_GenerateCurrencyUI.Get()) ui->SetFillAmount(_Fill);
}

Currency* HoldCurrencies_Pickable::PickCurrency() {
    if (m_Quantity <= 0) return nullptr;
    // Checked before the unit is taken, so a missing template costs nothing from the stored
    // quantity.
    if (!(m_CurrencyHolded && m_CurrencyHolded->m_Prefab)) {
        engine::Debug::LogError("[HoldCurrencies] " + Name() + " has no resource template to hand out");
        return nullptr;
    }
    TookCurrency(1, true);
    Currency* item = engine::Instantiate(m_CurrencyHolded->m_Prefab, GetTransform()->Position(),
                                         engine::Quaternion::Identity());
    if (!item) return nullptr;
    item->SetPassive();
    // Reported only once an item really exists, so a refused pick does not reach the bonus
    // manager.
    if (BonusManager* bonus = BonusManager::Instance()) bonus->MachineBuildOrCollectedFrom(GetTransform()->Position());
    return item;
}
