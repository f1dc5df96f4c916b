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
#include "monetisation/Shop/IAPManager.h"

OUTPOST_REGISTER_COMPONENT(DeskManager)

void DeskManager::Awake() {
    LoadUpgrades();
    m_PhaseListener = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void DeskManager::Start() {
    if (AdManager* ads = AdManager::Instance()) {
        m_IsRVAvailable = ads->m_IsRVAvailable;
        m_RVAvailability = ads->onRewardedVideoAvailable.Subscribe([this](bool _A) { m_IsRVAvailable = _A; });
    }
}

void DeskManager::OnDestroy() {
    m_PhaseListener.Unsubscribe();
    m_RVAvailability.Unsubscribe();
    SingletonMB<DeskManager>::OnDestroy();
}

bool DeskManager::IsHidden(const UpgradeData* _Data) {
    return _Data->m_SaveKey == c_FireRateKey && DVR::NO_METAL_NO_ENNEMIS();
}

void DeskManager::LoadUpgrades() {
    m_Upgrades.clear();
    for (UpgradeData* data : engine::Resources::LoadAll<UpgradeData>("Upgrades"))
        if (data && !IsHidden(data)) m_Upgrades.emplace_back(data);
    std::stable_sort(m_Upgrades.begin(), m_Upgrades.end(),
                     [](const engine::Ref<UpgradeData>& _A, const engine::Ref<UpgradeData>& _B) {
                         return _A->m_Order < _B->m_Order;
                     });
}

void DeskManager::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
    if (_Old == GamePhase::LOADING && (_New == GamePhase::START_TRANSITION || _New == GamePhase::GAME)) LoadUpgrades();
    if (_New == GamePhase::GAME) InitUpgrades();
}

void DeskManager::InitUpgrades() {
    for (const engine::Ref<UpgradeData>& ref : std::vector<engine::Ref<UpgradeData>>(m_Upgrades))
        if (UpgradeData* data = ref.Get()) onUpgrade.Invoke(data, data->GetLevel(), data->GetValue(), true);
}

void DeskManager::Upgrade(UpgradeData* _Data, bool _IsInit) {
    if (!_Data) return;
    _Data->SpendCurrencyNeeds();
    _Data->Upgrade();
    if (SoundManager* sound = SingletonMB<SoundManager>::Instance()) sound->PlaySFX("PlayerUpgrade", 1.0f);
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance())
        tracker->SendUpgradeEvent(_Data->m_SaveKey, "Money", _Data->GetLevel());
    onUpgrade.Invoke(_Data, _Data->GetLevel(), _Data->GetValue(), _IsInit);
}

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
}

void DeskManager::OnBonusLevelButton(UpgradeData* _Data) {
    if (!_Data || _Data->IsMax()) return;
    engine::Ref<UpgradeData> data(_Data);
    if (IAPManager::HasRVTicket()) {
        IAPManager::UseRVTicket(c_BonusLevelTrigger);
        UpgradeBonus(_Data, 1, false);
    } else if (AdManager* ads = AdManager::Instance()) {
        ads->ShowRV(c_BonusLevelTrigger, RVCallback(this, std::function<void()>([this, data] {
                        if (UpgradeData* d = data.Get()) UpgradeBonus(d, 1, false);
                    })),
                    nullptr);
    }
}

UpgradeData* DeskManager::FindUpgrade(const std::string& _SaveKey) const {
    for (const engine::Ref<UpgradeData>& ref : m_Upgrades)
        if (ref && ref->m_SaveKey == _SaveKey) return ref.Get();
    return nullptr;
}

bool DeskManager::IsUpgradeMaxed(const std::string& _SaveKey) const {
    const UpgradeData* data = FindUpgrade(_SaveKey);
    return data && data->IsMax();
}
