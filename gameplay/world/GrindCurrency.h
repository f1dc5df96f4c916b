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
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/IGrindable.h"
#include "gameplay/world/Transformation.h"

class BonusData;
class PermaBonusData;
class BonusManager;
class Currency;
class GrindableManager;
class Level;
class Revivable;
class SaveManager;

// A resource node in the world (tree, rock, fishing spot): the only IGrindable. It belongs
// to a Revivable element and takes hits only while that element is alive. It is made of
// stages: each needs hits, then scatters its reward items on the walkable area around the
// node and hands over to the next one; the last stage is the exhausted look and takes no
// hits. A node that was hit regrows to its first stage once the respawn delay has passed
// since the last hit and the astronaut stands away.
class GrindCurrency : public engine::Behaviour, public IGrindable {
public:
    // How far from an item's origin and target the walkable area is looked for.
    static constexpr float c_NavMeshSnapDistance = 10.0f;
    // Lifetime of a scattered item.
    static constexpr float c_RewardTimeout = 30.0f;

    struct GrindStep {
        // Designer-set.
        engine::Ref<engine::GameObject> m_Container;
        engine::Ref<engine::GameObject> m_Model;
        int32_t m_HitCount = 1;
        int32_t m_Reward = 1;
        engine::Ref<engine::GameObject> m_ReviveTransfosContainer;
        engine::Ref<engine::GameObject> m_DeadTransfosContainer;
        // Run time.
        engine::Vector3 m_ModelScale = engine::Vector3::One();
        std::vector<engine::Ref<Transformation>> m_ReviveTransfos;
        std::vector<engine::Ref<Transformation>> m_DeadTransfos;

        void Init();
        void Revive(bool _Revive, bool _Immediate);
        void SetScale(float _Factor);
        void ResetScale();
        void Show(bool _Shown);

        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_Container", m_Container);
            _Visitor.Field("m_Model", m_Model);
            _Visitor.Field("m_HitCount", m_HitCount);
            _Visitor.Field("m_Reward", m_Reward);
            _Visitor.Field("m_ReviveTransfosContainer", m_ReviveTransfosContainer);
            _Visitor.Field("m_DeadTransfosContainer", m_DeadTransfosContainer);
        }
    };

    // Designer-set.
    engine::Ref<Revivable> m_Revivable;
    engine::Ref<CurrencyData> m_CurrencyData;
    engine::Ref<engine::Collider> m_Trigger;
    engine::TemplateRef<engine::GameObject> m_GrindHitFX;
    engine::Ref<engine::NavMeshObstacle> m_Blocker;
    engine::Ref<engine::Transform> m_RewardSpot;
    std::vector<GrindStep> m_Steps;
    float m_RespawnDelay = 20.0f;
    float m_RespawnSafeRadius = 4.0f;
    float m_PulseDuration = 0.2f;
    float m_PulseFactor = 1.15f;
    engine::AnimationCurve m_PulseCurve;
    float m_RewardJumpDuration = 0.5f;
    float m_RewardWaitingDuration = 0.3f;
    engine::Vector2 m_RewardJumpRadiusRange{1.5f, 3.0f};
    float m_RewardJumpHeight = 1.5f;
    engine::AnimationCurve m_RewardJumpCurve;

    // Run time.
    engine::Ref<engine::Transform> m_PlayerTr;
    bool m_IsActive = false;
    int32_t m_StepIndex = 0;
    int32_t m_HitCount = 0;
    bool m_IsRespawning = false;
    float m_RespawnTime = 0.0f;
    float m_RuntimeRespawnDelay = 0.0f;
    engine::Ref<Level> m_Level;
    engine::Ref<GrindableManager> m_GrindableManager;
    engine::Ref<BonusManager> m_BonusManager;
    engine::Ref<SaveManager> m_SaveManager;

    // The items of the last completed stage's scatter, for whoever follows them.
    engine::Event<Currency*> onRewardSpawned;

    // IGrindable.
    CurrencyData* GetCurrencyData() override { return m_CurrencyData.Get(); }
    engine::Vector3 GetTriggerPosition() override;
    engine::Vector3 GetGrindPosition() override { return GetTransform()->Position(); }
    bool CanBeGrinded() override;
    bool GrindHit(engine::Vector3 _From, int32_t _GrindCount, int32_t _MinReward, bool _SpawnReward) override;
    void GrindHitPassive(engine::Vector3 _From) override;

    // Hits the current stage needs from a grinder with that grind count (at least 1).
    int32_t ComputeHitCount(int32_t _GrindCount) const;
    // Scatters that many items of the resource around the node.
    void GiveReward(int32_t _Reward);
    void Respawn();
    Revivable* GetRevivable() const { return m_Revivable.Get(); }
    bool IsRespawning() const { return m_IsRespawning; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnRevived(bool _Revive, bool _Immediate);
    void OnPermaBonusActivated(const PermaBonusData* _Data);
    float RespawnMultiplier();
    void StartPulse(int32_t _StepIndex);
    void SpawnHitFX();
    engine::Vector3 SnapToNavMesh(engine::Vector3 _Point) const;
    engine::Routine PulseRoutine(int32_t _StepIndex);
    engine::Routine JumpRoutine(engine::Ref<Currency> _Item, engine::Vector3 _From, engine::Vector3 _To);

    engine::Subscription m_RevivedListener;
    engine::Subscription m_PermaBonusListener;
};
