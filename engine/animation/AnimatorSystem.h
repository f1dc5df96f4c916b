#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/MemberList.h"

namespace engine {

class Animator;
class Runtime;

// Moves the enabled animators of one runtime on: after Update on the game clock (or the
// unscaled one), or after each physics step for those that animate with physics.
class AnimatorSystem {
public:
    explicit AnimatorSystem(Runtime& runtime);
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    static AnimatorSystem* Current();
    static AnimatorSystem* Find();

    void Register(Animator* animator);
    void Unregister(Animator* animator);

private:
    void Run(bool physics);

    MemberList<Animator> m_animators;
    Subscription m_frameHook;
    Subscription m_physicsHook;
};

}  // namespace engine
