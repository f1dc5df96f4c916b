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
    return runtime ? &runtime->GetSystem<AnimatorSystem>() : nullptr;
}

AnimatorSystem* AnimatorSystem::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindSystem<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::Register(Animator* animator) {
    if (std::find(m_animators.begin(), m_animators.end(), animator) == m_animators.end()) m_animators.push_back(animator);
}

void AnimatorSystem::Unregister(Animator* animator) { std::erase(m_animators, animator); }

void AnimatorSystem::Run(bool physics) {
    auto animators = m_animators;
    for (Animator* a : animators) {
        if (std::find(m_animators.begin(), m_animators.end(), a) == m_animators.end()) continue;
        AnimatorUpdateMode mode = a->UpdateMode();
        if ((mode == AnimatorUpdateMode::AnimatePhysics) != physics) continue;
        float dt = mode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        a->Advance(dt);
    }
}

}  // namespace engine
