/*
 * Counts m_LaunchDelay down in Update, fires the trigger once it reaches zero, then draws the next
 * delay.
 */
#include "ui/World/Effects/PlayEffect.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"

// Without this first draw the delay would start at 0 and the trigger would fire on the first
// Update.
void PlayEffect::Awake() {
    DrawDelay();
    if (engine::Animator* animator = m_Animator.Get()) animator->SetSpeed(m_Speed);
}

void PlayEffect::DrawDelay() { m_LaunchDelay = engine::Random::Range(m_LaunchDelayRange.x, m_LaunchDelayRange.y); }

void PlayEffect::Update() {
    m_LaunchDelay -= engine::Time::DeltaTime();
    if (m_LaunchDelay > 0.0f) return;
    if (engine::Animator* animator = m_Animator.Get()) animator->SetTrigger(m_Trigger);
    // The new delay replaces the overrun, so a long frame fires one trigger at most.
    DrawDelay();
}

void PlayEffect::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Animator", m_Animator);
    _Visitor.Field("m_Speed", m_Speed);
    _Visitor.Field("m_LaunchDelayRange", m_LaunchDelayRange);
    _Visitor.Field("m_Trigger", m_Trigger);
}

OUTPOST_REGISTER_COMPONENT(PlayEffect)
