/*
 * Splits an enemy's behaviour over two ticks: Update judges range, fires and turns the body, while
 * FixedUpdate walks the path. Both switch modes through ChangeState, which swaps the animation
 * trigger and asks for a new path whenever a walk begins. Walking and aiming only write
 * m_TargetDir; the end of Update turns the body towards it smoothly. Damage arrives separately
 * through TakeDamage, and once it brings DIE, neither tick moves the enemy or fires again while
 * DeathRoutine removes the body.
 */
#include "gameplay/player/Combat/EnemyBase.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/AttackManager.h"
#include "gameplay/player/Combat/Bullet.h"
#include "gameplay/player/Player.h"
#include "ui/World/LifeBar.h"

using engine::Quaternion;
using engine::Vector3;

// The life is read from the parameter, not from m_Style, because m_LifeBase is declared first and
// is initialised before m_Style holds anything.
EnemyBase::EnemyBase(const Style& _Style) : m_LifeBase(_Style.m_LifeBase), m_Style(_Style) {}

// Kept apart from TriggerFields so that a kind can visit its own fields between the two groups, as
// Enemy does with m_Rewards.
void EnemyBase::CombatFields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_LifeBase", m_LifeBase);
    _Visitor.Field("m_HitRadius", m_HitRadius);
    _Visitor.Field("m_MoveSpeed", m_MoveSpeed);
    _Visitor.Field("m_RotationLerp", m_RotationLerp);
    _Visitor.Field("m_AttackFirerate", m_AttackFirerate);
    _Visitor.Field("m_AttackRange", m_AttackRange);
    _Visitor.Field("m_AttackOutRange", m_AttackOutRange);
    _Visitor.Field("m_BulletSpeed", m_BulletSpeed);
    _Visitor.Field("m_BulletDamage", m_BulletDamage);
}

void EnemyBase::TriggerFields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_IdleTrigger", m_IdleTrigger);
    _Visitor.Field("m_WalkTrigger", m_WalkTrigger);
    _Visitor.Field("m_AttackTrigger", m_AttackTrigger);
    _Visitor.Field("m_DieTrigger", m_DieTrigger);
}

// --- Lifecycle ---------------------------------------------------------------------------

void EnemyBase::Awake() {
    // The life and the start spot are not set here; a kind fills them in its own Awake, as Enemy
    // does right after calling this one.
    m_Player = SingletonMB<Player>::Instance();
    m_SaveManager = SingletonMB<SaveManager>::Instance();
    m_AttackManager = SingletonMB<AttackManager>::Instance();
    // An empty path makes GoToTarget return false without moving until a walking state asks for a
    // real one.
    m_Navigation = {};
    if (AttackManager* attacks = m_AttackManager.Get()) attacks->RegisterAttack(this);
}

void EnemyBase::OnDestroy() {
    if (AttackManager* attacks = m_AttackManager.Get()) attacks->UnregisterAttack(this);
}

// --- States ------------------------------------------------------------------------------

void EnemyBase::ResetTriggers() {
    // Clears the four triggers before the next is set, so a request left over from an earlier
    // state cannot compete with the new one.
    engine::Animator* animator = m_Animator.Get();
    if (!animator) return;
    animator->ResetTrigger(m_IdleTrigger);
    animator->ResetTrigger(m_WalkTrigger);
    animator->ResetTrigger(m_AttackTrigger);
    animator->ResetTrigger(m_DieTrigger);
}

void EnemyBase::SetTrigger(const std::string& _Name) {
    if (engine::Animator* animator = m_Animator.Get()) animator->SetTrigger(_Name);
}

// m_State keeps the old value until near the end, so the hooks called on the way still read the
// state being left. Nothing filters out a change to the current state: an Enemy hit again while
// chasing re-enters GO_TO_TARGET and gets a new path.
void EnemyBase::ChangeState(State _State) {
    LifeBar* bar = m_LifeBar.Get();
    if (bar) bar->m_RefreshOnUpdate = _State != State::IDLE;
    // Tests the state being left. Going from IDLE to IDLE, as Enemy::Awake does, shows the bar
    // here and hides it again in the switch, so it ends up hidden.
    if (m_State == State::IDLE) {
        if (bar) bar->SetVisible(true);
        OnLeaveIdle();
    }
    ResetTriggers();
    switch (_State) {
        case State::IDLE:
            SetTrigger(m_IdleTrigger);
            if (bar) bar->SetVisible(false);
            break;
        case State::GO_TO_TARGET:
        case State::RETURN_TO_SPOT:
            // The path still held may lead to the previous destination; the flag makes the next
            // GoToTarget call replace it.
            m_Navigation.m_NeedToComputePath = true;
            SetTrigger(m_WalkTrigger);
            break;
        case State::ATTACKING:
            SetTrigger(m_AttackTrigger);
            break;
        case State::DIE:
            SetTrigger(m_DieTrigger);
            if (bar) engine::Object::Destroy(bar->GetGameObject());
            // The routine opens with a wait, so the body keeps its size while the rest of this
            // change completes.
            StartRoutine(DeathRoutine());
            break;
    }
    OnEnterState(_State);
    m_State = _State;
    // Raised once the state says dead, so listeners already read IsDead() as true.
    if (_State == State::DIE) OnDied();
}

