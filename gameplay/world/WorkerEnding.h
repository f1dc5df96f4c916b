#pragma once

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Vector3.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/SkinnedMeshRenderer.h"

class CurrencyData;

// One of the level's workers at the end of the planet: dressed in the colours of the
// resource it harvested, it walks to the spaceship, stops short of it and cheers.
class WorkerEnding : public engine::Behaviour {
public:
    enum class State { GO_TO_SPACESHIP = 0, HAPPY_STANCE = 1 };

    // Designer-set.
    engine::Ref<engine::SkinnedMeshRenderer> m_Renderer;
    engine::Ref<engine::Animator> m_Animator;
    float m_Speed = 4.0f;
    float m_SpaceshipDistance = 4.0f;
    engine::TemplateRef<> m_HappyFX;

    // The spaceship to reach and the resource type the walker stands for (none keeps the
    // renderer's own colours).
    void Init(engine::Vector3 _SpaceshipTarget, CurrencyData* _CurrencyData);
    void ChangeState(State _State);
    // One step towards the target; whether it is now within the tolerance.
    bool GoToTarget(engine::Vector3 _Target, float _Tolerance);

    State GetState() const { return m_State; }
    engine::Vector3 TargetDir() const { return m_TargetDir; }

    // One walker per resource under _Parent, on a fan about the ship: at _Distance from it,
    // at angles from the world back axis starting at -_AngleStep x count / 2 and growing by
    // _AngleStep, each facing the ship.
    static std::vector<WorkerEnding*> CreateFan(const engine::TemplateRef<WorkerEnding>& _Prefab,
                                                engine::Transform* _Parent, engine::Vector3 _Spaceship,
                                                const std::vector<CurrencyData*>& _Resources, float _AngleStep,
                                                float _Distance);

    void Update() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    State m_State = State::GO_TO_SPACESHIP;
    engine::Vector3 m_TargetDir = engine::Vector3::Back();
    engine::Vector3 m_SpaceshipTarget;
};
