/*
 * Spawns the workers of the ending and drives each through two states, walking and cheering.
 * CreateFan places the walkers around the ship and calls Init, which colours a walker and starts
 * its walk. Update then moves it one step per frame through GoToTarget, and on arrival ChangeState
 * starts the cheer. m_TargetDir links these parts: the walk or the state change writes it, and
 * Update turns the body along it.
 */
#include "gameplay/world/WorkerEnding.h"

#include "engine/Instantiate.h"
#include "engine/Material.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/CurrencyData.h"

void WorkerEnding::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Renderer", m_Renderer);
    _Visitor.Field("m_Animator", m_Animator);
    _Visitor.Field("m_Speed", m_Speed);
    _Visitor.Field("m_SpaceshipDistance", m_SpaceshipDistance);
    _Visitor.Field("m_HappyFX", m_HappyFX);
}

void WorkerEnding::Init(engine::Vector3 _SpaceshipTarget, CurrencyData* _CurrencyData) {
    m_SpaceshipTarget = _SpaceshipTarget;
    engine::SkinnedMeshRenderer* renderer = m_Renderer.Get();
    if (renderer && _CurrencyData) {
        std::vector<engine::Material*> materials = renderer->GetMaterials();
        // Slot 0 keeps its own colours; slots 1 and 2 take the suit and the top, so a renderer
        // with fewer than three materials is left uncoloured.
        if (materials.size() >= 3 && materials[1] && materials[2]) {
            materials[1]->SetMainColor(_CurrencyData->m_WorkerSuitColor);
            materials[2]->SetMainColor(_CurrencyData->m_WorkerTopColor);
            materials[1]->SetColor("_EmissionColor", _CurrencyData->m_WorkerEmissiveColor);
            materials[2]->SetColor("_EmissionColor", _CurrencyData->m_WorkerEmissiveColor);
        }
        renderer->SetMaterials(materials);
    }
    ChangeState(State::GO_TO_SPACESHIP);
}

void WorkerEnding::ChangeState(State _State) {
    engine::Animator* animator = m_Animator.Get();
    if (_State == State::GO_TO_SPACESHIP) {
        if (animator) animator->SetTrigger("Walk");
    } else {
        if (animator) animator->SetTrigger("Happy");
        // Update no longer calls GoToTarget in this state, so the direction stays and the worker
        // turns to the world back axis while it cheers.
        m_TargetDir = engine::Vector3::Back();
        if (m_HappyFX) engine::Instantiate(m_HappyFX.Get(), GetTransform()->Position(), engine::Quaternion::Identity());
    }
    m_State = _State;
}

bool WorkerEnding::GoToTarget(engine::Vector3 _Target, float _Tolerance) {
    engine::Transform* tr = GetTransform();
    const engine::Vector3 position = tr->Position();
    const engine::Vector3 offset = _Target - position;
    const float d = offset.Magnitude();
    // Dividing by a distance near zero would give a meaningless direction, so the zero vector
    // stands for none.
    m_TargetDir = d > 0.00001f ? offset / d : engine::Vector3::Zero();
    const float step = m_Speed * engine::Time::DeltaTime();
    // With speed 4 and a frame of 0.05 s the step is 0.2: at distance 4.3 and tolerance 4 the
    // walker moves to 4.1, and on the next frame 4.1 - 0.2 = 3.9 counts as arrived.
    if (d - step < _Tolerance) {
        // On the line to the target at exactly the tolerance (a walker already closer steps
        // back out to it).
        const engine::Vector3 dir = d > 0.00001f ? m_TargetDir : engine::Vector3::Forward();
        tr->SetPosition(_Target - dir * _Tolerance);
        return true;
    }
    tr->SetPosition(position + m_TargetDir * step);
    return false;
}

void WorkerEnding::Update() {
    if (m_State == State::GO_TO_SPACESHIP && GoToTarget(m_SpaceshipTarget, m_SpaceshipDistance))
        ChangeState(State::HAPPY_STANCE);
    if (m_TargetDir.SqrMagnitude() > 0.0f) {
        engine::Transform* tr = GetTransform();
        const engine::Quaternion look = engine::Quaternion::LookRotation(m_TargetDir, engine::Vector3::Up());
        // The factor grows with the frame time: 0.02 s gives 0.2, a fifth of the remaining turn,
        // so the turn slows towards its end.
        tr->SetRotation(engine::Quaternion::Lerp(tr->Rotation(), look, engine::Time::DeltaTime() * 10.0f));
    }
}

std::vector<WorkerEnding*> WorkerEnding::CreateFan(const engine::TemplateRef<WorkerEnding>& _Prefab,
                                                   engine::Transform* _Parent, engine::Vector3 _Spaceship,
                                                   const std::vector<CurrencyData*>& _Resources, float _AngleStep,
                                                   float _Distance) {
    std::vector<WorkerEnding*> made;
    if (!_Prefab) return made;
    const float count = static_cast<float>(_Resources.size());
    // Three resources and a step of 30 give -45, -15 and 15 degrees.
    float angle = -_AngleStep * count / 2.0f;
    for (CurrencyData* resource : _Resources) {
        const engine::Vector3 dir = engine::Quaternion::AngleAxis(angle, engine::Vector3::Up()) * engine::Vector3::Back();
        const engine::Vector3 at = _Spaceship + dir * _Distance;
        const engine::Quaternion facing = engine::Quaternion::LookRotation(dir * -1.0f, engine::Vector3::Up());
        if (WorkerEnding* walker = engine::Instantiate(_Prefab, at, facing, _Parent)) {
            walker->Init(_Spaceship, resource);
            made.push_back(walker);
        }
        // The angle also advances when no walker was made, so the others keep their places on the
        // fan.
        angle += _AngleStep;
    }
    return made;
}

OUTPOST_REGISTER_COMPONENT(WorkerEnding)
