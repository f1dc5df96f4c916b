#pragma once

#include <cstdint>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/EnumNames.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
OUTPOST_ENUM_NAMES(ParticleSystemStopBehavior, StopEmittingAndClear, StopEmitting)

// An effect, as a record of its settings and a count of its particles: while playing it
// emits RateOverTime particles per second (and its bursts) for Duration seconds (again and
// again when looping); each lives StartLifetime seconds, and a one-shot effect stays
// playing until its last particle is gone. Stop ends emission (and playing) at once. Play, Stop and Clear act on the
// systems in the object's children too unless told otherwise. Runs on the game clock
// (unscaled when the main settings say so) after LateUpdate.
class ParticleSystem final : public Behaviour {
public:
    struct MainModule {
        float m_Duration = 5.0f;
        bool m_Loop = true;
        float m_StartLifetime = 5.0f;
        float m_StartLifetimeMultiplier = 1.0f;
        float m_StartSpeed = 5.0f;
        float m_StartSize = 1.0f;
        Color m_StartColor = Color::White();
        int32_t m_MaxParticles = 1000;
        bool m_PlayOnAwake = true;
        float m_SimulationSpeed = 1.0f;
        bool m_UseUnscaledTime = false;
        void Fields(FieldVisitor& v);
    };
    struct Burst {
        float m_Time = 0.0f;
        int32_t m_Count = 30;
        void Fields(FieldVisitor& v);
    };
    struct EmissionModule {
        bool m_Enabled = true;
        float m_RateOverTime = 10.0f;
        std::vector<Burst> m_Bursts;
        void Fields(FieldVisitor& v);
    };
    struct SizeOverLifetimeModule {
        bool m_Enabled = false;
        AnimationCurve m_Size = AnimationCurve::Linear(0, 1, 1, 1);
        float m_SizeMultiplier = 1.0f;
        void Fields(FieldVisitor& v);
    };

    MainModule& Main() { return m_Main; }
    const MainModule& Main() const { return m_Main; }
    EmissionModule& Emission() { return m_Emission; }
    const EmissionModule& Emission() const { return m_Emission; }
    SizeOverLifetimeModule& SizeOverLifetime() { return m_SizeOverLifetime; }
    const SizeOverLifetimeModule& SizeOverLifetime() const { return m_SizeOverLifetime; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Adds particles now.
    void Emit(int32_t count);
    // Moves the effect on by `seconds` (the engine calls it each frame).
    void Simulate(float seconds);

    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    bool IsStopped() const { return !m_playing && !m_paused; }
    bool IsEmitting() const;
    bool IsAlive() const { return m_playing || !m_ages.empty(); }
    int32_t ParticleCount() const { return static_cast<int32_t>(m_ages.size()); }
    // Seconds into the current cycle.
    float Time() const { return m_time; }
    // How many times Play was called (for tests).
    int32_t PlayCount() const { return m_playCount; }

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    float Lifetime() const { return m_Main.m_StartLifetime * m_Main.m_StartLifetimeMultiplier; }

    MainModule m_Main;
    EmissionModule m_Emission;
    SizeOverLifetimeModule m_SizeOverLifetime;

    std::vector<float> m_ages;
    float m_time = 0.0f;
    float m_emitCarry = 0.0f;
    bool m_playing = false;
    bool m_paused = false;
    bool m_started = false;
    bool m_finished = false;  // a one-shot cycle is over (no more emission)
    int32_t m_playCount = 0;
};

}  // namespace engine
