#include "gameplay/player/Tool_Cut.h"

#include <cmath>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/IGrinder.h"

OUTPOST_REGISTER_COMPONENT(Tool_Cut)

namespace {
float Fraction(float _Value) { return _Value - std::floor(_Value); }
// A phase is complete once its progress reaches 1 (frame times summed in floats may fall
// a hair short of it).
bool Done(float _T) { return _T >= 1.0f - 1e-5f; }
}  // namespace

void Tool_Cut::Play(IGrinder* _Grinder) {
    Tool::Play(_Grinder);
    if (m_PlayerStateHitPercents.empty() || m_GrindFrequency <= 0.0f) {
        // Without hit points or rhythm the cutter would never hit (or hit every frame).
        engine::Debug::LogError("[Tool_Cut] " + GetGameObject()->Name() +
                                " needs at least one hit percent and a grind frequency above 0");
        return;
    }
    StartRoutine(CutRoutine());
}

void Tool_Cut::Stop() {
    Tool::Stop();
    StopAllRoutines();
}

engine::Routine Tool_Cut::CutRoutine() {
    const std::vector<float> hits = m_PlayerStateHitPercents;
    const size_t count = hits.size();
    const float frequency = m_GrindFrequency;
    const std::string state = m_PlayerStateName;

    // Lead-in from the start of the state to the first hit point; the hit lands in the
    // frame that completes it, so hits keep an exact period.
    float t = 0.0f;
    const float leadIn = frequency * hits[0];
    while (true) {
        t = leadIn > 0.0f ? t + engine::Time::DeltaTime() / leadIn : 1.0f;
        IGrinder* grinder = Grinder();
        if (!grinder) co_return;
        grinder->PlayAnimState(state, hits[0] * engine::Mathf::Clamp01(t));
        if (Done(t)) break;
        co_await engine::NextFrame();
    }

    size_t k = 0;
    while (true) {
        IGrinder* grinder = Grinder();
        if (!grinder) co_return;
        grinder->GrindHit();
        PlaySound(m_HitSound);

        // The segment from this hit point to the next one, wrapping over the end of the state.
        const float from = hits[k];
        const float to = k + 1 < count ? hits[k + 1] : hits[0] + 1.0f;
        t = 0.0f;
        while (true) {
            co_await engine::NextFrame();
            t += engine::Time::DeltaTime() / frequency;
            grinder = Grinder();
            if (!grinder) co_return;
            grinder->PlayAnimState(state, Fraction(from + engine::Mathf::Clamp01(t) * (to - from)));
            if (Done(t)) break;
        }
        k = (k + 1) % count;
    }
}

void Tool_Cut::Fields(engine::FieldVisitor& _Visitor) {
    Tool::Fields(_Visitor);
    _Visitor.Field("m_PlayerStateHitPercents", m_PlayerStateHitPercents);
    _Visitor.Field("m_HitSound", m_HitSound);
}
