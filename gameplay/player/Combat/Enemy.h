#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Vector3.h"
#include "engine/animation/Animator.h"
#include "gameplay/player/Combat/EnemyNavigation.h"
#include "gameplay/player/CurrencyPack.h"
#include "gameplay/player/IAttack.h"

class AttackManager;
class Bullet;
class LifeBar;
class Player;
class SaveManager;

// The older enemy kind, placed directly in a level (team 1). It has no zone: it offers
// itself to the astronaut as a target once the astronaut is within shooting range, fights
// back once hit, pays its reward list when killed, and keeps its death in the level save,
// so kill-count blockers and kill missions count it across reloads.
class Enemy : public engine::Behaviour, public IAttack {
public:
    enum class State : int32_t { IDLE = 0, GO_TO_TARGET = 1, ATTACKING = 2, RETURN_TO_SPOT = 3, DIE = 4 };

    // Save family of the kill.
    static constexpr const char* c_SaveFamily = "Enemy";

    // Designer-set.
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<LifeBar> m_LifeBar;
    engine::TemplateRef<Bullet> m_BulletPrefab;
    float m_LifeBase = 60.0f;
    float m_HitRadius = 0.6f;
    float m_MoveSpeed = 3.0f;
    float m_RotationLerp = 8.0f;
    float m_AttackFirerate = 1.0f;
    float m_AttackRange = 5.0f;
    float m_AttackOutRange = 12.0f;
    float m_BulletSpeed = 12.0f;
    int32_t m_BulletDamage = 10;
    std::vector<CurrencyPack> m_Rewards;
    std::string m_IdleTrigger = "Idle";
    std::string m_WalkTrigger = "Walk";
    std::string m_AttackTrigger = "Attack";
    std::string m_DieTrigger = "Die";

    // Run time.
    State m_State = State::IDLE;
    engine::Ref<IAttack> m_AttackTarget;
    float m_Life = 0.0f;
    engine::Vector3 m_StartSpot;
    float m_AttackTime = 0.0f;
    EnemyNavigation::PathState m_Navigation;
    engine::Vector3 m_TargetDir;

    // Raised once when the enemy dies; immediate when the death was read from the save.
    engine::Event<Enemy*, bool> onDied;
    // Raised after every hit.
    engine::Event<Enemy*> onHit;

    void ChangeState(State _State);
    State GetState() const { return m_State; }
    bool GoToTarget(engine::Vector3 _Target, float _Tolerance);
    // Makes it fight that participant.
    void Attack(IAttack* _Target);
    // True while the astronaut lists it as an attacker (it can be shot).
    bool IsListedByPlayer() const { return m_IsListedByPlayer; }

    // IAttack.
    int32_t GetAttackTeam() override { return c_EnemyTeam; }
    engine::Vector3 GetAttackPosition() override;
    engine::Vector3 GetAttackTarget() override;
    bool IsDead() override { return m_State == State::DIE; }
    void TakeDamage(IAttack* _Attacker, float _Damage) override;
    float GetToleranceDistance() override { return m_HitRadius; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void ResetTriggers();
    void SetTrigger(const std::string& _Name);
    void Fire(IAttack* _Target);
    void RefreshPlayerListing();
    engine::Routine DeathRoutine();

    engine::Ref<Player> m_Player;
    engine::Ref<SaveManager> m_SaveManager;
    engine::Ref<AttackManager> m_AttackManager;
    bool m_IsListedByPlayer = false;
};
