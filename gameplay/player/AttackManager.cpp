/*
 * Keeps the list of combat participants that targeting searches, and pays out reward packs over
 * time. Participants add and remove themselves through the register calls, and the search walks
 * the list linearly, passing over empty references. Rewards run as a routine, independent of the
 * list.
 */
#include "gameplay/player/AttackManager.h"

#include <algorithm>

#include "engine/TypeRegistration.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"

OUTPOST_REGISTER_COMPONENT(AttackManager)

void AttackManager::Awake() {
    m_Player = SingletonMB<Player>::Instance();
    m_TrackerManager = SingletonMB<TrackerManager>::Instance();
}

void AttackManager::RegisterAttack(IAttack* _IAttack) {
    if (_IAttack) m_Attacks.emplace_back(_IAttack);
}

void AttackManager::UnregisterAttack(IAttack* _IAttack) {
    // Compared by the object made from, so a participant being destroyed still finds itself.
    const void* key = engine::Ref<IAttack>(_IAttack).Key();
    if (!key) return;
    auto it = std::find_if(m_Attacks.begin(), m_Attacks.end(),
                           [key](const engine::Ref<IAttack>& _A) { return _A.Key() == key; });
    if (it != m_Attacks.end()) m_Attacks.erase(it);
}

IAttack* AttackManager::FindNearestAttack(int32_t _TeamIndex, engine::Vector3 _From, float _Range) {
    IAttack* best = nullptr;
    float bestDistance = 0.0f;
    for (const engine::Ref<IAttack>& entry : m_Attacks) {
        IAttack* attack = entry.Get();
        if (!attack || attack->IsDead() || attack->GetAttackTeam() == _TeamIndex) continue;
        float distance = engine::Vector3::Distance(_From, attack->GetAttackPosition());
        if (distance > _Range) continue;
        // The strict comparison keeps the earlier entry on a tie. With range 4 and distances 5, 3
        // and 3, the first is out of range, the second is taken and the third does not replace it.
        if (!best || distance < bestDistance) {
            best = attack;
            bestDistance = distance;
        }
    }
    return best;
}

void AttackManager::GiveReward(engine::Vector3 _FromPos, std::vector<CurrencyPack> _Rewards) {
    StartRoutine(GiveRewardRoutine(_FromPos, std::move(_Rewards)));
}

// The pack list is taken by value because the routine outlives the call that started it; a
// reference would dangle after the first wait.
engine::Routine AttackManager::GiveRewardRoutine(engine::Vector3 _FromPos, std::vector<CurrencyPack> _Rewards) {
    for (const CurrencyPack& pack : _Rewards) {
        CurrencyData* data = pack.m_Data.Get();
        if (TrackerManager* tracker = m_TrackerManager.Get())
            tracker->SendResourceEvent(TrackerManager::ResourceFlowType::Source, "Soft", pack.m_Amount, "Ennemies",
                                       data ? data->m_SaveKey : std::string());
        // Looked up again for each pack in case no astronaut was found earlier. Without one the
        // pack is reported but not paid.
        if (!m_Player) m_Player = SingletonMB<Player>::Instance();
        if (Player* player = m_Player.Get()) player->GiveCurrency(data, pack.m_Amount, true, true, _FromPos);
        co_await engine::WaitForSeconds(c_RewardPackDelay);
    }
}
