#pragma once

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/SpriteRenderer.h"

// What both kinds of spaceship share once repaired: the check that lets the planet end and
// the take-off itself.
struct SpaceshipLaunch {
    // Designer-set take-off of a ship.
    struct Takeoff {
        engine::Ref<engine::Animator> m_Animator;
        float m_Duration = 3.0f;
        float m_Height = 30.0f;
        engine::AnimationCurve m_Curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        engine::Ref<engine::SpriteRenderer> m_GroundEffect;
    };

    // Not launchable: false. Every worker of the level saved: the game waits to launch and
    // true. Otherwise the astronaut is told to save its workers, the HUD worker counter
    // pulses red and false.
    static bool Check(bool _Launchable);

    // A ship whose launch check failed becomes a trigger zone: walking in retries it.
    static void MakeTrigger(engine::GameObject* _Ship);

    // Half a second, the "End" trigger, the ground effect fades out in half a second, the
    // ship rises along the curve by the height in the duration, then the planet map.
    static engine::Routine Run(engine::Ref<engine::Transform> _Ship, Takeoff _Takeoff);
};
