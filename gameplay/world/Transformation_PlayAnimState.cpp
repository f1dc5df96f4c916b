/*
 * Starts one named state on a list of animators, with the immediate choice made once and shared by
 * them all.
 */
#include "gameplay/world/Transformation_PlayAnimState.h"

#include "engine/TypeRegistration.h"

void Transformation_PlayAnimState::Fields(engine::FieldVisitor& _Visitor) {
    Transformation::Fields(_Visitor);
    _Visitor.Field("m_Animators", m_Animators);
    _Visitor.Field("m_StateName", m_StateName);
}

void Transformation_PlayAnimState::Play(bool _Immediate) {
    const bool immediate = Immediate(_Immediate);
    for (const auto& ref : m_Animators) {
        engine::Animator* animator = ref.Get();
        if (!animator) continue;
        // Normalized time 1 is the end of the state, and speed 0 holds it there. The animated path
        // sets speed 1 again because an earlier immediate play may have left it at 0.
        animator->Play(m_StateName, 0, immediate ? 1.0f : 0.0f);
        animator->SetSpeed(immediate ? 0.0f : 1.0f);
    }
}

OUTPOST_REGISTER_COMPONENT(Transformation_PlayAnimState)
