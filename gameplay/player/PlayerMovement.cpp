// The astronaut's movement: the joystick in each physics step on the navigation mesh, the
// straight walk to the desk and to the spaceship, teleporting, and the chest aim.
#include <utility>

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/navigation/NavMesh.h"
#include "gameplay/player/Player.h"
#include "ui/Views/ProgressionView.h"

using engine::Vector3;

// Moves and turns the astronaut. FixedUpdate turns the joystick into a facing, a RUN or IDLE state
// and a step kept on the navigation mesh, while GoToPosCoroutine and Teleport set the position
// without the joystick. LateUpdate aims the chest at the target that AttackLoop chose. Turning
// goes through FaceAlong, which ignores a direction of almost no length, since it gives no facing,
// so callers may pass zero.
void Player::FaceAlong(Vector3 _Direction) {
    if (_Direction.SqrMagnitude() <= 1e-10f) return;
    GetTransform()->SetRotation(engine::Quaternion::LookRotation(_Direction, Vector3::Up()));
}

void Player::FixedUpdate() {
    if (!m_IsPlaying || m_IsBlocked || m_IsOnDesk || m_State == State::NOTHING || m_State == State::DIE) return;
    if (!m_StatsChecked) CheckStats();

    engine::Vector2 j = engine::Vector2::Zero();
    if (ProgressionView* hud = m_ProgressionView.Get()) j = hud->GetJoystickPosition();
    Vector3 d(j.x, 0.0f, j.y);
    float m = d.Magnitude();
    if (m > 0.01f) {
        if (m_State != State::RUN) ChangeState(State::RUN);
        // Scales from the minimum factor up to 1 at full tilt: a minimum of 0.4 and a half-tilted
        // stick give 0.4 + 0.5 * 0.6 = 0.7.
        SetSpeedFactor(m_MinSpeedFactor + m * (1.0f - m_MinSpeedFactor));
        FaceAlong(d);
    } else if (m_State == State::RUN) {
        ChangeState(State::IDLE);
        if (m_IsOnDeskZone) EnableDesk(true, false);
    }
    // The larger of the two, so that a board can never slow the astronaut down.
    float speed = (m_IsHoverboard || m_IsHoverboardPermanent) ? engine::Mathf::Max(m_Speed, m_HoverboardSpeed) : m_Speed;
    // d keeps the stick's length, so half a tilt covers half the distance: at speed 5 and a step
    // of 0.02 s, 0.05 units.
    Vector3 aim = GetTransform()->Position() + d * (speed * engine::Time::FixedDeltaTime());
    engine::NavMeshHit hit;
    // With no mesh within 2 units of the aim, the astronaut stays where it is.
    if (engine::NavMesh::SamplePosition(aim, hit, 2.0f, engine::NavMesh::AllAreas)) GetTransform()->SetPosition(hit.position);
}

engine::Routine Player::GoToPosCoroutine(Vector3 _Destination, std::function<void()> _OnEnded) {
    Vector3 from = GetTransform()->Position();
    float dist = Vector3::Distance(from, _Destination);
    Vector3 dir = dist > 1e-5f ? (_Destination - from) / dist : Vector3::Zero();
    float travelled = 0.0f;
    // Without a speed the walk would never end: the astronaut is placed at once (the
    // missing upgrade is reported as a content error when play starts).
    while (travelled < dist && m_Speed > 0.0f) {
        travelled += engine::Time::DeltaTime() * m_Speed;
        GetTransform()->SetPosition(from + dir * travelled);
        dir.y = 0.0f;
        FaceAlong(dir);
        co_await engine::NextFrame();
    }
    // The last step can overshoot: over a distance of 1, steps of 0.4 reach 1.2. Placing it
    // exactly comes before the callback, which can rely on the arrival.
    GetTransform()->SetPosition(_Destination);
    if (_OnEnded) _OnEnded();
}

void Player::Teleport(Vector3 _Target) {
    if (engine::ParticleSystem* smoke = m_SmokeFX.Get()) smoke->Stop();
    m_Triggers.clear();
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(_Target, hit, 10.0f, engine::NavMesh::AllAreas))
        GetTransform()->SetPosition(hit.position);
    if (engine::ParticleSystem* smoke = m_SmokeFX.Get()) smoke->Play();
}

void Player::LateUpdate() {
    if (m_IsBlocked) return;
    IAttack* target = m_CurrentAttackTarget.Get();
    if (m_IsAttacking && target && !target->IsDead()) {
        Vector3 dir = target->GetAttackPosition() - GetTransform()->Position();
        // Brought into the astronaut's own space, because the result is set on the chest as a
        // local rotation.
        Vector3 local = GetTransform()->InverseTransformDirection(dir);
        if (local.SqrMagnitude() > 1e-10f) m_ChestRot = engine::Quaternion::LookRotation(local, Vector3::Up());
    } else {
        // Eases back to rest instead of snapping: a frame of 0.02 s covers 0.3 of the turn that is
        // left.
        m_ChestRot = engine::Quaternion::Lerp(m_ChestRot, engine::Quaternion::Identity(), engine::Time::DeltaTime() * 15.0f);
    }
    if (m_State == State::RUN || m_State == State::IDLE) {
        if (engine::Transform* chest = m_ChestTr.Get()) chest->SetLocalRotation(m_ChestRot);
    }
}
