/*
 * Runs a cycle of spawn, death and countdown. SpawnEnemy listens for the death of the enemy it
 * made; OnEnemyDied pays the reward and starts the countdown; Update runs it down and calls
 * SpawnEnemy again. GiveReward creates the items and leaves each flight to its own JumpRoutine,
 * which makes the item collectable on landing. The delay is computed apart from the cycle and
 * copied in at each death.
 */
#include "gameplay/player/Combat/EnemySpot.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "engine/navigation/NavMesh.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Combat/NewEnemy.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/PermaBonusData.h"

OUTPOST_REGISTER_COMPONENT(EnemySpot)

using engine::Quaternion;
using engine::Vector3;

void EnemySpot::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_EnemyPrefab", m_EnemyPrefab);
    _Visitor.Field("m_RespawnDelay", m_RespawnDelay);
    _Visitor.Field("m_RewardJumpDuration", m_RewardJumpDuration);
    _Visitor.Field("m_RewardJumpHeight", m_RewardJumpHeight);
    _Visitor.Field("m_RewardJumpRadiusRange", m_RewardJumpRadiusRange);
    _Visitor.Field("m_RewardJumpCurve", m_RewardJumpCurve);
}

void EnemySpot::Awake() {
    m_Level = SingletonMB<Level>::Instance();
    m_BonusManager = SingletonMB<BonusManager>::Instance();
    m_SaveManager = SingletonMB<SaveManager>::Instance();
    SpawnEnemy();
    // May follow the first spawn because the delay is not read until an enemy dies.
    ComputeRespawnDelay();
    if (BonusManager* bonuses = m_BonusManager.Get())
        m_PermaBonusListener = bonuses->onPermaBonusActivated.Subscribe([this](const PermaBonusData* _Data) {
            // A countdown already running keeps its value.
            if (_Data && _Data->m_BonusKey == c_RespawnBonusKey) ComputeRespawnDelay();
        });
}

// Both callbacks capture this spot, so they must not outlive it.
void EnemySpot::OnDestroy() {
    m_PermaBonusListener.Unsubscribe();
    m_EnemyListener.Unsubscribe();
}

// Starts from the designer's delay each time, so repeated calls do not compound: 20 s with a
// multiplier of 0.5 gives 10 s however often it runs. Without a save the multiplier is 1.
void EnemySpot::ComputeRespawnDelay() {
    float multiplier = 1.0f;
    if (SaveManager* save = m_SaveManager.Get()) multiplier = save->GetEnemyRespawnTimeMultiplier();
    m_RuntimeRespawnDelay = m_RespawnDelay * multiplier;
}

bool EnemySpot::IsActive() { return GetGameObject()->ActiveInHierarchy(); }

void EnemySpot::SpawnEnemy() {
    if (!m_Level) m_Level = SingletonMB<Level>::Instance();
    // The enemy is placed under the level and not under the spot; without a level it gets no
    // parent.
    engine::Transform* root = m_Level ? m_Level->GetTransform() : nullptr;
    NewEnemy* enemy =
        engine::Instantiate(m_EnemyPrefab, GetTransform()->Position(), Quaternion::Identity(), root);
    m_EnemyInstance = enemy;
    // Dropped before the new enemy is checked, so a failed creation leaves no listener on the
    // previous one.
    m_EnemyListener.Unsubscribe();
    if (enemy)
        m_EnemyListener = enemy->onDied.Subscribe([this](NewEnemy* _Enemy, bool _Immediate) { OnEnemyDied(_Enemy, _Immediate); });
}

void EnemySpot::OnEnemyDied(NewEnemy* _Enemy, bool _Immediate) {
    (void)_Immediate;
    // One death per spawn is handled; SpawnEnemy subscribes again for the next enemy.
    m_EnemyListener.Unsubscribe();
    m_IsWaitingRespawn = true;
    m_RemainingRespawnTime = m_RuntimeRespawnDelay;
    if (_Enemy) {
        // The offset shifts the enemy's own amount: a base of 3 with an offset of 2 gives 5 items.
        // A sum of 0 or less gives none.
        int32_t offset = 0;
        if (SaveManager* save = m_SaveManager.Get()) offset = save->GetEnemyRewardOffset();
        // Uses the enemy's position at death, which can be far from the spot after a chase.
        GiveReward(_Enemy->m_RewardData.Get(), _Enemy->m_BaseRewardAmount + offset, _Enemy->GetTransform()->Position());
    }
    m_EnemyInstance = nullptr;
}

