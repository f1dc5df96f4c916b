#include "gameplay/player/Combat/Enemy.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/AttackManager.h"
#include "gameplay/player/Combat/Bullet.h"
#include "gameplay/player/Combat/NewEnemy.h"
#include "gameplay/player/Player.h"
#include "ui/World/LifeBar.h"

OUTPOST_REGISTER_COMPONENT(Enemy)

using engine::Quaternion;
using engine::Vector3;

void Enemy::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Animator", m_Animator);
    _Visitor.Field("m_LifeBar", m_LifeBar);
    _Visitor.Field("m_BulletPrefab", m_BulletPrefab);
    _Visitor.Field("m_LifeBase", m_LifeBase);
    _Visitor.Field("m_HitRadius", m_HitRadius);
    _Visitor.Field("m_MoveSpeed", m_MoveSpeed);
    _Visitor.Field("m_RotationLerp", m_RotationLerp);
    _Visitor.Field("m_AttackFirerate", m_AttackFirerate);
    _Visitor.Field("m_AttackRange", m_AttackRange);
    _Visitor.Field("m_AttackOutRange", m_AttackOutRange);
    _Visitor.Field("m_BulletSpeed", m_BulletSpeed);
    _Visitor.Field("m_BulletDamage", m_BulletDamage);
    _Visitor.Field("m_Rewards", m_Rewards);
    _Visitor.Field("m_IdleTrigger", m_IdleTrigger);
    _Visitor.Field("m_WalkTrigger", m_WalkTrigger);
    _Visitor.Field("m_AttackTrigger", m_AttackTrigger);
    _Visitor.Field("m_DieTrigger", m_DieTrigger);
}

// --- Lifecycle ---------------------------------------------------------------------------

void Enemy::Awake() {
    m_Player = SingletonMB<Player>::Instance();
    m_SaveManager = SingletonMB<SaveManager>::Instance();
    m_AttackManager = SingletonMB<AttackManager>::Instance();
    m_Life = m_LifeBase;
    m_StartSpot = GetTransform()->Position();
    m_Navigation = {};
    m_TargetDir = GetTransform()->Forward();
    ChangeState(State::IDLE);
    if (AttackManager* attacks = m_AttackManager.Get()) attacks->RegisterAttack(this);
}

void Enemy::Start() {
    SaveManager* save = m_SaveManager.Get();
    if (save && save->GetObjectState(c_SaveFamily, GetGameObject(), true) == 1) {
        m_State = State::DIE;
        onDied.Invoke(this, true);
        engine::Object::Destroy(GetGameObject());
    }
}

void Enemy::OnDestroy() {
    if (AttackManager* attacks = m_AttackManager.Get()) attacks->UnregisterAttack(this);
    if (m_IsListedByPlayer) {
        if (Player* player = m_Player.Get()) player->UnregisterAttacker(this);
        m_IsListedByPlayer = false;
    }
}

// --- States ------------------------------------------------------------------------------

void Enemy::ResetTriggers() {
    engine::Animator* animator = m_Animator.Get();
    if (!animator) return;
    animator->ResetTrigger(m_IdleTrigger);
    animator->ResetTrigger(m_WalkTrigger);
    animator->ResetTrigger(m_AttackTrigger);
    animator->ResetTrigger(m_DieTrigger);
}

void Enemy::SetTrigger(const std::string& _Name) {
    if (engine::Animator* animator = m_Animator.Get()) animator->SetTrigger(_Name);
}

void Enemy::ChangeState(State _State) {
    LifeBar* bar = m_LifeBar.Get();
    if (bar) bar->m_RefreshOnUpdate = _State != State::IDLE;
    if (m_State == State::IDLE && bar) bar->SetVisible(true);
    bool died = false;
    switch (_State) {
        case State::IDLE:
            ResetTriggers();
            SetTrigger(m_IdleTrigger);
            if (bar) bar->SetVisible(false);
            break;
        case State::GO_TO_TARGET:
            m_Navigation.m_NeedToComputePath = true;
            ResetTriggers();
            SetTrigger(m_WalkTrigger);
            break;
        case State::ATTACKING:
            ResetTriggers();
            SetTrigger(m_AttackTrigger);
            break;
        case State::RETURN_TO_SPOT:
            m_Navigation.m_NeedToComputePath = true;
            ResetTriggers();
            SetTrigger(m_WalkTrigger);
            break;
        case State::DIE:
            if (AttackManager* attacks = m_AttackManager.Get()) attacks->GiveReward(GetTransform()->Position(), m_Rewards);
            ResetTriggers();
            SetTrigger(m_DieTrigger);
            if (SaveManager* save = m_SaveManager.Get()) save->SetObjectState(c_SaveFamily, GetGameObject(), 1, true);
            if (bar) engine::Object::Destroy(bar->GetGameObject());
            StartRoutine(DeathRoutine());
            died = true;
            break;
    }
    m_State = _State;
    if (died) {
        RefreshPlayerListing();
        onDied.Invoke(this, false);
    }
}

