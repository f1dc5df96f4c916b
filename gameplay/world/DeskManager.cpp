#include "gameplay/world/DeskManager.h"

#include <algorithm>

#include "engine/Resources.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "gameplay/player/UpgradeData.h"

OUTPOST_REGISTER_COMPONENT(DeskManager)

void DeskManager::Awake() {
    m_Upgrades.clear();
    for (UpgradeData* data : engine::Resources::LoadAll<UpgradeData>("Upgrades")) m_Upgrades.emplace_back(data);
    std::stable_sort(m_Upgrades.begin(), m_Upgrades.end(),
                     [](const engine::Ref<UpgradeData>& _A, const engine::Ref<UpgradeData>& _B) {
                         return _A->m_Order < _B->m_Order;
                     });
    m_PhaseListener = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void DeskManager::OnDestroy() {
    m_PhaseListener.Unsubscribe();
    SingletonMB<DeskManager>::OnDestroy();
}

void DeskManager::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
    (void)_Old;
    if (_New == GamePhase::GAME) InitUpgrades();
}

void DeskManager::InitUpgrades() {
    for (const engine::Ref<UpgradeData>& ref : std::vector<engine::Ref<UpgradeData>>(m_Upgrades))
        if (UpgradeData* data = ref.Get()) onUpgrade.Invoke(data, data->GetLevel(), data->GetValue(), true);
}
