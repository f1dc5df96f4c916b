/*
 * Fires one of two triggers on a list of animators and leaves the resulting motion to them.
 */
#include "gameplay/world/Transformation_PlayAnimTrigger.h"

#include "engine/TypeRegistration.h"

void Transformation_PlayAnimTrigger::Fields(engine::FieldVisitor& _Visitor) {
    Transformation::Fields(_Visitor);
    _Visitor.Field("m_Animators", m_Animators);
    _Visitor.Field("m_TransitionTrigger", m_TransitionTrigger);
    _Visitor.Field("m_EndTrigger", m_EndTrigger);
}

void Transformation_PlayAnimTrigger::Play(bool _Immediate) {
    // Chosen before the loop, so each animator gets the same trigger; the reference binds to a
    // member and copies no string.
    const std::string& trigger = Immediate(_Immediate) ? m_EndTrigger : m_TransitionTrigger;
    for (const auto& ref : m_Animators)
        if (engine::Animator* animator = ref.Get()) animator->SetTrigger(trigger);
}

OUTPOST_REGISTER_COMPONENT(Transformation_PlayAnimTrigger)