// After the delay the body shrinks to a hundredth of its scale in about half a second, since the
// fraction grows by 2 per second. With frames of 0.125 s it gains 0.25 a pass and ends on the
// fourth, about 3 s after death in total.
engine::Routine EnemyBase::DeathRoutine() {
    co_await engine::WaitForSeconds(c_DeathDelay);
    engine::Transform* tr = GetTransform();
    const Vector3 from = tr->LocalScale();
    float fraction = 0.0f;
    while (true) {
        fraction += 2.0f * engine::Time::DeltaTime();
        tr->SetLocalScale(Vector3::Lerp(from, from * 0.01f, fraction));
        if (fraction >= 1.0f) break;
        co_await engine::NextFrame();
    }
    engine::Object::Destroy(GetGameObject());
}

// --- Combat ------------------------------------------------------------------------------

Vector3 EnemyBase::GetAttackPosition() { return GetTransform()->Position(); }

// Half a unit above the position, so shots are aimed at the body and not at its base.
Vector3 EnemyBase::GetAttackTarget() { return GetTransform()->Position() + Vector3::Up() * 0.5f; }

// With a life of 60 and hits of 10, the first leaves 50 and a bar at about 0.83; the sixth leaves
// 0 and kills. Later hits return at once, so the death steps are not repeated from here.
void EnemyBase::TakeDamage(IAttack* _Attacker, float _Damage) {
    if (m_State == State::DIE) return;
    // Comes before the damage, so even a killing hit first turns an Enemy on its attacker; DIE
    // then replaces that fighting state.
    OnHitBy(_Attacker);
    m_Life -= _Damage;
    if (m_Life <= 0.0f) ChangeState(State::DIE);
    if (LifeBar* bar = m_LifeBar.Get()) {
        // The check on the full life avoids a division by zero, and the clamp keeps the bar at 0
        // when the last hit takes the life below it.
        const float full = FullLife();
        bar->SetFillAmount(full > 0.0f ? engine::Mathf::Clamp01(m_Life / full) : 0.0f);
    }
    OnHitTaken();
}

void EnemyBase::Fire(IAttack* _Target) {
    if (m_BulletPrefab) {
        engine::Transform* tr = GetTransform();
        if (Bullet* bullet = engine::Instantiate(m_BulletPrefab, tr->Position(), Quaternion::Identity())) {
            if (m_Style.m_BulletsTakeItsScale) bullet->GetTransform()->SetLocalScale(tr->LocalScale());
            bullet->Launch(this, _Target, m_BulletSpeed, m_BulletDamage);
        }
    }
    // Stamped even when no bullet was created, so the firing rhythm is the same with or without a
    // prefab.
    m_AttackTime = engine::Time::GameTime();
}

void EnemyBase::Update() {
    IAttack* target = m_AttackTarget.Get();
    if (m_State == State::GO_TO_TARGET || m_State == State::ATTACKING) {
        // The 0 used without a target decides nothing, because the missing target is tested first.
        // With the default ranges, a target 4 away is shot at, one at 6 is chased, and one at 13
        // is given up.
        float distance = target ? EnemyNavigation::HorizontalDistance(target->GetAttackPosition(), GetAttackPosition()) : 0.0f;
        if (!target || target->IsDead() || distance > m_AttackOutRange) {
            ChangeState(State::RETURN_TO_SPOT);
        } else if (m_State == State::ATTACKING) {
            // Each frame does one of three things: chase, fire or aim. A frame that fires keeps
            // the direction of the frame before.
            if (distance > m_AttackRange)
                ChangeState(State::GO_TO_TARGET);
            else if (engine::Time::GameTime() - m_AttackTime > m_AttackFirerate)
                Fire(target);
            else
                m_TargetDir = m_Style.m_AimsWithHeight
                                  ? EnemyNavigation::Direction(GetAttackPosition(), target->GetAttackPosition())
                                  : EnemyNavigation::HorizontalDirection(GetAttackPosition(), target->GetAttackPosition());
        }
    }
    // Runs in every state, DIE included, which lets Enemy keep its listing with the astronaut up
    // to date outside a fight too.
    AfterChaseStep();
    // Directions are either unit length or zero; a zero one gives no facing, so the body keeps its
    // rotation.
    if (m_TargetDir.SqrMagnitude() > 0.1f) {
        engine::Transform* tr = GetTransform();
        Quaternion wanted = Quaternion::LookRotation(m_TargetDir, Vector3::Up());
        tr->SetRotation(Quaternion::Slerp(tr->Rotation(), wanted, engine::Time::DeltaTime() * m_RotationLerp));
    }
}

// Stopping half a unit inside the attack range (4.5 for a range of 5) leaves the target some room
// to move before Update starts the chase again.
void EnemyBase::FixedUpdate() {
    if (m_State == State::RETURN_TO_SPOT) {
        if (GoToTarget(m_StartSpot, m_Style.m_HomeTolerance)) ChangeState(State::IDLE);
    } else if (m_State == State::GO_TO_TARGET) {
        IAttack* target = m_AttackTarget.Get();
        if (!target || target->IsDead())
            ChangeState(State::RETURN_TO_SPOT);
        else if (GoToTarget(target->GetAttackPosition(), m_AttackRange - 0.5f))
            ChangeState(State::ATTACKING);
    }
}

// m_TargetDir goes in by reference, so each step also tells Update where to face. At speed 3, a
// tick of 0.02 s gives a step of 0.06.
bool EnemyBase::GoToTarget(Vector3 _Target, float _Tolerance) {
    return EnemyNavigation::GoToTarget(*GetTransform(), m_Navigation, _Target, _Tolerance,
                                       m_MoveSpeed * engine::Time::DeltaTime(), m_TargetDir, m_Style.m_AimsWithHeight);
}
