/*
 * Runs a particle effect as a clock plus a list of ages, one per living particle. Play starts or
 * resumes the clock, Simulate ages particles and then emits new ones, and every emission goes
 * through Emit, which enforces the particle limit. The playing, paused and finished flags decide
 * how far Simulate goes: paused freezes everything, stopped only ages, and finished waits for the
 * last particle.
 */
#include "engine/rendering/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/rendering/RecordSystem.h"

namespace engine {

void ParticleSystem::MainModule::Fields(FieldVisitor& v) {
    v.Field("m_Duration", m_Duration);
    v.Field("m_Loop", m_Loop);
    v.Field("m_StartLifetime", m_StartLifetime);
    v.Field("m_StartLifetimeMultiplier", m_StartLifetimeMultiplier);
    v.Field("m_StartSpeed", m_StartSpeed);
    v.Field("m_StartSize", m_StartSize);
    v.Field("m_StartColor", m_StartColor);
    v.Field("m_MaxParticles", m_MaxParticles);
    v.Field("m_PlayOnAwake", m_PlayOnAwake);
    v.Field("m_SimulationSpeed", m_SimulationSpeed);
    v.Field("m_UseUnscaledTime", m_UseUnscaledTime);
}

void ParticleSystem::Burst::Fields(FieldVisitor& v) {
    v.Field("m_Time", m_Time);
    v.Field("m_Count", m_Count);
}

void ParticleSystem::EmissionModule::Fields(FieldVisitor& v) {
    v.Field("m_Enabled", m_Enabled);
    v.Field("m_RateOverTime", m_RateOverTime);
    v.Field("m_Bursts", m_Bursts);
}

void ParticleSystem::SizeOverLifetimeModule::Fields(FieldVisitor& v) {
    v.Field("m_Enabled", m_Enabled);
    v.Field("m_Size", m_Size);
    v.Field("m_SizeMultiplier", m_SizeMultiplier);
}

void ParticleSystem::Fields(FieldVisitor& v) {
    v.Field("m_Main", m_Main);
    v.Field("m_Emission", m_Emission);
    v.Field("m_SizeOverLifetime", m_SizeOverLifetime);
}

void ParticleSystem::OnEnable() {
    if (RecordSystem* system = RecordSystem::Current()) system->Register(this);
    // Does nothing if Play was already called before enabling. Only this system is started, not
    // its children.
    if (m_Main.m_PlayOnAwake && !m_started) Play(false);
}

void ParticleSystem::OnDisable() {
    if (RecordSystem* system = RecordSystem::Find()) system->Unregister(this);
    // A disabled effect starts over when it comes back.
    m_playing = m_paused = m_finished = false;
    m_started = false;
    m_ages.clear();
    m_time = 0.0f;
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren || !GetGameObject()) return {this};
    return GetGameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

// A paused system resumes with its time and carry intact, and one still emitting is left alone. A
// finished one restarts even while old particles remain. The play count rises in every case.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        ++ps->m_playCount;
        ps->m_started = true;
        if (ps->m_paused) {
            ps->m_paused = false;
            ps->m_playing = true;
            continue;
        }
        if (ps->m_playing && !ps->m_finished) continue;
        ps->m_playing = true;
        ps->m_finished = false;
        ps->m_time = 0.0f;
        ps->m_emitCarry = 0.0f;
        // Bursts at time 0 come at once.
        if (ps->m_Emission.m_Enabled)
            for (const Burst& b : ps->m_Emission.m_Bursts)
                if (b.m_Time <= 0.0f) ps->Emit(b.m_Count);
    }
}

// The started flag stays set; only disabling clears it. Remaining particles keep ageing in
// Simulate unless they are cleared here.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        ps->m_playing = false;
        ps->m_paused = false;
        ps->m_finished = false;
        if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->m_ages.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        // Only a playing system can be paused, so a later Play never resumes one that was stopped.
        if (!ps->m_playing) continue;
        ps->m_playing = false;
        ps->m_paused = true;
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) ps->m_ages.clear();
}

void ParticleSystem::Emit(int32_t count) {
    // The room is held at 0 in case the limit was lowered below the current count. Particles that
    // do not fit are dropped, not queued.
    int32_t room = std::max(0, m_Main.m_MaxParticles - ParticleCount());
    for (int32_t i = 0; i < std::min(count, room); ++i) m_ages.push_back(0.0f);
}

bool ParticleSystem::IsEmitting() const {
    return m_playing && !m_finished && m_Emission.m_Enabled;
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN is rejected along with zero and negative times.
    if (m_paused || !(seconds > 0.0f)) return;
    float dt = seconds * m_Main.m_SimulationSpeed;
    // Age and retire.
    const float lifetime = Lifetime();
    // Ageing comes before emission, so particles born in this call stay at age 0 until the next
    // one.
    for (float& age : m_ages) age += dt;
    std::erase_if(m_ages, [lifetime](float age) { return age >= lifetime; });
    if (!m_playing) return;
    if (m_finished) {
        // A finished one-shot effect plays on until its last particle is gone.
        if (m_ages.empty()) m_playing = false;
        return;
    }
    // The minimum keeps a zero duration from looping without advancing.
    const float duration = std::max(m_Main.m_Duration, 1e-4f);
    float remaining = dt;
    // A long step is split at the end of each cycle. With duration 5, time 4.9 and dt 0.3, a
    // looping effect runs 0.1 to the end, wraps, and then runs 0.2.
    while (remaining > 0.0f && !m_finished) {
        float step = std::min(remaining, duration - m_time);
        // The time can already be past the end if the duration was shortened during play; taking
        // all that remains guarantees the loop ends.
        if (step <= 0.0f) step = remaining;
        float from = m_time, to = m_time + step;
        if (m_Emission.m_Enabled) {
            // Fractions carry over between frames: at 10 per second and steps of 0.016 each adds
            // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
            m_emitCarry += m_Emission.m_RateOverTime * step;
            auto n = static_cast<int32_t>(std::floor(m_emitCarry));
            m_emitCarry -= static_cast<float>(n);
            Emit(n);
            // The interval excludes its start and includes its end, so a burst on a step boundary
            // fires once. Bursts at time 0 are therefore missed here and are emitted by Play and
            // by the wrap below.
            for (const Burst& b : m_Emission.m_Bursts)
                if (b.m_Time > from && b.m_Time <= to) Emit(b.m_Count);
        }
        m_time = to;
        remaining -= step;
        // The tolerance absorbs rounding in the summed time, which could otherwise stop just short
        // of the end.
        if (m_time >= duration - 1e-6f) {
            if (m_Main.m_Loop) {
                m_time = 0.0f;
                if (m_Emission.m_Enabled)
                    for (const Burst& b : m_Emission.m_Bursts)
                        if (b.m_Time <= 0.0f) Emit(b.m_Count);
            } else {
                m_time = duration;
                // Emission is over, but the system counts as playing until the remaining particles
                // expire; with none left it stops at once.
                m_finished = true;
                if (m_ages.empty()) m_playing = false;
            }
        }
    }
}

}  // namespace engine
