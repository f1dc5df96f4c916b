#pragma once

#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Vector3.h"
#include "engine/animation/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/player/Combat/EnemyNavigation.h"
#include "gameplay/player/IAttack.h"
#include "gameplay/player/ITrigger.h"

class AttackManager;
class BonusManager;
class Bullet;
class CurrencyData;
class LifeBar;
class Level;
class BonusData;
class Player;
class SaveManager;

// The enemy that guards a round zone (team 1). It waits at its spot with its zone shown;
// when the astronaut walks in, it chases it over the navigation mesh, shoots at it at its
// rhythm, gives up beyond its out range and walks back to its spot. Enemy spots create it,
// respawn it and pay its kill reward.
class NewEnemy : public engine::Behaviour, public IAttack, public ITrigger {
public:
    enum class State : int32_t { IDLE = 0, GO_TO_TARGET = 1, ATTACKING = 2, RETURN_TO_SPOT = 3, DIE = 4 };

    // Seconds a dead body lies before it shrinks away.
    static constexpr float c_DeathDelay = 2.5f;
    static constexpr const char* c_LifeBonusKey = "PermaBonus_EnemyLife";

    // Designer-set.
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<LifeBar> m_LifeBar;
    engine::TemplateRef<Bullet> m_BulletPrefab;
    engine::Ref<engine::GameObject> m_BagModel;
    engine::TemplateRef<engine::GameObject> m_TriggerZonePrefab;
    float m_LifeBase = 100.0f;
    float m_HitRadius = 0.6f;
    float m_MoveSpeed = 3.0f;
    float m_RotationLerp = 8.0f;
    float m_AttackFirerate = 1.0f;
    float m_AttackRange = 5.0f;
    float m_AttackOutRange = 12.0f;
    float m_BulletSpeed = 12.0f;
    int32_t m_BulletDamage = 10;
    engine::Ref<engine::SphereCollider> m_TriggerCollider;
    float m_TriggerRadius = 4.0f;
    float m_StartAttackDelay = 0.5f;
    engine::Ref<CurrencyData> m_RewardData;
    int32_t m_BaseRewardAmount = 4;
    std::string m_IdleTrigger = "Idle";
    std::string m_WalkTrigger = "Walk";
    std::string m_AttackTrigger = "Attack";
    std::string m_DieTrigger = "Die";

    // Run time.
    State m_State = State::IDLE;
    engine::Ref<IAttack> m_AttackTarget;
    float m_Life = 0.0f;
    float m_TotalLife = 0.0f;
    engine::Vector3 m_StartSpot;
    float m_AttackTime = 0.0f;
    EnemyNavigation::PathState m_Navigation;
    engine::Vector3 m_TargetDir;
    engine::Ref<engine::GameObject> m_TriggerZoneInstance;

    // Raised once when the enemy dies (immediate: false).
    engine::Event<NewEnemy*, bool> onDied;
    // Raised after every hit.
    engine::Event<NewEnemy*> onHit;

    void ChangeState(State _State);
    State GetState() const { return m_State; }
    // One movement step along the path; true on arrival.
    bool GoToTarget(engine::Vector3 _Target, float _Tolerance);

    // IAttack.
    int32_t GetAttackTeam() override { return c_EnemyTeam; }
    engine::Vector3 GetAttackPosition() override;
    engine::Vector3 GetAttackTarget() override;
    bool IsDead() override { return m_State == State::DIE; }
    void TakeDamage(IAttack* _Attacker, float _Damage) override;
    float GetToleranceDistance() override { return m_HitRadius; }

    // ITrigger: the guarded zone.
    bool IsActive() override;
    void OnEnter() override;
    void OnStopInside() override {}
    void OnExit() override {}
    bool IsSafeZone() override { return false; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnPermaBonusActivated(const BonusData* _Data);
    void ResetLife();
    bool TargetLost(IAttack* _Target) const;
    void Fire(IAttack* _Target);
    void ResetTriggers();
    void SetTrigger(const std::string& _Name);
    engine::Routine DeathRoutine();

    engine::Ref<Player> m_Player;
    engine::Ref<Level> m_Level;
    engine::Ref<BonusManager> m_BonusManager;
    engine::Ref<SaveManager> m_SaveManager;
    engine::Ref<AttackManager> m_AttackManager;
    engine::Subscription m_PermaBonusListener;
};
