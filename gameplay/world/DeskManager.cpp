/*
 * Turns purchases, free levels and activated bonuses into level changes on the upgrade assets,
 * then announces them through onUpgrade. The list is filled when loading ends and applied to
 * listeners when the GAME phase starts, so lookups by save key find nothing before that. Currency
 * and video availability events redraw the desk rows from the cached m_IsRVAvailable flag. The
 * view, sound and tracker are looked up at each use and may be absent, in which case the level
 * change still goes through.
 */
#include "gameplay/world/DeskManager.h"

#include <algorithm>

#include "engine/Resources.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Sound/SoundManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/UpgradeData.h"
#include "monetisation/Ads/AdManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/Views/DeskView.h"

OUTPOST_REGISTER_COMPONENT(DeskManager)

void DeskManager::Awake() {
    // The rows are built once the level is ready (the "FireRate" row reads a remote value).
    m_PhaseListener = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

// Bonuses and ads are followed only if their managers exist by now, as nothing here subscribes to
// them later.
void DeskManager::Start() {
    if (Player* player = SingletonMB<Player>::Instance()) Bind(player->m_Stack.Get());
    if (BonusManager* bonuses = BonusManager::Instance()) {
        m_BonusListener = bonuses->onBonusActivated.Subscribe(
            [this](Bonus* _Bonus, BonusData* _Data, engine::Vector3 _Position, bool _Enabled) {
                OnBonusActivated(_Bonus, _Data, _Position, _Enabled);
            });
    }
    if (AdManager* ads = AdManager::Instance()) {
        // The present availability is copied before subscribing, so rows drawn before the next
        // event already have it.
        m_IsRVAvailable = ads->m_IsRVAvailable;
        m_RVAvailability = ads->onRewardedVideoAvailable.Subscribe([this](bool _A) { OnRewardedVideoAvailable(_A); });
    }
}

// The handlers capture this, so they are dropped before the singleton itself is torn down.
void DeskManager::OnDestroy() {
    m_PhaseListener.Unsubscribe();
    m_RVAvailability.Unsubscribe();
    m_BonusListener.Unsubscribe();
    m_StackChanged.Unsubscribe();
    SingletonMB<DeskManager>::OnDestroy();
}

// A null stack leaves the present binding in place, and binding the same stack again does not
// subscribe twice.
void DeskManager::Bind(PlayerStack* _Stack) {
    if (!_Stack || m_PlayerStack.Get() == _Stack) return;
    m_PlayerStack = _Stack;
    m_StackChanged = _Stack->onCurrencyChanged.Subscribe([this] { OnCurrencyChanged(); });
}

void DeskManager::RefreshUpgradeRows() {
    if (DeskView* view = DeskView::Instance()) view->RefreshUpgrades(m_IsRVAvailable);
}

void DeskManager::OnRewardedVideoAvailable(bool _Available) {
    m_IsRVAvailable = _Available;
    RefreshUpgradeRows();
}

// Changes the view's rows and leaves m_Upgrades whole, so lookups and ApplyUpgrades still cover
// the full list. A null progression leaves the desk without rows.
void DeskManager::FilterUpgrade(UpgradeData* _Data) {
    DeskView* view = DeskView::Instance();
    if (!view) return;
    view->ClearUpgrades();
    if (_Data) view->RegisterUpgrade(_Data);
    view->RefreshUpgrades(m_IsRVAvailable);
}

// The key picks the progression, and for the bag the concrete data type gives the level count.
// Data of another type keeps a count of 0, which adds nothing.
void DeskManager::OnBonusActivated(Bonus*, BonusData* _Data, engine::Vector3, bool) {
    if (!_Data) return;
    if (_Data->m_BonusKey == "BagUpgrade") {
        int32_t count = 0;
        if (const auto* rv = dynamic_cast<const RVBonusData_BagUpgrade*>(_Data))
            count = rv->m_BonusLevelCount;
        else if (const auto* iap = dynamic_cast<const IAPBonusData_BagUpgrade*>(_Data))
            count = iap->m_BonusLevelCount;
        UpgradeData* stacking = FindUpgrade("Stacking");
        if (!stacking) return;
        // Only a count that fits is added; a finite bag near its end gets nothing.
        if (count > 0 && stacking->CanAddBonusLevel(count)) stacking->AddBonusLevel(count);
        onUpgrade.Invoke(stacking, stacking->GetLevel(), stacking->GetValue(), true);
        RefreshUpgradeRows();
    } else if (_Data->m_BonusKey == "ToolMaxOut") {
        UpgradeData* grinding = FindUpgrade("Grinding");
        if (!grinding) return;
        // An endless tool progression has no last step to fill: it keeps its level.
        if (const int32_t left = grinding->MaxBonusAddable(); left > 0) grinding->AddBonusLevel(left);
        onUpgrade.Invoke(grinding, grinding->GetLevel(), grinding->GetValue(), true);
    }
}

bool DeskManager::IsHidden(const UpgradeData* _Data) {
    return _Data->m_SaveKey == c_FireRateKey && DVR::NO_METAL_NO_ENNEMIS();
}

// Without a view the list is still built, since FindUpgrade and ApplyUpgrades depend on it.
// Calling this again starts from an empty list, so nothing is doubled.
void DeskManager::InitUpgrades() {
    DeskView* view = DeskView::Instance();
    if (view) view->ClearUpgrades();
    m_Upgrades.clear();
    for (UpgradeData* data : engine::Resources::LoadAll<UpgradeData>("Upgrades"))
        if (data && !IsHidden(data)) m_Upgrades.emplace_back(data);
    // Rows are registered in list order, so sorting comes first. The stable sort keeps
    // progressions with equal m_Order in the order they were loaded.
    std::stable_sort(m_Upgrades.begin(), m_Upgrades.end(),
                     [](const engine::Ref<UpgradeData>& _A, const engine::Ref<UpgradeData>& _B) {
                         return _A->m_Order < _B->m_Order;
                     });
    if (view)
        for (const engine::Ref<UpgradeData>& data : m_Upgrades) view->RegisterUpgrade(data.Get());
}

// A jump from LOADING straight to GAME runs both steps, list first, so that ApplyUpgrades has
// something to announce. Through START_TRANSITION the list is built there and announced one phase
// later. Entering GAME from another phase announces the existing list again without reloading it.
void DeskManager::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
    if (_Old == GamePhase::LOADING && (_New == GamePhase::START_TRANSITION || _New == GamePhase::GAME)) InitUpgrades();
    if (_New == GamePhase::GAME) {
        ApplyUpgrades();
        RefreshUpgradeRows();
    }
}

