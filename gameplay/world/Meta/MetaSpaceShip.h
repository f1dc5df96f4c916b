#pragma once

#include <functional>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Vector3.h"

class MetaPlanet;

// The small ship of the map of planets. It grows from 1% of its size as it leaves one planet,
// flies to the next along its move curve while it turns from the leaving direction to the
// arriving one, shrinks back as it lands, then tells its caller, leaves a landing effect,
// sets the planet it reached pulsing and removes itself.
class MetaSpaceShip : public engine::Behaviour {
public:
    using Callback = std::function<void()>;
    static constexpr float c_MinScale = 0.01f;

    // Designer-set.
    float m_Duration = 2.0f;
    engine::AnimationCurve m_MoveCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve m_RotationCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Grows as it leaves, full size in flight, shrinks as it lands.
    engine::AnimationCurve m_ScaleCurve = engine::AnimationCurve(
        {engine::Keyframe(0.0f, 0.0f), engine::Keyframe(0.2f, 1.0f), engine::Keyframe(0.8f, 1.0f), engine::Keyframe(1.0f, 0.0f)});
    engine::TemplateRef<> m_LandingFX;

    // Run time: the ship's scale when the flight began.
    engine::Vector3 m_StartScale = engine::Vector3::One();

    void Play(MetaPlanet* _TargetPlanet, const engine::Vector3& _FromPos, const engine::Vector3& _ToPos,
              const engine::Vector3& _FromDir, const engine::Vector3& _ToDir, Callback _OnEnded);
    bool IsFlying() const { return m_Flight.IsRunning(); }

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine Flight(engine::Ref<MetaPlanet> _TargetPlanet, engine::Vector3 _FromPos, engine::Vector3 _ToPos,
                           engine::Vector3 _FromDir, engine::Vector3 _ToDir, Callback _OnEnded);

    engine::RoutineHandle m_Flight;
};
