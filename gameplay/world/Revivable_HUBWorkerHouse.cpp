/*
 * Drives a worker's house from locked, through payable, to repaired, by switching its layer, its
 * payment spot and the widgets it spawns as children. Once repaired, currency changes, ad
 * availability, zone entry and upgrades all end in RefreshUpgrade, which rebuilds m_UpgradeUI and
 * fires onUIChanged; a listener set up in Awake then redraws the button. The assignment is kept as
 * an index into m_WorkerCurrencies, while the panel works with positions in the filtered
 * m_AffectationCurrencies, so Refresh and AffectationChosen translate between the two.
 */
#include "gameplay/world/Revivable_HUBWorkerHouse.h"

#include <algorithm>

#include "engine/Instantiate.h"
#include "engine/LayerMask.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/TypeRegistration.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Sound/SoundManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/GrindableManager.h"
#include "gameplay/world/HUB_Worker.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/AffectationUI.h"
#include "ui/World/TextEffect.h"
#include "ui/World/WorldBuildingInfoBuble.h"
#include "ui/World/WorldUpgradeUI.h"

OUTPOST_REGISTER_COMPONENT(Revivable_HUBWorkerHouse)

// --- Creation, start and destruction ------------------------------------------------------

void Revivable_HUBWorkerHouse::Awake() {
    Revivable_Repairable::Awake();
    m_GrindableManager = SingletonMB<GrindableManager>::Instance();
    m_DefaultLayer = engine::LayerMask::NameToLayer("Default");
    m_NeedCurrencyLayer = engine::LayerMask::NameToLayer("NeedCurrency");
    m_TriggerLayer = engine::LayerMask::NameToLayer("Trigger");
    if (m_AffectationUIPrefab) {
        if (AffectationUI* panel = engine::Instantiate(m_AffectationUIPrefab, GetTransform())) {
            panel->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
            panel->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
            panel->Init(m_AffectationUILocalPos, m_AffectationUIOffsets);
            m_AffectationUI = panel;
        }
    }
    if (m_InfoUIPrefab) {
        if (WorldBuildingInfoBuble* info = engine::Instantiate(m_InfoUIPrefab, GetTransform())) {
            info->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
            info->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
            info->Init(m_InfoUILocalPos, m_InfoUIOffsets);
            info->SetText(m_InfoUIText);
            m_InfoUI = info;
        }
    }
    if (m_UpgradeUIPrefab) {
        if (WorldUpgradeUI* button = engine::Instantiate(m_UpgradeUIPrefab, GetTransform())) {
            button->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
            button->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
            button->Init(m_UpgradeUILocalPos, m_UpgradeUIOffsets);
            button->rvName = c_UpgradeRVName;
            // The button starts hidden; RefreshUpgrade marks it visible only while the panel is
            // shown.
            button->Hide(true);
            m_UpgradeButton = button;
            m_UpgradeButtonListener = button->onButton.Subscribe([this] { OnUpgradeButton(); });
        }
    }
    // The button is drawn from m_UpgradeUI whenever it changes.
    m_UIListener = onUIChanged.Subscribe([this] {
        if (WorldUpgradeUI* button = m_UpgradeButton.Get()) button->Apply(m_UpgradeUI);
    });
    // The house begins closed to payment and on the layer that OnEnter(int32_t) ignores, until
    // RefreshState or the worker's revival sets another state.
    SetNeedEnabled(false);
    SetLayer(m_DefaultLayer);
    // The player or its stack may not be there yet. In that case m_PlayerStack stays empty and
    // Start tries again; the check there also prevents a second subscription.
    if (Player* player = SingletonMB<Player>::Instance(); player && player->m_Stack) {
        m_PlayerStack = player->m_Stack;
        m_StackListener = player->m_Stack->onCurrencyChanged.Subscribe([this] { OnCurrencyChanged(); });
    }
    if (HUB_Worker* worker = m_Worker.Get())
        m_WorkerRevivedListener = worker->onRevived.Subscribe([this](bool _R, bool _I) { OnWorkerRevived(_R, _I); });
}

