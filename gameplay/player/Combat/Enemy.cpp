#include "gameplay/player/Combat/Enemy.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/AttackManager.h"
#include "gameplay/player/Combat/Bullet.h"
#include "gameplay/player/Player.h"
#include "ui/World/LifeBar.h"

OUTPOST_REGISTER_COMPONENT(Enemy)

using engine::Vector3;

// It aims with height, walks back to within 1 of its spot, and fires unscaled bullets.
Enemy::Enemy() : EnemyBase(Style{60.0f, true, 1.0f, false}) {}

void Enemy::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Animator", m_Animator);
    _Visitor.Field("m_LifeBar", m_LifeBar);
    _Visitor.Field("m_BulletPrefab", m_BulletPrefab);
    CombatFields(_Visitor);
    _Visitor.Field("m_Rewards", m_Rewards);
    TriggerFields(_Visitor);
}

// --- Lifecycle ---------------------------------------------------------------------------

void Enemy::Awake() {
    EnemyBase::Awake();
    m_Life = m_LifeBase;
    m_StartSpot = GetTransform()->Position();
    m_TargetDir = GetTransform()->Forward();
    ChangeState(State::IDLE);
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
    EnemyBase::OnDestroy();
    if (m_IsListedByPlayer) {
        if (Player* player = m_Player.Get()) player->UnregisterAttacker(this);
        m_IsListedByPlayer = false;
    }
}

// --- States ------------------------------------------------------------------------------

void Enemy::OnEnterState(State _State) {
    if (_State != State::DIE) return;
    if (AttackManager* attacks = m_AttackManager.Get()) attacks->GiveReward(GetTransform()->Position(), m_Rewards);
    if (SaveManager* save = m_SaveManager.Get()) save->SetObjectState(c_SaveFamily, GetGameObject(), 1, true);
}

void Enemy::OnDied() {
    RefreshPlayerListing();
    onDied.Invoke(this, false);
}

// --- Combat ------------------------------------------------------------------------------

void Enemy::Attack(IAttack* _Target) {
    if (!_Target || m_State == State::DIE) return;
    m_AttackTarget = _Target;
    float distance = Vector3::Distance(GetAttackPosition(), _Target->GetAttackPosition());
    ChangeState(distance < m_AttackRange ? State::ATTACKING : State::GO_TO_TARGET);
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
