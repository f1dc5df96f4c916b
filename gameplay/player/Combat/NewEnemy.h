#pragma once

#include <cstdint>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/player/Combat/EnemyBase.h"
#include "gameplay/player/ITrigger.h"

class BonusManager;
class CurrencyData;
class Level;
class BonusData;
class PermaBonusData;

// The enemy that guards a round zone (team 1). It waits at its spot with its zone shown;
// when the astronaut walks in, it chases it over the navigation mesh, shoots at it at its
// rhythm, gives up beyond its out range and walks back to its spot. Enemy spots create it,
// respawn it and pay its kill reward.
class NewEnemy : public EnemyBase, public ITrigger {
public:
    static constexpr const char* c_LifeBonusKey = "PermaBonus_EnemyLife";

    NewEnemy();

    // Designer-set.
    engine::Ref<engine::GameObject> m_BagModel;
    engine::TemplateRef<engine::GameObject> m_TriggerZonePrefab;
    engine::Ref<engine::SphereCollider> m_TriggerCollider;
    float m_TriggerRadius = 4.0f;
    float m_StartAttackDelay = 0.5f;
    engine::Ref<CurrencyData> m_RewardData;
    int32_t m_BaseRewardAmount = 4;

    // Run time.
    float m_TotalLife = 0.0f;
    engine::Ref<engine::GameObject> m_TriggerZoneInstance;

    // Raised once when the enemy dies (immediate: false).
    engine::Event<NewEnemy*, bool> onDied;
    // Raised after every hit.
    engine::Event<NewEnemy*> onHit;

    // ITrigger: the guarded zone.
    bool IsActive() override;
    void OnEnter() override;
    void OnStopInside() override {}
    void OnExit() override {}
    bool IsSafeZone() override { return false; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    void OnLeaveIdle() override;
    void OnEnterState(State _State) override;
    void OnDied() override { onDied.Invoke(this, false); }
    void OnHitTaken() override { onHit.Invoke(this); }
    float FullLife() const override { return m_TotalLife; }

private:
    void OnPermaBonusActivated(const PermaBonusData* _Data);
    void ResetLife();

    engine::Ref<Level> m_Level;
    engine::Ref<BonusManager> m_BonusManager;
    engine::Subscription m_PermaBonusListener;
};
