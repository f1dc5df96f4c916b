#pragma once

#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/SpriteRenderer.h"
#include "framework/Flow/GamePhase.h"
#include "gameplay/world/Revivable_Repairable.h"

class FogClearZone;

// The planet's spaceship repaired in one payment, with a fog-free zone around it. Once
// repaired and every worker of the level saved it sends the game to WAITING_TO_LAUNCH; at
// LAUNCH it takes off and opens the planet map. Repaired while workers are still missing,
// it becomes a trigger: walking into it retries the launch.
class Revivable_SpaceShip : public Revivable_Repairable {
public:
    // Designer-set.
    engine::Ref<engine::Animator> m_TakeoffAnimator;
    float m_TakeoffDuration = 3.0f;
    float m_TakeoffHeight = 30.0f;
    engine::AnimationCurve m_TakeoffCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Ref<engine::SpriteRenderer> m_GroundEffect;
    engine::TemplateRef<FogClearZone> m_FogClearZonePrefab;
    float m_FogClearZoneRadius = 10.0f;
    float m_FogClearZoneThickness = 3.0f;

    std::string TimeReduceRvKey() const override { return "SpaceshipTimeReduce"; }
    void Validate() override;
    // The launch check.
    bool CheckValidation();

    void OnEnter(int32_t _Index) override;

    FogClearZone* GetFogClearZone() const { return m_FogClearZone.Get(); }
    bool IsTakingOff() const { return m_Takeoff.IsRunning(); }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);

    engine::Ref<FogClearZone> m_FogClearZone;
    engine::Subscription m_PhaseListener;
    engine::RoutineHandle m_Takeoff;
};
