#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Material.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

// The 3D arrow over a mission's target: it spins about the world up axis and, every
// m_BlinkDelay seconds of idle time, blinks its two materials m_BlinkNb times.
class GoalArrow : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> m_ModelTr;
    engine::Ref<engine::Material> m_ModelMatYellow;
    engine::Ref<engine::Material> m_ModelMatWhite;
    float m_BlinkDelay = 2.0f;
    float m_BlinkNb = 2.0f;
    float m_BlinkDuration = 0.4f;
    engine::AnimationCurve m_BlinkCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float m_RotSpeed = 90.0f;

    // Run time.
    float m_Time = 0.0f;

    bool IsBlinking() const { return m_Blink.IsRunning(); }

    void Update() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine Blink();
    void SetAlpha(float _Alpha);

    engine::RoutineHandle m_Blink;
};
