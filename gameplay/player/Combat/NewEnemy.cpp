#include "gameplay/player/Combat/NewEnemy.h"

#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/AttackManager.h"
#include "gameplay/player/Combat/Bullet.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Bonus/BonusData.h"
#include "ui/World/LifeBar.h"

OUTPOST_REGISTER_COMPONENT(NewEnemy)

using engine::Quaternion;
using engine::Vector3;

void NewEnemy::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Animator", m_Animator);
    _Visitor.Field("m_LifeBar", m_LifeBar);
    _Visitor.Field("m_BulletPrefab", m_BulletPrefab);
    _Visitor.Field("m_BagModel", m_BagModel);
    _Visitor.Field("m_TriggerZonePrefab", m_TriggerZonePrefab);
    _Visitor.Field("m_LifeBase", m_LifeBase);
    _Visitor.Field("m_HitRadius", m_HitRadius);
    _Visitor.Field("m_MoveSpeed", m_MoveSpeed);
    _Visitor.Field("m_RotationLerp", m_RotationLerp);
    _Visitor.Field("m_AttackFirerate", m_AttackFirerate);
    _Visitor.Field("m_AttackRange", m_AttackRange);
    _Visitor.Field("m_AttackOutRange", m_AttackOutRange);
    _Visitor.Field("m_BulletSpeed", m_BulletSpeed);
    _Visitor.Field("m_BulletDamage", m_BulletDamage);
    _Visitor.Field("m_TriggerCollider", m_TriggerCollider);
    _Visitor.Field("m_TriggerRadius", m_TriggerRadius);
    _Visitor.Field("m_StartAttackDelay", m_StartAttackDelay);
    _Visitor.Field("m_RewardData", m_RewardData);
    _Visitor.Field("m_BaseRewardAmount", m_BaseRewardAmount);
    _Visitor.Field("m_IdleTrigger", m_IdleTrigger);
    _Visitor.Field("m_WalkTrigger", m_WalkTrigger);
    _Visitor.Field("m_AttackTrigger", m_AttackTrigger);
    _Visitor.Field("m_DieTrigger", m_DieTrigger);
}

// --- Lifecycle ---------------------------------------------------------------------------

void NewEnemy::Awake() {
    m_Player = SingletonMB<Player>::Instance();
    m_Level = SingletonMB<Level>::Instance();
    m_BonusManager = SingletonMB<BonusManager>::Instance();
    m_SaveManager = SingletonMB<SaveManager>::Instance();
    m_AttackManager = SingletonMB<AttackManager>::Instance();
    m_Navigation = {};
    if (AttackManager* attacks = m_AttackManager.Get()) attacks->RegisterAttack(this);
    if (BonusManager* bonuses = m_BonusManager.Get())
        m_PermaBonusListener =
            bonuses->onPermaBonusActivated.Subscribe([this](const BonusData* _Data) { OnPermaBonusActivated(_Data); });
}

void NewEnemy::ResetLife() {
    float multiplier = 1.0f;
    if (SaveManager* save = m_SaveManager.Get()) multiplier = save->GetEnemyLifeMultiplier();
    m_Life = m_TotalLife = m_LifeBase * multiplier;
}

void NewEnemy::Start() {
    ResetLife();
    if (LifeBar* bar = m_LifeBar.Get()) {
        bar->SetFillAmount(1.0f);
        bar->SetVisible(false);
    }
    engine::Transform* tr = GetTransform();
    m_TargetDir = Vector3::Back();
    tr->SetRotation(Quaternion::LookRotation(m_TargetDir, Vector3::Up()));
    m_StartSpot = tr->Position();

    engine::Transform* root = m_Level ? m_Level->GetTransform() : nullptr;
    if (m_TriggerZonePrefab) {
        engine::GameObject* zone = engine::Instantiate(m_TriggerZonePrefab.Get(), m_StartSpot, Quaternion::Identity(), root);
        if (zone) zone->GetTransform()->SetLocalScale(Vector3::One() * (2.0f * m_TriggerRadius));
        m_TriggerZoneInstance = zone;
    }
    if (engine::SphereCollider* zone = m_TriggerCollider.Get()) {
        float scale = tr->LocalScale().x;
        zone->SetRadius(scale != 0.0f ? m_TriggerRadius / scale : m_TriggerRadius);
    }
    ChangeState(State::IDLE);
}

void NewEnemy::OnDestroy() {
    if (AttackManager* attacks = m_AttackManager.Get()) attacks->UnregisterAttack(this);
    m_PermaBonusListener.Unsubscribe();
    // The disc lives under the level; it goes with the enemy it shows the zone of.
    if (engine::GameObject* zone = m_TriggerZoneInstance.Get()) engine::Object::Destroy(zone);
}

void NewEnemy::OnPermaBonusActivated(const BonusData* _Data) {
    if (_Data && _Data->m_BonusKey == c_LifeBonusKey) ResetLife();
}

// --- States ------------------------------------------------------------------------------

void NewEnemy::ResetTriggers() {
    engine::Animator* animator = m_Animator.Get();
    if (!animator) return;
    animator->ResetTrigger(m_IdleTrigger);
    animator->ResetTrigger(m_WalkTrigger);
    animator->ResetTrigger(m_AttackTrigger);
    animator->ResetTrigger(m_DieTrigger);
}

void NewEnemy::SetTrigger(const std::string& _Name) {
    if (engine::Animator* animator = m_Animator.Get()) animator->SetTrigger(_Name);
}

