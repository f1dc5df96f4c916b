#pragma once

#include <cstdint>
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "framework/Singleton/SingletonMB.h"
#include "gameplay/player/CurrencyPack.h"
#include "gameplay/player/IAttack.h"

class Player;
class TrackerManager;

// Registry of every combat participant of the scene (the astronaut and every enemy, from
// creation to destruction), and the payer of an older enemy's reward list.
class AttackManager : public SingletonMB<AttackManager> {
public:
    // Seconds between two packs of a reward list.
    static constexpr float c_RewardPackDelay = 0.2f;

    // Appended in registration order; registering twice lists twice.
    void RegisterAttack(IAttack* _IAttack);
    // Removes the first occurrence.
    void UnregisterAttack(IAttack* _IAttack);
    // The nearest living participant of a team other than _TeamIndex whose attack position
    // lies within _Range of _From (a participant exactly at _Range qualifies; on equal
    // distances the earlier registered wins); null when none.
    IAttack* FindNearestAttack(int32_t _TeamIndex, engine::Vector3 _From, float _Range);
    // Pays the packs to the astronaut one after the other, c_RewardPackDelay apart, each with
    // its analytics event and its flight from _FromPos.
    void GiveReward(engine::Vector3 _FromPos, std::vector<CurrencyPack> _Rewards);

    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override { (void)_Visitor; }

    // Participants in registration order.
    std::vector<engine::Ref<IAttack>> m_Attacks;

private:
    engine::Routine GiveRewardRoutine(engine::Vector3 _FromPos, std::vector<CurrencyPack> _Rewards);

    engine::Ref<Player> m_Player;
    engine::Ref<TrackerManager> m_TrackerManager;
};
