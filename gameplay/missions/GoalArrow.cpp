/*
 * Spins a model and, after each idle wait, runs a routine that fades two materials in and out.
 * Update counts idle time only while no blink routine runs, then starts Blink, which drives
 * SetAlpha frame by frame; the spin goes on throughout.
 */
#include "gameplay/missions/GoalArrow.h"

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "engine/Vector3.h"

void GoalArrow::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_ModelTr", m_ModelTr);
    _Visitor.Field("m_ModelMatYellow", m_ModelMatYellow);
    _Visitor.Field("m_ModelMatWhite", m_ModelMatWhite);
    _Visitor.Field("m_BlinkDelay", m_BlinkDelay);
    _Visitor.Field("m_BlinkNb", m_BlinkNb);
    _Visitor.Field("m_BlinkDuration", m_BlinkDuration);
    _Visitor.Field("m_BlinkCurve", m_BlinkCurve);
    _Visitor.Field("m_RotSpeed", m_RotSpeed);
}

void GoalArrow::Update() {
    const float dt = engine::Time::DeltaTime();
    if (!m_Blink.IsRunning()) {
        m_Time += dt;
        if (m_Time > m_BlinkDelay) {
            // The idle time before the next series counts from the end of this one.
            m_Time = -m_BlinkDuration;
            m_Blink = StartRoutine(Blink());
        }
    }
    if (engine::Transform* model = m_ModelTr.Get())
        model->Rotate(engine::Vector3::Up(), m_RotSpeed * dt, engine::Space::World);
}

void GoalArrow::SetAlpha(float _Alpha) {
    for (engine::Material* material : {m_ModelMatYellow.Get(), m_ModelMatWhite.Get()}) {
        if (!material) continue;
        // The colour is read back first so that only its alpha changes.
        engine::Color color = material->GetMainColor();
        color.a = _Alpha;
        material->SetMainColor(color);
    }
}

engine::Routine GoalArrow::Blink() {
    const float half = m_BlinkDuration / 2.0f;
    // The count is a float, so a fraction adds a whole blink: 2.0 gives two, 2.5 gives three.
    for (int32_t blink = 0; static_cast<float>(blink) < m_BlinkNb; ++blink) {
        for (int32_t part = 0; part < 2; ++part) {
            float t = 0.0f;
            while (true) {
                const float eased = engine::Mathf::Clamp01(m_BlinkCurve.Evaluate(t));
                // The first half raises alpha from 0.1 to 1.0 and the second lowers it again, as
                // the curve goes from 0 to 1.
                SetAlpha(part == 0 ? 0.1f + 0.9f * eased : 1.0f - 0.9f * eased);
                // Tested after SetAlpha, so the end value of each half is applied even when a long
                // frame overshoots it.
                if (t >= 1.0f) break;
                co_await engine::NextFrame();
                // A duration of zero or less ends the half on the next frame instead of dividing
                // by it.
                t = half > 0.0f ? t + engine::Time::DeltaTime() / half : 1.0f;
            }
        }
    }
}

OUTPOST_REGISTER_COMPONENT(GoalArrow)