void Revivable_HUBWorkerHouse::Start() {
    if (!m_PlayerStack) {
        if (Player* player = SingletonMB<Player>::Instance(); player && player->m_Stack) {
            m_PlayerStack = player->m_Stack;
            m_StackListener = player->m_Stack->onCurrencyChanged.Subscribe([this] { OnCurrencyChanged(); });
            }
    }
    if (m_IsRepaired) {
        SaveManager* save = m_SaveManager.Get();
        // A house repaired at start never ran its repair: it gets the entries the repair
        // writes (no assignment yet, the upgrade progression unlocked) instead of reading a
        // missing entry as the first resource.
        if (save && !save->HasObjectState(c_AffectationSaveKey, GetGameObject(), false)) SaveAffectation();
        if (LevelUpgradeData* data = m_UpgradeData.Get(); data && !data->IsUnlocked(GetGameObject()))
            data->Unlock(GetGameObject());
        // Without a save manager the index is -1, meaning no assignment. A loaded index is
        // range-checked by WorkerHasAffectation before it is used on the list.
        m_CurrencyIndex = save ? save->GetObjectState(c_AffectationSaveKey, GetGameObject(), false) : -1;
        if (WorkerHasAffectation())
            if (HUB_Worker* worker = m_Worker.Get())
                worker->SetAffectation(m_WorkerCurrencies[static_cast<size_t>(m_CurrencyIndex)].Get());
        // This also hands the worker the capacity of its saved level, not only the button state.
        RefreshUpgrade(m_IsRVAvailable);
    }
    // Started after the saved state is in place, since its callback leads straight into
    // RefreshUpgrade.
    m_UpgradeWatch.WatchRV([this](bool _A) { OnUpgradeRVAvailable(_A); });
}

void Revivable_HUBWorkerHouse::OnDestroy() {
    Revivable_Repairable::OnDestroy();
    // The watch and the listeners hold callbacks into this object, so all of them are dropped
    // before it goes away.
    m_UpgradeWatch.Stop();
    m_UIListener.Unsubscribe();
    m_UpgradeButtonListener.Unsubscribe();
    m_StackListener.Unsubscribe();
    m_WorkerRevivedListener.Unsubscribe();
}

// --- Small helpers ------------------------------------------------------------------------

void Revivable_HUBWorkerHouse::SetLayer(int32_t _Layer) {
    // A negative index is ignored and the object keeps its current layer.
    if (_Layer >= 0) GetGameObject()->SetLayer(_Layer);
}

void Revivable_HUBWorkerHouse::SetNeedEnabled(bool _Enabled) {
    if (NeedCurrency* need = m_NeedCurrency.Get()) need->SetEnabled(_Enabled);
}

void Revivable_HUBWorkerHouse::SaveAffectation() {
    // The index refers to m_WorkerCurrencies, so reordering that list changes what existing saves
    // mean.
    if (SaveManager* save = m_SaveManager.Get())
        save->SetObjectState(c_AffectationSaveKey, GetGameObject(), m_CurrencyIndex, false);
}

engine::Vector3 Revivable_HUBWorkerHouse::GetWorkerTarget() const {
    engine::Transform* spot = m_SpawnPoint.Get();
    // Without a spawn point the worker heads for the house itself.
    return spot ? spot->Position() : GetTransform()->Position();
}

bool Revivable_HUBWorkerHouse::WorkerHasAffectation() const {
    // Both ends are checked: -1 means no assignment, and a saved index may exceed a list that has
    // become shorter.
    return m_CurrencyIndex >= 0 && m_CurrencyIndex < static_cast<int32_t>(m_WorkerCurrencies.size());
}

int32_t Revivable_HUBWorkerHouse::GetUpgradeLevel() const {
    LevelUpgradeData* data = m_UpgradeData.Get();
    return data ? data->GetLevel(GetGameObject()) : 0;
}

// --- State --------------------------------------------------------------------------------

