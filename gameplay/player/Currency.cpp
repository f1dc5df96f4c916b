/*
 * Runs one resource item through spinning, time-out, pickup and scripted flight. Update drives the
 * free item and does nothing once it is passive, while SetCollected and SetPassive both hide the
 * base and switch the trigger off. Collect first puts the item in its collected state, then spawns
 * the effect and tells the listeners; it leaves the item's object alive. MoveTo runs on a routine,
 * which collecting the item stops.
 */
#include "gameplay/player/Currency.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/ParticleSystem.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Currency_Diamond.h"

OUTPOST_REGISTER_COMPONENT(Currency)
OUTPOST_REGISTER_COMPONENT(Currency_Diamond)

void Currency::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_ModelTr", m_ModelTr);
    _Visitor.Field("m_BaseModel", m_BaseModel);
    _Visitor.Field("m_Trigger", m_Trigger);
    _Visitor.Field("m_CurrencyData", m_CurrencyData);
    _Visitor.Field("m_CollectFX", m_CollectFX);
    _Visitor.Field("m_RotationDuration", m_RotationDuration);
    _Visitor.Field("m_MoveDuration", m_MoveDuration);
    _Visitor.Field("m_MoveHeight", m_MoveHeight);
    _Visitor.Field("m_HeightCurve", m_HeightCurve);
}

void Currency::Awake() {
    // Kept before the first spin, as Update builds each rotation from this pose and not from the
    // previous frame's.
    if (m_ModelTr) m_StartLocalRot = m_ModelTr->LocalRotation();
}

void Currency::Update() {
    // This also freezes an armed time-out, so an item carried by code does not vanish on the way.
    if (m_IsPassive) return;
    float dt = engine::Time::DeltaTime();
    // One full turn per m_RotationDuration: 0.5 s of a 2 s turn adds 90 degrees. Zero or less
    // means no spin and avoids the division.
    if (m_RotationDuration > 0.0f) m_RotAngle += dt / m_RotationDuration * 360.0f;
    if (m_ModelTr) {
        m_ModelTr->SetLocalRotation(engine::Quaternion::AngleAxis(m_RotAngle, engine::Vector3::Up()) * m_StartLocalRot);
    }
    if (m_HasTimeout) {
        m_Timeout -= dt;
        if (m_Timeout <= 0.0f) {
            m_HasTimeout = false;
            Destroy();
        }
    }
}

void Currency::ResetModelRotation() {
    if (m_ModelTr) m_ModelTr->SetLocalRotation(engine::Quaternion::Identity());
}

void Currency::Collect() {
    // Comes before the event, so listeners already see IsCollected() as true and the trigger off.
    SetCollected();
    if (m_CollectFX) {
        engine::GameObject* fx =
            engine::Instantiate(m_CollectFX.Get(), GetTransform()->Position(), engine::Quaternion::Identity());
        // The effect removes itself once it has played (a looping one after a moment).
        if (fx) {
            float lifetime = c_CollectFXLifetime;
            auto* particles = fx->GetComponentInChildren<engine::ParticleSystem>(true);
            if (particles && !particles->Main().m_Loop) {
                // A particle born at the very end of the emission still needs its own lifetime.
                // With a duration of 1, a start lifetime of 0.5 and a multiplier of 2, the effect
                // stays 2 seconds.
                lifetime = particles->Main().m_Duration +
                           particles->Main().m_StartLifetime * particles->Main().m_StartLifetimeMultiplier;
            }
            engine::Object::Destroy(fx, lifetime);
        }
    }
    onCollected.Invoke(this);
}

void Currency::SetCollected() {
    m_IsCollected = true;
    m_HasTimeout = false;
    EnableBase(false);
    SetInteractable(false);
    // Also ends a flight begun by MoveTo; its callback then does not run.
    StopAllRoutines();
    ResetModelRotation();
}

void Currency::SetPassive() {
    m_IsPassive = true;
    EnableBase(false);
    SetInteractable(false);
    ResetModelRotation();
}

void Currency::EnableBase(bool _Enable) {
    if (m_BaseModel) m_BaseModel->SetActive(_Enable);
}

void Currency::SetInteractable(bool _Interactable) {
    if (m_Trigger) m_Trigger->SetEnabled(_Interactable);
}

void Currency::SetTimeout(float _Seconds) {
    m_Timeout = _Seconds;
    m_HasTimeout = true;
}

void Currency::MoveTo(engine::Vector3 _Target, MoveCallback _OnEnded) {
    StartRoutine(MoveRoutine(_Target, std::move(_OnEnded)));
}

// Target and callback are taken by value because the routine outlives the call that started it.
engine::Routine Currency::MoveRoutine(engine::Vector3 _Target, MoveCallback _OnEnded) {
    engine::Transform* transform = GetTransform();
    const engine::Vector3 start = transform->Position();
    float t = 0.0f;
    while (t < 1.0f) {
        // A duration of zero or less finishes in one step. Otherwise a 0.1 s frame of a 0.4 s move
        // adds 0.25.
        t += m_MoveDuration > 0.0f ? engine::Time::DeltaTime() / m_MoveDuration : 1.0f;
        float k = engine::Mathf::Clamp01(t);
        engine::Vector3 position = engine::Vector3::Lerp(start, _Target, k);
        // The curve shapes the arc on top of the straight line, so it has to end at 0 for the item
        // to land exactly on the target.
        position.y += m_MoveHeight * engine::Mathf::Clamp01(m_HeightCurve.Evaluate(k));
        transform->SetPosition(position);
        co_await engine::NextFrame();
    }
    if (_OnEnded) _OnEnded(this);
}

void Currency::Destroy() {
    engine::Object::Destroy(GetGameObject());
}
