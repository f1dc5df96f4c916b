/*
 * Two runtime hooks share one list of animators and both end in Run, whose flag says which hook is
 * calling. The hooks capture this, which fits with the class not being copyable.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"

namespace engine {

AnimatorSystem::AnimatorSystem(Runtime& runtime) {
    // Before the navigation agents (order 0) and LateUpdate.
    m_frameHook = runtime.AddHook(FrameStage::AfterUpdate, [this] { Run(false); }, -10);
    m_physicsHook = runtime.AddHook(FrameStage::AfterFixedStep, [this] { Run(true); }, 10);
}

AnimatorSystem* AnimatorSystem::Current() {
    Runtime* runtime = Runtime::TryCurrent();
    // Null when no runtime is current, so callers must test the result.
    return runtime ? &runtime->GetSystem<AnimatorSystem>() : nullptr;
}

AnimatorSystem* AnimatorSystem::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindSystem<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::Register(Animator* animator) {
    m_animators.Add(animator);
}

void AnimatorSystem::Unregister(Animator* animator) { m_animators.Remove(animator); }

void AnimatorSystem::Run(bool physics) {
    m_animators.ForEach([physics](Animator* a) {
        AnimatorUpdateMode mode = a->UpdateMode();
        // For a given mode just one of the two hooks gets past this test. Without it an animator
        // would advance from both hooks and run too fast.
        if ((mode == AnimatorUpdateMode::AnimatePhysics) != physics) return;
        float dt = mode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        a->Advance(dt);
    });
}

}  // namespace engine
