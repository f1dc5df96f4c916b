/*
 * Flies the ship between two planets as a routine that moves, turns and scales it once a frame.
 * Play records the ship's scale and starts Flight, which sizes every step from that record. At the
 * end the caller is told before the landing effect, the pulse and the ship's removal.
 */
#include "gameplay/world/Meta/MetaSpaceShip.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "gameplay/world/Meta/MetaPlanet.h"

void MetaSpaceShip::Play(MetaPlanet* _TargetPlanet, const engine::Vector3& _FromPos, const engine::Vector3& _ToPos,
                         const engine::Vector3& _FromDir, const engine::Vector3& _ToDir, Callback _OnEnded) {
    // A new flight replaces a running one, so that two never write to the same transform.
    if (m_Flight.IsRunning()) StopRoutine(m_Flight);
    m_StartScale = GetTransform()->LocalScale();
    m_Flight = StartRoutine(
        Flight(engine::Ref<MetaPlanet>(_TargetPlanet), _FromPos, _ToPos, _FromDir, _ToDir, std::move(_OnEnded)));
}

// The vectors are taken by value because the routine outlives the call to Play, whose references
// may be gone after the first wait.
engine::Routine MetaSpaceShip::Flight(engine::Ref<MetaPlanet> _TargetPlanet, engine::Vector3 _FromPos,
                                      engine::Vector3 _ToPos, engine::Vector3 _FromDir, engine::Vector3 _ToDir,
                                      Callback _OnEnded) {
    engine::Transform* tr = GetTransform();
    const engine::Vector3 up = engine::Vector3::Up();
    tr->SetLocalScale(m_StartScale * c_MinScale);
    tr->SetRotation(engine::Quaternion::LookRotation((_ToPos - _FromPos).Normalized(), up));
    float t = 0.0f;
    do {
        // With a duration of 2, a frame of 0.5 s adds 0.25; a duration of zero or less ends the
        // flight in one step instead of dividing by it.
        t = m_Duration > 0.0f ? t + engine::Time::DeltaTime() / m_Duration : 1.0f;
        const float move = engine::Mathf::Clamp01(m_MoveCurve.Evaluate(t));
        const float turn = engine::Mathf::Clamp01(m_RotationCurve.Evaluate(t));
        const float grow = engine::Mathf::Clamp01(m_ScaleCurve.Evaluate(t));
        tr->SetPosition(engine::Vector3::LerpUnclamped(_FromPos, _ToPos, move));
        tr->SetRotation(engine::Quaternion::LookRotation(engine::Vector3::LerpUnclamped(_FromDir, _ToDir, turn), up));
        // Growth 0 gives 1% of the recorded scale, 0.5 gives 50.5% and 1 gives all of it.
        tr->SetLocalScale(m_StartScale * (c_MinScale + (1.0f - c_MinScale) * grow));
        co_await engine::NextFrame();
    } while (t < 1.0f);

    tr->SetPosition(_ToPos);
    tr->SetRotation(engine::Quaternion::LookRotation(_ToDir, up));
    tr->SetLocalScale(m_StartScale * c_MinScale);
    // Taken before the callback, so that it can show afterwards whether this ship still exists.
    engine::Ref<MetaSpaceShip> self(this);
    if (_OnEnded) _OnEnded();
    // The callback may have left the scene already; nothing is made in the next one.
    if (!self) co_return;
    if (m_LandingFX) engine::Instantiate(m_LandingFX.Get(), _ToPos, engine::Quaternion::Identity());
    if (MetaPlanet* planet = _TargetPlanet.Get()) planet->PlayPulse();
    engine::Object::Destroy(GetGameObject());
}

void MetaSpaceShip::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Duration", m_Duration);
    _Visitor.Field("m_MoveCurve", m_MoveCurve);
    _Visitor.Field("m_RotationCurve", m_RotationCurve);
    _Visitor.Field("m_ScaleCurve", m_ScaleCurve);
    _Visitor.Field("m_LandingFX", m_LandingFX);
}

OUTPOST_REGISTER_COMPONENT(MetaSpaceShip)