void EnemySpot::GiveReward(CurrencyData* _Data, int32_t _Reward, Vector3 _FromPos) {
    // Also guards the division below against a count of 0.
    if (_Reward <= 0 || !_Data) return;
    if (!m_Level) m_Level = SingletonMB<Level>::Instance();
    engine::Transform* root = m_Level ? m_Level->GetTransform() : nullptr;
    // A random start turns the whole ring, so drops do not look alike. Five items are 72 degrees
    // apart: from 40 they fly towards 40, 112, 184, 256 and 328.
    float angle = engine::Random::Range(0.0f, 360.0f);
    // In floating point, so that every count spreads evenly round the whole circle.
    const float step = 360.0f / static_cast<float>(_Reward);
    for (int32_t i = 0; i < _Reward; ++i) {
        Currency* item = engine::Instantiate(_Data->m_Prefab, _FromPos, Quaternion::Identity(), root);
        if (item) {
            item->SetTimeout(c_RewardTimeout);
            // Cannot be picked up in flight; JumpRoutine turns this back on at landing.
            item->SetInteractable(false);
            engine::NavMeshHit hit;
            // Falls back to the body's position when no mesh is near. The point is copied out, so
            // hit can be reused for the landing.
            Vector3 takeOff = engine::NavMesh::SamplePosition(_FromPos, hit, c_RewardSampleDistance, engine::NavMesh::AllAreas)
                                  ? hit.position
                                  : _FromPos;
            Vector3 direction = Quaternion::AngleAxis(angle, Vector3::Up()) * Vector3::Forward();
            float distance = engine::Random::Range(m_RewardJumpRadiusRange.x, m_RewardJumpRadiusRange.y);
            // Measured from the body, not from the take-off point, so moving the start onto the
            // mesh does not shift the ring.
            Vector3 landing = _FromPos + direction * distance;
            if (engine::NavMesh::SamplePosition(landing, hit, c_RewardSampleDistance, engine::NavMesh::AllAreas))
                landing = hit.position;
            StartRoutine(JumpRoutine(item, takeOff, landing));
        }
        // Outside the check on the item, so one that could not be created leaves a gap and the
        // others keep their directions.
        angle += step;
    }
}

// Holds the item by Ref and looks it up after every wait, because it may be destroyed in
// mid-flight; the routine then ends quietly.
engine::Routine EnemySpot::JumpRoutine(engine::Ref<Currency> _Item, Vector3 _From, Vector3 _To) {
    float t = 0.0f;
    while (true) {
        Currency* item = _Item.Get();
        if (!item) co_return;
        // A duration of 0 or less puts the item at its landing point on the first pass.
        t += m_RewardJumpDuration > 0.0f ? engine::Time::DeltaTime() / m_RewardJumpDuration : 1.0f;
        Vector3 position = Vector3::Lerp(_From, _To, t);
        // Height is added on top of the straight line from start to landing: with the default of
        // 1.5, a curve value of 0.5 lifts the item 0.75 above it.
        position.y += m_RewardJumpHeight * engine::Mathf::Clamp01(m_RewardJumpCurve.Evaluate(t));
        item->GetTransform()->SetPosition(position);
        co_await engine::NextFrame();
        if (t >= 1.0f) break;
    }
    if (Currency* item = _Item.Get()) item->SetInteractable(true);
}

void EnemySpot::Update() {
    if (!m_IsWaitingRespawn) return;
    m_RemainingRespawnTime -= engine::Time::DeltaTime();
    // The countdown runs on while the astronaut is in the zone and may go below 0, so the enemy
    // appears on the first update after the zone is left, with no further delay.
    if (m_RemainingRespawnTime <= 0.0f && !m_PlayerIsInTrigger) {
        m_IsWaitingRespawn = false;
        SpawnEnemy();
    }
}
