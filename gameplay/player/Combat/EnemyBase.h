#pragma once

#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Vector3.h"
#include "engine/animation/Animator.h"
#include "gameplay/player/Combat/EnemyNavigation.h"
#include "gameplay/player/IAttack.h"

class AttackManager;
class Bullet;
class LifeBar;
class Player;
class SaveManager;

// What both enemy kinds are made of (team 1): their combat and animation fields, the five
// states with their animation triggers and life bar, the chase over the navigation mesh,
// the shots at its rhythm, the walk back to its spot, the hits and the shrinking death.
// Each kind adds how it comes to fight, what its death pays, and its own events.
class EnemyBase : public engine::Behaviour, public IAttack {
public:
    enum class State : int32_t { IDLE = 0, GO_TO_TARGET = 1, ATTACKING = 2, RETURN_TO_SPOT = 3, DIE = 4 };

    // Seconds a dead body lies before it shrinks away.
    static constexpr float c_DeathDelay = 2.5f;

    // Designer-set.
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<LifeBar> m_LifeBar;
    engine::TemplateRef<Bullet> m_BulletPrefab;
    float m_LifeBase;
    float m_HitRadius = 0.6f;
    float m_MoveSpeed = 3.0f;
    float m_RotationLerp = 8.0f;
    float m_AttackFirerate = 1.0f;
    float m_AttackRange = 5.0f;
    float m_AttackOutRange = 12.0f;
    float m_BulletSpeed = 12.0f;
    int32_t m_BulletDamage = 10;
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

    // Finds the astronaut, the save and the attack registry, and registers with the latter.
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    // Leaves the attack registry.
    void OnDestroy() override;

protected:
    // How a kind behaves in the shared steps.
    struct Style {
        float m_LifeBase;            // the designer's life, by default
        bool m_AimsWithHeight;       // faces its target in full 3-D, not only on the ground plane
        float m_HomeTolerance;       // how near its spot the walk back ends
        bool m_BulletsTakeItsScale;  // its bullets are scaled as it is
    };
    explicit EnemyBase(const Style& _Style);

    // The fields from m_LifeBase to m_BulletDamage, and the four animation triggers, for the
    // kinds' own field lists.
    void CombatFields(engine::FieldVisitor& _Visitor);
    void TriggerFields(engine::FieldVisitor& _Visitor);

    // Extra steps of a state change, each before the new state is set: leaving IDLE (also
    // when IDLE is entered again), then entering `_State` after its trigger is set.
    virtual void OnLeaveIdle() {}
    virtual void OnEnterState(State _State) { (void)_State; }
    // Once the state reads DIE.
    virtual void OnDied() = 0;
    // A hit before its damage counts.
    virtual void OnHitBy(IAttack* _Attacker) { (void)_Attacker; }
    // After a hit counted.
    virtual void OnHitTaken() = 0;
    // The life the bar shows the share of.
    virtual float FullLife() const = 0;
    // Each frame after the chase step, before it turns.
    virtual void AfterChaseStep() {}

    engine::Ref<Player> m_Player;
    engine::Ref<SaveManager> m_SaveManager;
    engine::Ref<AttackManager> m_AttackManager;

private:
    void ResetTriggers();
    void SetTrigger(const std::string& _Name);
    void Fire(IAttack* _Target);
    engine::Routine DeathRoutine();

    Style m_Style;
};
