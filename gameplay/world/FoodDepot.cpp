/*
 * Turns delivered items into food points, caps them at the upgrade's capacity and feeds workers
 * from them. GiveCurrency counts and saves the points at once, while the shown stock follows when
 * the item lands. RefreshUpgrade derives capacity, fill step and button state from the upgrade
 * data, then ends in RefreshStock, whose onUIChanged event redraws the button. A paid or rewarded
 * upgrade goes through Upgrade, which hands that same refresh to MachineUpgrade.
 */
#include "gameplay/world/FoodDepot.h"

#include <algorithm>

#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/Currency.h"
#include "ui/World/HUBCurrencyUI.h"
#include "ui/World/TextEffect.h"
#include "ui/World/WorldUpgradeUI.h"

OUTPOST_REGISTER_COMPONENT(FoodDepot)

void FoodDepot::Awake() {
    m_UpgradeWatch.WatchResources([this] { RefreshUpgrade(); });
    CreateUpgradeButton();
}

void FoodDepot::Start() {
    m_UpgradeWatch.WatchResources([this] { RefreshUpgrade(); });
    SaveManager* save = SaveManager::Instance();
    // The saved stock and the video availability are read before RefreshUpgrade, which works out
    // the fill models and button from them.
    m_FoodStocked = save ? save->GetFoodQuantity() : 0;
    AdManager* ads = AdManager::Instance();
    m_IsRVAvailable = ads && ads->IsRVAvailable();
    RefreshUpgrade();
    m_UpgradeWatch.WatchRV([this](bool _Available) { OnRVAvailable(_Available); });
}

// The upgrade button is drawn from m_UpgradeUI whenever it changes.
void FoodDepot::CreateUpgradeButton() {
    if (m_UpgradeUIPrefab) {
        if (WorldUpgradeUI* button = engine::Instantiate(m_UpgradeUIPrefab, GetTransform())) {
            button->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
            button->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
            button->Init(m_UpgradeUILocalPos, m_UpgradeUIOffsets);
            button->rvName = c_UpgradeRVName;
            m_UpgradeButton = button;
            m_UpgradeButtonListener = button->onButton.Subscribe([this] { OnUpgradeButton(); });
        }
    }
    // Subscribed even when no button was created; ApplyUpgradeButton then simply returns.
    m_UIListener = onUIChanged.Subscribe([this] { ApplyUpgradeButton(); });
}

void FoodDepot::ApplyUpgradeButton() {
    WorldUpgradeUI* button = m_UpgradeButton.Get();
    if (!button) return;
    button->Apply(m_UpgradeUI);
}

// The watch and both listeners call back into this object, so they stop before the base class
// clears the singleton.
void FoodDepot::OnDestroy() {
    m_UpgradeWatch.Stop();
    m_UIListener.Unsubscribe();
    m_UpgradeButtonListener.Unsubscribe();
    SingletonMB<FoodDepot>::OnDestroy();
}

// Matches the data object itself, not its name. The result points into m_CurrencyTypeAccepted, so
// it must not be kept across a change to that list.
const FoodDepot::FoodTypeAccepted* FoodDepot::GetFoodType(const CurrencyData* _Data) const {
    if (!_Data) return nullptr;
    for (const FoodTypeAccepted& type : m_CurrencyTypeAccepted)
        if (type.m_CurrencyData.Get() == _Data) return &type;
    return nullptr;
}

// One free point is enough here, while the overload with an amount needs the whole amount to fit.
// At 95 of 100 with a food worth 10, this returns true and the overload for 1 unit returns false.
bool FoodDepot::CanGiveCurrency(const CurrencyData* _Data) {
    return GetFoodType(_Data) && m_FoodStocked < m_MaxFoodAmount;
}

bool FoodDepot::CanGiveCurrency(const CurrencyData* _Data, int32_t _Amount) {
    const FoodTypeAccepted* type = GetFoodType(_Data);
    return type && m_FoodStocked + _Amount * type->m_Value <= m_MaxFoodAmount;
}

