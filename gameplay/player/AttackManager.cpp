#include "gameplay/player/AttackManager.h"

#include "engine/Object.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(AttackManager)

void AttackManager::UnregisterAttack(IAttack* _IAttack) {
    // Participants unregister while being destroyed, when their references already read
    // null: they are matched by the object they were made from.
    const void* key = dynamic_cast<const engine::Object*>(_IAttack);
    for (auto it = m_Attacks.begin(); it != m_Attacks.end(); ++it) {
        if (key && it->Key() == key) {
            m_Attacks.erase(it);
            return;
        }
    }
}

IAttack* AttackManager::FindNearestAttack(int32_t _TeamIndex, engine::Vector3 _From, float _Range) {
    IAttack* nearest = nullptr;
    float best = _Range;
    for (const engine::Ref<IAttack>& ref : m_Attacks) {
        IAttack* attack = ref.Get();
        if (!attack || attack->GetAttackTeam() == _TeamIndex || attack->IsDead()) continue;
        float distance = engine::Vector3::Distance(attack->GetAttackPosition(), _From);
        if (distance <= best) {
            best = distance;
            nearest = attack;
        }
    }
    return nearest;
}