// Walks a copy of the list, so a listener that causes m_Upgrades to be rebuilt does not invalidate
// the loop.
void DeskManager::ApplyUpgrades() {
    for (const engine::Ref<UpgradeData>& ref : std::vector<engine::Ref<UpgradeData>>(m_Upgrades))
        if (UpgradeData* data = ref.Get()) onUpgrade.Invoke(data, data->GetLevel(), data->GetValue(), true);
}

// Affordability is not checked here, so the caller must have done so. Payment comes before the
// level step, and the level is read again afterwards, so the tracker and listeners get the new
// one.
void DeskManager::Upgrade(UpgradeData* _Data, bool _IsInit) {
    if (!_Data) return;
    _Data->SpendCurrencyNeeds();
    _Data->Upgrade();
    if (SoundManager* sound = SingletonMB<SoundManager>::Instance()) sound->PlaySFX("PlayerUpgrade", 1.0f);
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance())
        tracker->SendUpgradeEvent(_Data->m_SaveKey, "Money", _Data->GetLevel());
    onUpgrade.Invoke(_Data, _Data->GetLevel(), _Data->GetValue(), _IsInit);
    RefreshUpgradeRows();
}

// With 2 levels left and a _Count of 3, the first test fails and the 2 remaining levels are added.
// This differs from the bag bonus in OnBonusActivated, which adds its whole count or nothing. The
// caller settles the ticket or video; nothing is charged here.
void DeskManager::UpgradeBonus(UpgradeData* _Data, int32_t _Count, bool _IsInit) {
    if (!_Data) return;
    if (_Data->CanAddBonusLevel(_Count))
        _Data->AddBonusLevel(_Count);
    else if (const int32_t left = _Data->MaxBonusAddable(); left > 0)
        _Data->AddBonusLevel(left);
    if (SoundManager* sound = SingletonMB<SoundManager>::Instance()) sound->PlaySFX("PlayerUpgrade", 1.0f);
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance())
        tracker->SendUpgradeEvent(_Data->m_SaveKey, "RVOrIAP", _Data->GetLevel());
    onUpgrade.Invoke(_Data, _Data->GetLevel(), _Data->GetValue(), _IsInit);
    RefreshUpgradeRows();
}

// A maxed progression returns first, so it costs neither a ticket nor a video. A held ticket takes
// precedence over the video. For the save key "Stacking" the placement is "DeskUpgrade_Stacking".
void DeskManager::OnBonusLevelButton(UpgradeData* _Data) {
    if (!_Data || _Data->IsMax()) return;
    const std::string placement = c_BonusLevelPrefix + _Data->m_SaveKey;
    if (IAPManager::HasRVTicket()) {
        // The level first, then the ticket it costs.
        UpgradeBonus(_Data, 1, false);
        IAPManager::UseRVTicket(placement);
    } else if (AdManager* ads = AdManager::Instance()) {
        // The reward comes back through a callback, so the progression is held by a Ref and
        // checked again before the level is given.
        engine::Ref<UpgradeData> data(_Data);
        ads->ShowRV(placement, RVCallback(this, std::function<void()>([this, data] {
                        if (UpgradeData* d = data.Get()) UpgradeBonus(d, 1, false);
                    })),
                    nullptr);
    }
}

// Returns null for an unknown key and also for a progression that IsHidden kept out of the list,
// so callers must test the result.
UpgradeData* DeskManager::FindUpgrade(const std::string& _SaveKey) const {
    for (const engine::Ref<UpgradeData>& ref : m_Upgrades)
        if (ref && ref->m_SaveKey == _SaveKey) return ref.Get();
    return nullptr;
}

// A progression missing from the list counts as not maxed.
bool DeskManager::IsUpgradeMaxed(const std::string& _SaveKey) const {
    const UpgradeData* data = FindUpgrade(_SaveKey);
    return data && data->IsMax();
}
