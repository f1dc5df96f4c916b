/*
 * Moves a projectile frame by frame along a line fixed at launch, testing after each frame whether
 * it has come close enough to its target. Launch stores both participants and starts the flight
 * routine, which ends by destroying the bullet's object, either directly or through TouchTarget.
 */
#include "gameplay/player/Combat/Bullet.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(Bullet)

using engine::Vector3;

void Bullet::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_HasHeight", m_HasHeight);
    _Visitor.Field("m_HeightFactor", m_HeightFactor);
    _Visitor.Field("m_HeightCurve", m_HeightCurve);
}

void Bullet::Launch(IAttack* _Attacker, IAttack* _Targetable, float _Speed, int32_t _Damage) {
    m_Attacker = _Attacker;
    m_Targetable = _Targetable;
    StartRoutine(Flight(_Speed, _Damage));
}

void Bullet::TouchTarget(float _Damage) {
    IAttack* target = m_Targetable.Get();
    if (target && !target->IsDead()) target->TakeDamage(m_Attacker.Get(), _Damage);
    engine::Object::Destroy(GetGameObject());
}

// Height is left out, so an arc does not affect the hit; a distance equal to the tolerance is
// still a miss.
bool Bullet::IsOnTarget() const {
    IAttack* target = m_Targetable.Get();
    if (!target) return false;
    Vector3 here = GetTransform()->Position();
    Vector3 aim = target->GetAttackTarget();
    float dx = here.x - aim.x;
    float dz = here.z - aim.z;
    return engine::Mathf::Sqrt(dx * dx + dz * dz) < target->GetToleranceDistance();
}

engine::Routine Bullet::Flight(float _Speed, int32_t _Damage) {
    const float damage = static_cast<float>(_Damage);
    IAttack* target = m_Targetable.Get();
    if (!target) {
        engine::Object::Destroy(GetGameObject());
        co_return;
    }
    const Vector3 start = GetTransform()->Position();
    const Vector3 aim = target->GetAttackTarget();
    const float distance = Vector3::Distance(start, aim);
    // Avoids dividing by a distance near zero when the bullet starts on its aim point. At exactly
    // zero the loop is skipped and the final test decides.
    const Vector3 direction = distance < Vector3::kEpsilon ? Vector3::Zero() : (aim - start) / distance;
    // The line goes on past the aim point, so a target that walks towards the shot is met.
    const float length = 2.0f * distance;
    const float height = length * m_HeightFactor;
    float flown = 0.0f;
    while (flown < length) {
        flown += engine::Time::DeltaTime() * _Speed;
        Vector3 position = start + direction * flown;
        // The last step can overshoot the length, hence the clamp. An aim 10 away with factor 0.5
        // gives length 20 and height 10; after 5 units the curve is read at 0.25.
        if (m_HasHeight) position.y += height * m_HeightCurve.Evaluate(engine::Mathf::Clamp01(flown / length));
        GetTransform()->SetPosition(position);
        co_await engine::NextFrame();
        // The target may have vanished during the wait, so it is tested again. One that is dead
        // but still present is flown at as before, and TouchTarget spares it the damage.
        if (!m_Targetable) {
            engine::Object::Destroy(GetGameObject());
            co_return;
        }
        if (IsOnTarget()) {
            TouchTarget(damage);
            co_return;
        }
    }
    GetTransform()->SetPosition(aim);
    if (IsOnTarget())
        TouchTarget(damage);
    else
        engine::Object::Destroy(GetGameObject());
}