engine::Routine Enemy::DeathRoutine() {
    co_await engine::WaitForSeconds(NewEnemy::c_DeathDelay);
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

Vector3 Enemy::GetAttackPosition() { return GetTransform()->Position(); }

Vector3 Enemy::GetAttackTarget() { return GetTransform()->Position() + Vector3::Up() * 0.5f; }

void Enemy::Attack(IAttack* _Target) {
    if (!_Target || m_State == State::DIE) return;
    m_AttackTarget = _Target;
    float distance = Vector3::Distance(GetAttackPosition(), _Target->GetAttackPosition());
    ChangeState(distance < m_AttackRange ? State::ATTACKING : State::GO_TO_TARGET);
}

void Enemy::TakeDamage(IAttack* _Attacker, float _Damage) {
    if (m_State == State::DIE) return;
    Attack(_Attacker);
    m_Life -= _Damage;
    if (m_Life <= 0.0f) ChangeState(State::DIE);
    if (LifeBar* bar = m_LifeBar.Get())
        bar->SetFillAmount(m_LifeBase > 0.0f ? engine::Mathf::Clamp01(m_Life / m_LifeBase) : 0.0f);
    onHit.Invoke(this);
}

// The astronaut only shoots at the attackers it lists. This enemy has no zone to tell it
// when to list, so it offers itself while the astronaut can reach it, and while it fights
// the astronaut; it withdraws when neither holds (or it died).
void Enemy::RefreshPlayerListing() {
    if (!m_Player && m_State != State::DIE) m_Player = SingletonMB<Player>::Instance();
    Player* player = m_Player.Get();
    bool wanted = false;
    if (player && !player->IsDead() && m_State != State::DIE) {
        bool fighting = (m_State == State::GO_TO_TARGET || m_State == State::ATTACKING) &&
                        m_AttackTarget.Get() == static_cast<IAttack*>(player);
        wanted = fighting || Vector3::Distance(GetAttackPosition(), player->GetAttackPosition()) <= player->m_AttackRangeBase;
    }
    if (wanted == m_IsListedByPlayer) return;
    m_IsListedByPlayer = wanted;
    if (!player) return;
    if (wanted)
        player->RegisterAttacker(this);
    else
        player->UnregisterAttacker(this);
}

void Enemy::Fire(IAttack* _Target) {
    if (m_BulletPrefab) {
        if (Bullet* bullet = engine::Instantiate(m_BulletPrefab, GetTransform()->Position(), Quaternion::Identity()))
            bullet->Launch(this, _Target, m_BulletSpeed, m_BulletDamage);
    }
    m_AttackTime = engine::Time::GameTime();
}

void Enemy::Update() {
    IAttack* target = m_AttackTarget.Get();
    if (m_State == State::GO_TO_TARGET || m_State == State::ATTACKING) {
        float distance = target ? EnemyNavigation::HorizontalDistance(target->GetAttackPosition(), GetAttackPosition()) : 0.0f;
        if (!target || target->IsDead() || distance > m_AttackOutRange) {
            ChangeState(State::RETURN_TO_SPOT);
        } else if (m_State == State::ATTACKING) {
            if (distance > m_AttackRange)
                ChangeState(State::GO_TO_TARGET);
            else if (engine::Time::GameTime() - m_AttackTime > m_AttackFirerate)
                Fire(target);
            else
                m_TargetDir = EnemyNavigation::Direction(GetAttackPosition(), target->GetAttackPosition());
        }
    }
    RefreshPlayerListing();
    if (m_TargetDir.SqrMagnitude() > 0.1f) {
        engine::Transform* tr = GetTransform();
        Quaternion wanted = Quaternion::LookRotation(m_TargetDir, Vector3::Up());
        tr->SetRotation(Quaternion::Slerp(tr->Rotation(), wanted, engine::Time::DeltaTime() * m_RotationLerp));
    }
}

void Enemy::FixedUpdate() {
    if (m_State == State::RETURN_TO_SPOT) {
        if (GoToTarget(m_StartSpot, 1.0f)) ChangeState(State::IDLE);
    } else if (m_State == State::GO_TO_TARGET) {
        IAttack* target = m_AttackTarget.Get();
        if (!target || target->IsDead())
            ChangeState(State::RETURN_TO_SPOT);
        else if (GoToTarget(target->GetAttackPosition(), m_AttackRange - 0.5f))
            ChangeState(State::ATTACKING);
    }
}

bool Enemy::GoToTarget(Vector3 _Target, float _Tolerance) {
    return EnemyNavigation::GoToTarget(*GetTransform(), m_Navigation, _Target, _Tolerance,
                                       m_MoveSpeed * engine::Time::DeltaTime(), m_TargetDir, true);
}
