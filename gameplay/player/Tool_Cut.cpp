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

    // Lead-in from the start of the state to the first hit point.
    float t = 0.0f;
    const float leadIn = frequency * hits[0];
    while (t < 1.0f) {
        t = leadIn > 0.0f ? t + engine::Time::DeltaTime() / leadIn : 1.0f;
        IGrinder* grinder = Grinder();
        if (!grinder) co_return;
        grinder->PlayAnimState(state, hits[0] * engine::Mathf::Clamp01(t));
        co_await engine::NextFrame();
    }

    size_t k = 0;
    while (true) {
        IGrinder* grinder = Grinder();
        if (!grinder) co_return;
        grinder->GrindHit();
        PlaySound(m_HitSound);

        const float from = hits[k];
        const float to = k + 1 < count ? hits[k + 1] : hits[0] + 1.0f;
        t = 0.0f;
        while (t < 1.0f) {
            t += engine::Time::DeltaTime() / frequency;
            grinder = Grinder();
            if (!grinder) co_return;
            grinder->PlayAnimState(state, Fraction(from + engine::Mathf::Clamp01(t) * (to - from)));
            co_await engine::NextFrame();
        }
        k = (k + 1) % count;
    }
}

void Tool_Cut::Fields(engine::FieldVisitor& _Visitor) {
    Tool::Fields(_Visitor);
    _Visitor.Field("m_PlayerStateHitPercents", m_PlayerStateHitPercents);
    _Visitor.Field("m_HitSound", m_HitSound);
}