// Counts whole units that fit without overflow: 25 free points at 10 each give 2. Stock above the
// capacity counts as no room, and a value of 0 or less returns before the division.
int32_t FoodDepot::GetCurrencyNeededAmount(const CurrencyData* _Data) {
    const FoodTypeAccepted* type = GetFoodType(_Data);
    if (!type || type->m_Value <= 0) return 0;
    return std::max(m_MaxFoodAmount - m_FoodStocked, 0) / type->m_Value;
}

// Returns how many units were taken, which may be fewer than offered; the giver must deduct that
// number. The item object is used up either way, destroyed on refusal or sent flying to the depot.
int32_t FoodDepot::GiveCurrency(Currency* _Item, int32_t _Amount) {
    const FoodTypeAccepted* type = _Item ? GetFoodType(_Item->m_CurrencyData.Get()) : nullptr;
    if (!type || _Amount <= 0) {
        // Refused: the giver keeps the units, the item is not needed.
        if (_Item) _Item->Destroy();
        return 0;
    }
    // Units beyond those that reach the capacity stay with the giver; the last unit taken
    // may overflow it and is clamped.
    const int32_t room = std::max(m_MaxFoodAmount - m_FoodStocked, 0);
    // The division rounds up so that the last gap can be filled. With 75 of 100 stocked and 5
    // units worth 10, room is 25, (25 + 9) / 10 gives 3 units, and the stock of 105 is cut to 100.
    // With no room the result is 0 and the item is refused.
    const int32_t accepted = type->m_Value > 0 ? std::min(_Amount, (room + type->m_Value - 1) / type->m_Value) : _Amount;
    if (accepted <= 0) {
        _Item->Destroy();
        return 0;
    }
    m_FoodStocked = std::min(m_FoodStocked + accepted * type->m_Value, m_MaxFoodAmount);
    // Saved at once: food still flying in is not lost at quit.
    SaveStock();
    // The flight can outlast the depot, so the callback holds a Ref and destroys the item itself
    // if the depot is gone.
    engine::Ref<FoodDepot> self(this);
    _Item->MoveTo(GetTransform()->Position(), [self](Currency* _Landed) {
        if (FoodDepot* depot = self.Get()) depot->OnCurrencyMoved(_Landed);
        else if (_Landed) _Landed->Destroy();
    });
    onFoodAdded.Invoke();
    return accepted;
}

void FoodDepot::OnCurrencyMoved(Currency* _Item) {
    if (_Item) _Item->Destroy();
    int32_t target = m_FoodPerStep > 0 ? m_FoodStocked / m_FoodPerStep : static_cast<int32_t>(m_FillStep.size()) - 1;
    // The stock already includes items still in flight, so the first landing may raise the models
    // for all of them. With 25 points per step and 60 stocked, the target is 2.
    if (target > m_CurrentStep) SetFillStep(target);
    RefreshStock();
    SaveStock();
}

void FoodDepot::TakeFood() {
    m_FoodStocked = std::max(m_FoodStocked - m_FoodQuantityTakenPerWorker, 0);
    RefreshStock();
    SaveStock();
}

void FoodDepot::SaveStock() {
    if (SaveManager* save = SaveManager::Instance()) save->SetFoodDepotQuantity(m_FoodStocked);
}

// The text is built before the event so that listeners read the new value. The event also makes
// the upgrade button redraw, so m_UpgradeUI must be complete by then.
void FoodDepot::RefreshStock() {
    m_StockText = std::to_string(m_FoodStocked) + "/" + std::to_string(m_MaxFoodAmount);
    if (HUBCurrencyUI* widget = m_UI.Get()) widget->SetCount(m_FoodStocked, m_MaxFoodAmount);
    onUIChanged.Invoke();
}

void FoodDepot::SetFillStep(int32_t _Step) {
    // Models with an index below the step are shown: step 2 of 4 shows the first two. A step
    // beyond the list shows them all, so no clamp is needed.
    for (size_t i = 0; i < m_FillStep.size(); ++i)
        if (engine::GameObject* model = m_FillStep[i].Get()) model->SetActive(static_cast<int32_t>(i) < _Step);
    m_CurrentStep = _Step;
}