void Revivable_HUBWorkerHouse::RefreshState() {
    Revivable_Repairable::RefreshState();
    HUB_Worker* worker = m_Worker.Get();
    // Repaired comes first because it overrides the worker's state. Otherwise payment needs both
    // the house and its worker revived.
    if (m_IsRepaired) {
        RefreshUpgrade(m_IsRVAvailable);
        SetLayer(m_TriggerLayer);
    } else if (m_IsRevived && worker && worker->IsRevived()) {
        // The spot stays closed while a repair is pending or the goal condition fails, but the
        // layer changes either way.
        SetNeedEnabled(!m_IsRepairedPending && CheckGoalCondition());
        SetLayer(m_NeedCurrencyLayer);
    } else {
        // The trigger layer, unlike the default one, gets past the early return in
        // OnEnter(int32_t), so the info bubble can still appear.
        SetNeedEnabled(false);
        SetLayer(m_TriggerLayer);
    }
}

void Revivable_HUBWorkerHouse::OnWorkerRevived(bool, bool) {
    // Once the house is repaired, its layer and spot no longer depend on the worker's revival.
    if (m_IsRepaired) return;
    if (m_IsRevived) {
        SetNeedEnabled(!m_IsRepairedPending);
        SetLayer(m_NeedCurrencyLayer);
    } else {
        SetNeedEnabled(false);
        SetLayer(m_DefaultLayer);
    }
}

void Revivable_HUBWorkerHouse::Validate() {
    Revivable_Repairable::Validate();
    // Saving an explicit -1 gives Start an entry to read next time, so a new house is not taken as
    // assigned to resource 0.
    m_CurrencyIndex = -1;
    SaveAffectation();
    SetLayer(m_TriggerLayer);
    // Unlocking has to precede the refresh, because a locked progression keeps the button hidden.
    if (LevelUpgradeData* data = m_UpgradeData.Get()) data->Unlock(GetGameObject());
    RefreshUpgrade(m_IsRVAvailable);
    // Opens the panel without waiting for a new zone entry. The refresh above ran before this call
    // could open it; the one inside OnEnter is what can show the button.
    OnEnter();
    if (IAPManager* iap = SingletonMB<IAPManager>::Instance()) iap->SetPendingIAPPopUp("BoughtHUBWorkerHouse");
}

// --- Panel --------------------------------------------------------------------------------

void Revivable_HUBWorkerHouse::Refresh() {
    // The offered list is rebuilt on each call because resources can become available between
    // visits. It keeps the order of m_WorkerCurrencies but may be shorter.
    m_AffectationCurrencies.clear();
    GrindableManager* manager = m_GrindableManager.Get();
    for (const engine::Ref<CurrencyData>& data : m_WorkerCurrencies)
        if (data && manager && manager->IsGrindableAvailable(data.Get())) m_AffectationCurrencies.push_back(data);
    // Converts the saved index to a position in the offered list. With A, B and C configured and B
    // unavailable, the list is A, C, so saved index 2 selects position 1. An assigned resource
    // that is not offered leaves -1.
    int32_t selected = -1;
    if (WorkerHasAffectation()) {
        CurrencyData* chosen = m_WorkerCurrencies[static_cast<size_t>(m_CurrencyIndex)].Get();
        for (size_t i = 0; i < m_AffectationCurrencies.size(); ++i)
            if (m_AffectationCurrencies[i].Get() == chosen) selected = static_cast<int32_t>(i);
    }
    if (AffectationUI* panel = m_AffectationUI.Get()) {
        panel->Clear();
        std::vector<CurrencyData*> offered;
        for (const engine::Ref<CurrencyData>& data : m_AffectationCurrencies) offered.push_back(data.Get());
        panel->Init(this, offered, selected);
    }
}

