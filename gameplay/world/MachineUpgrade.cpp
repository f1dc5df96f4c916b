#include "gameplay/world/MachineUpgrade.h"

#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/LevelUpgradeData.h"
#include "monetisation/Shop/IAPManager.h"

namespace MachineUpgrade {

bool HasRVTicket() { return IAPManager::HasRVTicket(); }

void Refresh(WorldUpgradeState& _State, const LevelUpgradeData* _Data, const engine::GameObject* _Object,
             bool _IsRVAvailable) {
    _State.m_IsRVAvailable = _IsRVAvailable;
    _State.m_HasRVTicket = HasRVTicket();
    if (!_Data) {
        _State.m_IsMax = true;
        return;
    }
    _State.m_IsMax = _Data->IsMax(_Object);
    _State.m_Level = _Data->GetLevel(_Object) + 1;
    LevelUpgradeData::CurrencyNeed need = _Data->GetNextNeed(_Object);
    _State.m_Icon = need.m_Data ? need.m_Data->m_Icon : engine::Ref<engine::Sprite>();
    _State.m_Price = need.m_Amount;
    _State.m_IsBuyable = _Data->CanUpgrade(_Object);
}

Payment Pay(const LevelUpgradeData* _Data, const engine::GameObject* _Object, const std::string& _RVName,
            bool _IsRVAvailable, RVCallback _OnReward, RVCallback _OnFailed) {
    // Checked before anything is taken: the upgrade itself would do nothing.
    if (!_Data || !_Data->IsUnlocked(_Object) || _Data->IsMax(_Object)) return Payment::None;
    if (_Data->CanUpgrade(_Object)) return _Data->SpendCurrencyNeeds(_Object) ? Payment::Paid : Payment::None;
    if (IAPManager::HasRVTicket()) {
        IAPManager::UseRVTicket(_RVName);
        return Payment::Ticket;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads || !_IsRVAvailable || ads->IsDailyRVLimitReached()) return Payment::None;
    ads->ShowRV(_RVName, std::move(_OnReward), std::move(_OnFailed));
    return Payment::Video;
}

}  // namespace MachineUpgrade