void FoodDepot::RefreshUpgrade() {
    LevelUpgradeData* data = m_UpgradeData.Get();
    // Refresh fills the shared button state first; visibility is then decided here, as it also
    // depends on the astronaut being in the zone.
    MachineUpgrade::Refresh(m_UpgradeUI, data, GetGameObject(), m_IsRVAvailable);
    // A locked progression shows no button: nothing could be bought with it.
    m_UpgradeUI.m_Visible = m_IsInUITrigger && !m_UpgradeUI.m_IsMax && data && data->IsUnlocked(GetGameObject());
    // Without upgrade data the capacity is 0, so the depot accepts nothing.
    m_MaxFoodAmount =
        data ? engine::Mathf::RoundToInt(data->GetValue(LevelUpgrade::HUB_FOOD_DEPOT_CAPACITY, GetGameObject())) : 0;
    // Capacity comes first because the step size is derived from it: 100 points over 3 models give
    // 33 per step, and a full stock gives step 3. A step size of 0 is guarded below against
    // division.
    m_FoodPerStep = m_FillStep.empty() ? 0 : m_MaxFoodAmount / static_cast<int32_t>(m_FillStep.size());
    SetFillStep(m_FoodPerStep > 0 ? m_FoodStocked / m_FoodPerStep : 0);
    RefreshStock();
}

void FoodDepot::OnEnter(int32_t) {
    m_IsInUITrigger = true;
    RefreshUpgrade();
}

// Hiding needs no new prices or capacity, so only the flag changes and the event redraws the
// button; OnEnter recomputes everything.
void FoodDepot::OnExit(int32_t) {
    m_IsInUITrigger = false;
    m_UpgradeUI.m_Visible = false;
    onUIChanged.Invoke();
}

void FoodDepot::OnRVAvailable(bool _Available) {
    m_IsRVAvailable = _Available;
    RefreshUpgrade();
}

// Upgrades at once only when Pay reports a payment that allows it. A reward granted later arrives
// through OnRewardGranted, which calls the same Upgrade.
void FoodDepot::OnUpgradeButton() {
    MachineUpgrade::Payment payment = MachineUpgrade::Pay(m_UpgradeData.Get(), GetGameObject(), c_UpgradeRVName,
                                                          m_IsRVAvailable, RVCallback(this, &FoodDepot::OnRewardGranted),
                                                          RVCallback(this, &FoodDepot::OnRVFailed));
    if (MachineUpgrade::UpgradesNow(payment)) Upgrade();
}

// Takes no payment, so call it only once the price is settled or the reward granted. onUpgrade is
// raised only if Apply reports success.
void FoodDepot::Upgrade() {
    const UpgradeTexts texts{m_UpgradeTextEffect, m_UpgradeText, false};
    if (MachineUpgrade::Apply(*this, m_UpgradeData.Get(), texts, [this] { RefreshUpgrade(); })) onUpgrade.Invoke();
}

// Only designer-set values are visited. The stock goes through the save manager, and capacity and
// steps are recomputed by RefreshUpgrade.
void FoodDepot::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_CurrencyTypeAccepted", m_CurrencyTypeAccepted);
    _Visitor.Field("m_FoodQuantityTakenPerWorker", m_FoodQuantityTakenPerWorker);
    _Visitor.Field("m_FillStep", m_FillStep);
    _Visitor.Field("m_UpgradeData", m_UpgradeData);
    _Visitor.Field("m_UpgradeTextEffect", m_UpgradeTextEffect);
    _Visitor.Field("m_UpgradeUIPrefab", m_UpgradeUIPrefab);
    _Visitor.Field("m_UpgradeUILocalPos", m_UpgradeUILocalPos);
    _Visitor.Field("m_UpgradeUIOffsets", m_UpgradeUIOffsets);
    _Visitor.Field("m_UI", m_UI);
    _Visitor.Field("m_UpgradeText", m_UpgradeText);
}