void Revivable_HUBWorkerHouse::AffectationChosen(int32_t _Index) {
    // The position is checked against the list last built by Refresh, so choices must come from
    // that same list.
    if (_Index < 0 || _Index >= static_cast<int32_t>(m_AffectationCurrencies.size())) return;
    CurrencyData* chosen = m_AffectationCurrencies[static_cast<size_t>(_Index)].Get();
    if (HUB_Worker* worker = m_Worker.Get()) worker->SetNewAffectation(chosen);
    // The choice is stored as a position in the full list, which does not shift as resources
    // become available: picking position 1 from A, C out of A, B, C stores 2. If a resource is
    // listed twice, the last match wins.
    m_CurrencyIndex = -1;
    for (size_t i = 0; i < m_WorkerCurrencies.size(); ++i)
        if (m_WorkerCurrencies[i].Get() == chosen) m_CurrencyIndex = static_cast<int32_t>(i);
    // Saved before the event, so listeners that read the save find the new assignment.
    SaveAffectation();
    onWorkerAffectation.Invoke();
}

// --- Zone ---------------------------------------------------------------------------------

bool Revivable_HUBWorkerHouse::IsActive() { return GetGameObject()->ActiveInHierarchy(); }

void Revivable_HUBWorkerHouse::OnEnter(int32_t _Index) {
    Revivable_Repairable::OnEnter(_Index);
    // Nothing to do at a house whose worker has not been rescued and which is not alive.
    if (GetGameObject()->Layer() == m_DefaultLayer && m_DefaultLayer != m_TriggerLayer) return;
    OnEnter();
}

void Revivable_HUBWorkerHouse::OnExit(int32_t _Index) {
    Revivable_Repairable::OnExit(_Index);
    OnExit();
}

void Revivable_HUBWorkerHouse::OnEnter() {
    // The panel's content is refreshed before the branches below, so it is current by the time it
    // is shown.
    Refresh();
    HUB_Worker* worker = m_Worker.Get();
    // An unsaved worker gets the bubble and nothing else, even if the house is otherwise ready.
    // The flag lets OnExit hide only what was shown.
    if (!worker || !worker->m_IsSaved) {
        if (WorldBuildingInfoBuble* info = m_InfoUI.Get()) info->Show();
        m_IsInfoShown = true;
        return;
    }
    if (!m_IsRepaired) return;
    if (AffectationUI* panel = m_AffectationUI.Get()) panel->Show();
    // Must be set before RefreshUpgrade, which reads it to decide whether the button is visible.
    m_IsPanelShown = true;
    RefreshUpgrade(m_IsRVAvailable);
}

void Revivable_HUBWorkerHouse::OnExit() {
    HUB_Worker* worker = m_Worker.Get();
    if (!worker || !worker->m_IsSaved) {
        if (m_IsInfoShown)
            if (WorldBuildingInfoBuble* info = m_InfoUI.Get()) info->Hide();
        m_IsInfoShown = false;
        return;
    }
    if (m_IsPanelShown)
        if (AffectationUI* panel = m_AffectationUI.Get()) panel->Hide();
    m_IsPanelShown = false;
    // Leaving changes visibility alone; the other button values stay as they are, and the event
    // redraws the button.
    m_UpgradeUI.m_Visible = false;
    onUIChanged.Invoke();
}

// --- Capacity and upgrade -----------------------------------------------------------------

void Revivable_HUBWorkerHouse::RefreshUpgrade(bool _IsRVAvailable) {
    // Currency and ad callbacks arrive at any stage, so an unrepaired house ignores them here.
    if (!m_IsRepaired) return;
    LevelUpgradeData* data = m_UpgradeData.Get();
    // The table value is a float but the capacity is a whole number, so 7.6 becomes 8. Reapplying
    // it on every refresh keeps the worker in step with the level.
    if (HUB_Worker* worker = m_Worker.Get(); worker && data)
        worker->SetWorkerCapacity(engine::Mathf::RoundToInt(data->GetValue(LevelUpgrade::HUB_WORKER_CAPACITY, GetGameObject())));
    // Fills the state first, since the visibility set next reads the fresh m_IsMax and replaces
    // the m_Visible left by this call. Reaching the last level therefore removes the button on the
    // following refresh.
    MachineUpgrade::Refresh(m_UpgradeUI, data, GetGameObject(), _IsRVAvailable);
    // A locked progression shows no button: nothing could be bought with it.
    m_UpgradeUI.m_Visible = m_IsPanelShown && !m_UpgradeUI.m_IsMax && data && data->IsUnlocked(GetGameObject());
    onUIChanged.Invoke();
}

