#pragma once

#include <cstdint>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "gameplay/player/ITrigger.h"

class BonusManager;
class Currency;
class CurrencyData;
class Level;
class NewEnemy;
class BonusData;
class SaveManager;

// Keeps one zone enemy alive at a fixed place: creates it when the level starts, spreads
// its kill reward as a ring of items that jump out around the body, and creates a new one
// after the respawn delay, never while the astronaut stands in the spot's own zone.
// Nothing of it is saved: each level load starts with a fresh enemy.
class EnemySpot : public engine::Behaviour, public ITrigger {
public:
    static constexpr const char* c_RespawnBonusKey = "PermaBonus_EnemyRespawnTime";
    // Seconds a reward item waits to be picked up before it vanishes.
    static constexpr float c_RewardTimeout = 30.0f;
    // Reward items take off and land on the navigation mesh within this distance.
    static constexpr float c_RewardSampleDistance = 10.0f;

    // Designer-set.
    engine::TemplateRef<NewEnemy> m_EnemyPrefab;
    float m_RespawnDelay = 20.0f;
    float m_RewardJumpDuration = 0.6f;
    float m_RewardJumpHeight = 1.5f;
    engine::Vector2 m_RewardJumpRadiusRange{1.0f, 2.0f};
    engine::AnimationCurve m_RewardJumpCurve;

    // Run time.
    bool m_IsWaitingRespawn = false;
    float m_RemainingRespawnTime = 0.0f;
    float m_RuntimeRespawnDelay = 0.0f;
    engine::Ref<NewEnemy> m_EnemyInstance;
    bool m_PlayerIsInTrigger = false;

    void SpawnEnemy();
    NewEnemy* GetEnemy() const { return m_EnemyInstance.Get(); }
    // A ring of _Reward items of the resource around _FromPos (nothing for 0 or less).
    void GiveReward(CurrencyData* _Data, int32_t _Reward, engine::Vector3 _FromPos);

    // ITrigger: the spot's own zone, which only records presence.
    bool IsActive() override;
    void OnEnter() override { m_PlayerIsInTrigger = true; }
    void OnStopInside() override {}
    void OnExit() override { m_PlayerIsInTrigger = false; }
    bool IsSafeZone() override { return false; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void ComputeRespawnDelay();
    void OnEnemyDied(NewEnemy* _Enemy, bool _Immediate);
    engine::Routine JumpRoutine(engine::Ref<Currency> _Item, engine::Vector3 _From, engine::Vector3 _To);

    engine::Ref<Level> m_Level;
    engine::Ref<BonusManager> m_BonusManager;
    engine::Ref<SaveManager> m_SaveManager;
    engine::Subscription m_PermaBonusListener;
    engine::Subscription m_EnemyListener;
};
