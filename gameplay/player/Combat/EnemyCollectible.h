#pragma once

#include <cstdint>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/UI/Text.h"
#include "engine/Vector3.h"

class Enemy;
class FollowCamera;

// A barrier guarded by a list of older enemies: a counter over it shows how many of them
// were killed out of how many, and once the last one has died the barrier flattens and
// disappears (at once when that death was read from the save).
class EnemyCollectible : public engine::Behaviour {
public:
    // Designer-set.
    std::vector<engine::Ref<Enemy>> m_Enemies;
    engine::Ref<engine::GameObject> m_CounterContainer;
    engine::Ref<engine::UI::Text> m_CounterText;
    engine::Ref<engine::Transform> m_BlockerTr;
    engine::Ref<FollowCamera> m_FollowCamera;
    engine::Vector3 m_UIPos;
    engine::Vector3 m_UIOffset;
    float m_DestroyDuration = 0.5f;
    engine::AnimationCurve m_DestroyCurve;

    // Run time.
    int32_t m_RemainingCount = 0;

    // Raised after every counted death.
    engine::Event<> onEnemyKilled;

    int32_t GetEnemiesCount() const { return static_cast<int32_t>(m_Enemies.size()); }
    int32_t GetNumberKilled() const { return GetEnemiesCount() - m_RemainingCount; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void RefreshCounter();
    void OnEnemyDied(size_t _Index, bool _Immediate);
    engine::Routine FlattenRoutine();

    std::vector<engine::Subscription> m_EnemyListeners;
};
