/*
 * Ties a guarding enemy's life, trigger zone and first attack to the states it inherits from
 * EnemyBase. Start fills the life, records the spot, sizes the visible zone and the trigger sphere
 * from the same radius, then enters IDLE. From there OnEnter takes the player as target and goes
 * to chasing or attacking, while OnLeaveIdle and the IDLE case of OnEnterState switch the zone off
 * and on. ResetLife serves both Start and the bonus listener, which is subscribed in Awake and
 * dropped in OnDestroy.
 */
#include "gameplay/player/Combat/NewEnemy.h"

#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Combat/Bullet.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/PermaBonusData.h"
#include "ui/World/LifeBar.h"

OUTPOST_REGISTER_COMPONENT(NewEnemy)

using engine::Quaternion;
using engine::Vector3;

// It aims on the ground plane, walks back right onto its spot, and its bullets take its scale.
NewEnemy::NewEnemy() : EnemyBase(Style{100.0f, false, 0.0f, true}) {}

void NewEnemy::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Animator", m_Animator);
    _Visitor.Field("m_LifeBar", m_LifeBar);
    _Visitor.Field("m_BulletPrefab", m_BulletPrefab);
    _Visitor.Field("m_BagModel", m_BagModel);
    _Visitor.Field("m_TriggerZonePrefab", m_TriggerZonePrefab);
    CombatFields(_Visitor);
    _Visitor.Field("m_TriggerCollider", m_TriggerCollider);
    _Visitor.Field("m_TriggerRadius", m_TriggerRadius);
    _Visitor.Field("m_StartAttackDelay", m_StartAttackDelay);
    _Visitor.Field("m_RewardData", m_RewardData);
    _Visitor.Field("m_BaseRewardAmount", m_BaseRewardAmount);
    TriggerFields(_Visitor);
}

// --- Lifecycle ---------------------------------------------------------------------------

void NewEnemy::Awake() {
    EnemyBase::Awake();
    m_Level = SingletonMB<Level>::Instance();
    m_BonusManager = SingletonMB<BonusManager>::Instance();
    if (BonusManager* bonuses = m_BonusManager.Get())
        m_PermaBonusListener =
            bonuses->onPermaBonusActivated.Subscribe([this](const PermaBonusData* _Data) { OnPermaBonusActivated(_Data); });
}

// Current and total life are set together, so a call in mid-fight also refills a wounded enemy.
// Without a save manager the multiplier stays 1; a base of 100 with a multiplier of 0.8 gives 80
// for both.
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
        // The scale is a diameter: a radius of 4 gives 8, which fits a model one unit wide.
        if (zone) zone->GetTransform()->SetLocalScale(Vector3::One() * (2.0f * m_TriggerRadius));
        m_TriggerZoneInstance = zone;
    }
    if (engine::SphereCollider* zone = m_TriggerCollider.Get()) {
        // The enemy's own scale also enlarges its collider, so it is divided out to keep the
        // radius in world units: 4 on an enemy scaled by 2 is stored as 2. A scale of zero keeps
        // the plain radius and avoids the division.
        float scale = tr->LocalScale().x;
        zone->SetRadius(scale != 0.0f ? m_TriggerRadius / scale : m_TriggerRadius);
    }
    ChangeState(State::IDLE);
}

void NewEnemy::OnDestroy() {
    EnemyBase::OnDestroy();
    m_PermaBonusListener.Unsubscribe();
    // The disc lives under the level; it goes with the enemy it shows the zone of.
    if (engine::GameObject* zone = m_TriggerZoneInstance.Get()) engine::Object::Destroy(zone);
}

void NewEnemy::OnPermaBonusActivated(const PermaBonusData* _Data) {
    // Other permanent bonuses must not touch the life, because ResetLife would heal the enemy.
    if (_Data && _Data->m_BonusKey == c_LifeBonusKey) ResetLife();
}

// --- States ------------------------------------------------------------------------------

void NewEnemy::OnLeaveIdle() {
    // Zone and trigger go off together here and come back together on entering IDLE, so what the
    // player sees matches what reacts.
    if (engine::GameObject* zone = m_TriggerZoneInstance.Get()) zone->SetActive(false);
    if (engine::SphereCollider* volume = m_TriggerCollider.Get()) volume->SetEnabled(false);
}

void NewEnemy::OnEnterState(State _State) {
    switch (_State) {
        case State::IDLE:
            if (engine::GameObject* zone = m_TriggerZoneInstance.Get()) zone->SetActive(true);
            if (engine::SphereCollider* volume = m_TriggerCollider.Get()) volume->SetEnabled(true);
            break;
        case State::RETURN_TO_SPOT:
            // The enemy was registered with the player in OnEnter; giving up the chase takes it
            // off again.
            if (Player* player = m_Player.Get()) player->UnregisterAttacker(this);
            break;
        case State::DIE:
            if (engine::GameObject* bag = m_BagModel.Get()) bag->SetActive(false);
            break;
        case State::GO_TO_TARGET:
        case State::ATTACKING:
            break;
    }
}

// --- Combat ------------------------------------------------------------------------------

bool NewEnemy::IsActive() { return GetGameObject()->ActiveInHierarchy(); }

void NewEnemy::OnEnter() {
    if (!m_Player) m_Player = SingletonMB<Player>::Instance();
    Player* player = m_Player.Get();
    if (!player || player->IsDead()) return;
    // An enemy already engaged or dead keeps its state, so a repeated entry neither restarts the
    // attack timing nor registers it twice.
    if (m_State == State::GO_TO_TARGET || m_State == State::ATTACKING || m_State == State::DIE) return;
    m_AttackTarget = static_cast<IAttack*>(player);
    // Dated back by one firing interval, so that m_AttackTime plus m_AttackFirerate falls exactly
    // m_StartAttackDelay from now. At time 10 with a delay of 0.5 and an interval of 2 it is 8.5,
    // and 8.5 + 2 = 10.5.
    m_AttackTime = engine::Time::GameTime() + m_StartAttackDelay - m_AttackFirerate;
    float distance = Vector3::Distance(GetAttackPosition(), player->GetAttackPosition());
    // A player exactly at m_AttackRange is still chased, as the comparison is strict.
    ChangeState(distance < m_AttackRange ? State::ATTACKING : State::GO_TO_TARGET);
    player->RegisterAttacker(this);
}
