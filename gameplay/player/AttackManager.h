#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "framework/Singleton/SingletonMB.h"
#include "gameplay/player/IAttack.h"

// The registry of every combat participant, from its creation to its destruction. For now
// the registry and its nearest-opponent query; the older enemies' reward payout comes with
// the enemies.
class AttackManager : public SingletonMB<AttackManager> {
public:
    std::vector<engine::Ref<IAttack>> m_Attacks;

    // Appends it (no duplicate check).
    void RegisterAttack(IAttack* _IAttack) { m_Attacks.emplace_back(_IAttack); }
    // Removes its first occurrence.
    void UnregisterAttack(IAttack* _IAttack);
    // The nearest living participant of another team than `_TeamIndex` within `_Range` of
    // `_From`, or null.
    IAttack* FindNearestAttack(int32_t _TeamIndex, engine::Vector3 _From, float _Range);
};