void NewEnemy::ChangeState(State _State) {
    LifeBar* bar = m_LifeBar.Get();
    if (bar) bar->m_RefreshOnUpdate = _State != State::IDLE;
    engine::GameObject* zone = m_TriggerZoneInstance.Get();
    engine::SphereCollider* volume = m_TriggerCollider.Get();
    if (m_State == State::IDLE) {
        if (bar) bar->SetVisible(true);
        if (zone) zone->SetActive(false);
        if (volume) volume->SetEnabled(false);
    }
    bool died = false;
    switch (_State) {
        case State::IDLE:
            ResetTriggers();
            SetTrigger(m_IdleTrigger);
            if (bar) bar->SetVisible(false);
            if (zone) zone->SetActive(true);
            if (volume) volume->SetEnabled(true);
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
            if (Player* player = m_Player.Get()) player->UnregisterAttacker(this);
            break;
        case State::DIE:
            ResetTriggers();
            SetTrigger(m_DieTrigger);
            if (bar) engine::Object::Destroy(bar->GetGameObject());
            StartRoutine(DeathRoutine());
            if (engine::GameObject* bag = m_BagModel.Get()) bag->SetActive(false);
            died = true;
            break;
    }
    m_State = _State;
    // Raised once the state says dead, so listeners already read IsDead() as true.
    if (died) onDied.Invoke(this, false);
}

engine::Routine NewEnemy::DeathRoutine() {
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

Vector3 NewEnemy::GetAttackPosition() { return GetTransform()->Position(); }

Vector3 NewEnemy::GetAttackTarget() { return GetTransform()->Position() + Vector3::Up() * 0.5f; }

void NewEnemy::TakeDamage(IAttack* _Attacker, float _Damage) {
    (void)_Attacker;
    if (m_State == State::DIE) return;
    m_Life -= _Damage;
    if (m_Life <= 0.0f) ChangeState(State::DIE);
    if (LifeBar* bar = m_LifeBar.Get())
        bar->SetFillAmount(m_TotalLife > 0.0f ? engine::Mathf::Clamp01(m_Life / m_TotalLife) : 0.0f);
    onHit.Invoke(this);
}

bool NewEnemy::IsActive() { return GetGameObject()->ActiveInHierarchy(); }

void NewEnemy::OnEnter() {
    if (!m_Player) m_Player = SingletonMB<Player>::Instance();
    Player* player = m_Player.Get();
    if (!player || player->IsDead()) return;
    if (m_State == State::GO_TO_TARGET || m_State == State::ATTACKING || m_State == State::DIE) return;
    m_AttackTarget = static_cast<IAttack*>(player);
    m_AttackTime = engine::Time::GameTime() + m_StartAttackDelay - m_AttackFirerate;
    float distance = Vector3::Distance(GetAttackPosition(), player->GetAttackPosition());
    ChangeState(distance < m_AttackRange ? State::ATTACKING : State::GO_TO_TARGET);
    player->RegisterAttacker(this);
}

bool NewEnemy::TargetLost(IAttack* _Target) const {
    return !_Target || _Target->IsDead();
}

void NewEnemy::Fire(IAttack* _Target) {
    if (m_BulletPrefab) {
        engine::Transform* tr = GetTransform();
        if (Bullet* bullet = engine::Instantiate(m_BulletPrefab, tr->Position(), Quaternion::Identity())) {
            bullet->GetTransform()->SetLocalScale(tr->LocalScale());
            bullet->Launch(this, _Target, m_BulletSpeed, m_BulletDamage);
        }
    }
    m_AttackTime = engine::Time::GameTime();
}

void NewEnemy::Update() {
    IAttack* target = m_AttackTarget.Get();
    if (m_State == State::GO_TO_TARGET || m_State == State::ATTACKING) {
        float distance = target ? EnemyNavigation::HorizontalDistance(target->GetAttackPosition(), GetAttackPosition()) : 0.0f;
        if (TargetLost(target) || distance > m_AttackOutRange) {
            ChangeState(State::RETURN_TO_SPOT);
        } else if (m_State == State::ATTACKING) {
            if (distance > m_AttackRange)
                ChangeState(State::GO_TO_TARGET);
            else if (engine::Time::GameTime() - m_AttackTime > m_AttackFirerate)
                Fire(target);
            else
                m_TargetDir = EnemyNavigation::HorizontalDirection(GetAttackPosition(), target->GetAttackPosition());
        }
    }
    if (m_TargetDir.SqrMagnitude() > 0.1f) {
        engine::Transform* tr = GetTransform();
        Quaternion wanted = Quaternion::LookRotation(m_TargetDir, Vector3::Up());
        tr->SetRotation(Quaternion::Slerp(tr->Rotation(), wanted, engine::Time::DeltaTime() * m_RotationLerp));
    }
}

void NewEnemy::FixedUpdate() {
    if (m_State == State::RETURN_TO_SPOT) {
        if (GoToTarget(m_StartSpot, 0.0f)) ChangeState(State::IDLE);
    } else if (m_State == State::GO_TO_TARGET) {
        IAttack* target = m_AttackTarget.Get();
        if (TargetLost(target))
            ChangeState(State::RETURN_TO_SPOT);
        else if (GoToTarget(target->GetAttackPosition(), m_AttackRange - 0.5f))
            ChangeState(State::ATTACKING);
    }
}

bool NewEnemy::GoToTarget(Vector3 _Target, float _Tolerance) {
    return EnemyNavigation::GoToTarget(*GetTransform(), m_Navigation, _Target, _Tolerance,
                                       m_MoveSpeed * engine::Time::DeltaTime(), m_TargetDir, false);
}