void Revivable_HUBWorkerHouse::OnUpgradeRVAvailable(bool _Available) {
    // Remembered because refreshes with other causes, such as a currency change, have to pass the
    // ad state too.
    m_IsRVAvailable = _Available;
    RefreshUpgrade(_Available);
}

void Revivable_HUBWorkerHouse::OnUpgradeButton() {
    // The payment result tells whether the level can be raised immediately. When it cannot, the
    // upgrade can still come later through the reward callback, which also calls Upgrade.
    MachineUpgrade::Payment payment =
        MachineUpgrade::Pay(m_UpgradeData.Get(), GetGameObject(), c_UpgradeRVName, m_IsRVAvailable,
                            RVCallback(this, &Revivable_HUBWorkerHouse::OnUpgradeRewardGranted),
                            RVCallback(this, &Revivable_HUBWorkerHouse::OnUpgradeRVFailed));
    if (MachineUpgrade::UpgradesNow(payment)) Upgrade();
}

void Revivable_HUBWorkerHouse::Upgrade() {
    LevelUpgradeData* data = m_UpgradeData.Get();
    // The last level takes no more.
    if (data && data->IsMax(GetGameObject())) return;
    // The refresh is passed as a callback timed after the floating texts, and onUpgrade fires only
    // if Apply reports success.
    if (MachineUpgrade::Apply(*this, data, FloatingTexts(), [this] { RefreshUpgrade(m_IsRVAvailable); },
                              MachineUpgrade::RefreshAt::AfterTexts, m_SoundManager.Get()))
        onUpgrade.Invoke();
}

// Plays the floating texts alone, without touching the level or the payment.
void Revivable_HUBWorkerHouse::PlayUpgradeEffect() { StartRoutine(MachineUpgrade::FloatTexts(GetTransform(), FloatingTexts())); }

UpgradeTexts Revivable_HUBWorkerHouse::FloatingTexts() const { return {m_UpgradeTextEffect, m_UpgradeLocaKeys, true}; }

void Revivable_HUBWorkerHouse::Fields(engine::FieldVisitor& _Visitor) {
    // The base fields go first, then the designer-set ones. Run-time state such as m_CurrencyIndex
    // is left out because Start restores it from the save.
    Revivable_Repairable::Fields(_Visitor);
    _Visitor.Field("m_Worker", m_Worker);
    _Visitor.Field("m_AffectationUIPrefab", m_AffectationUIPrefab);
    _Visitor.Field("m_InfoUIPrefab", m_InfoUIPrefab);
    _Visitor.Field("m_UpgradeUIPrefab", m_UpgradeUIPrefab);
    _Visitor.Field("m_InfoUIText", m_InfoUIText);
    _Visitor.Field("m_SpawnPoint", m_SpawnPoint);
    _Visitor.Field("m_UpgradeData", m_UpgradeData);
    _Visitor.Field("m_UpgradeTextEffect", m_UpgradeTextEffect);
    _Visitor.Field("m_WorkerCurrencies", m_WorkerCurrencies);
    _Visitor.Field("m_AffectationUILocalPos", m_AffectationUILocalPos);
    _Visitor.Field("m_UpgradeUILocalPos", m_UpgradeUILocalPos);
    _Visitor.Field("m_InfoUILocalPos", m_InfoUILocalPos);
    _Visitor.Field("m_AffectationUIOffsets", m_AffectationUIOffsets);
    _Visitor.Field("m_UpgradeUIOffsets", m_UpgradeUIOffsets);
    _Visitor.Field("m_InfoUIOffsets", m_InfoUIOffsets);
    _Visitor.Field("m_UpgradeLocaKeys", m_UpgradeLocaKeys);
}
