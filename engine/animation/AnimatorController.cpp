/*
 * Holds the controller's content: it hands every field by name to a FieldVisitor, looks up
 * parameters and states by name, and builds controllers in code. The Add methods append without
 * checking for duplicates or unknown names, since Animator resolves names when it runs. Parameters
 * belong to the whole controller, states and transitions to a layer.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/FieldVisitor.h"

namespace engine {

// m_Time is in normalized state time, not seconds. Which of the parameters reaches the method
// depends on the signature it was registered with.
void AnimationEvent::Fields(FieldVisitor& v) {
    v.Field("m_Time", m_Time);
    v.Field("m_FunctionName", m_FunctionName);
    v.Field("m_StringParameter", m_StringParameter);
    v.Field("m_FloatParameter", m_FloatParameter);
    v.Field("m_IntParameter", m_IntParameter);
}

void AnimatorController::Parameter::Fields(FieldVisitor& v) {
    v.Field("m_Name", m_Name);
    v.Field("m_Type", m_Type);
    v.Field("m_DefaultFloat", m_DefaultFloat);
    v.Field("m_DefaultInt", m_DefaultInt);
    v.Field("m_DefaultBool", m_DefaultBool);
}

void AnimatorController::State::Fields(FieldVisitor& v) {
    v.Field("m_Name", m_Name);
    v.Field("m_Tag", m_Tag);
    v.Field("m_Length", m_Length);
    v.Field("m_Loop", m_Loop);
    v.Field("m_Speed", m_Speed);
    v.Field("m_SpeedParameter", m_SpeedParameter);
    v.Field("m_Events", m_Events);
}

// The threshold counts only for the numeric modes; If and IfNot look at the flag alone.
void AnimatorController::Condition::Fields(FieldVisitor& v) {
    v.Field("m_Parameter", m_Parameter);
    v.Field("m_Mode", m_Mode);
    v.Field("m_Threshold", m_Threshold);
}

// m_Duration is in seconds with m_FixedDuration, otherwise a share of the source state's length.
// m_Offset is a normalized time in the target.
void AnimatorController::Transition::Fields(FieldVisitor& v) {
    v.Field("m_From", m_From);
    v.Field("m_To", m_To);
    v.Field("m_Conditions", m_Conditions);
    v.Field("m_HasExitTime", m_HasExitTime);
    v.Field("m_ExitTime", m_ExitTime);
    v.Field("m_Duration", m_Duration);
    v.Field("m_FixedDuration", m_FixedDuration);
    v.Field("m_Offset", m_Offset);
    v.Field("m_CanTransitionToSelf", m_CanTransitionToSelf);
}

void AnimatorController::Layer::Fields(FieldVisitor& v) {
    v.Field("m_Name", m_Name);
    v.Field("m_DefaultState", m_DefaultState);
    v.Field("m_Weight", m_Weight);
    v.Field("m_States", m_States);
    v.Field("m_Transitions", m_Transitions);
}

void AnimatorController::Fields(FieldVisitor& v) {
    v.Field("m_Parameters", m_Parameters);
    v.Field("m_Layers", m_Layers);
}

int32_t AnimatorController::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < m_Parameters.size(); ++i)
        if (m_Parameters[i].m_Name == name) return static_cast<int32_t>(i);
    return -1;
}

// Returns the first match, or -1 for an unknown name or layer.
int32_t AnimatorController::StateIndex(int32_t layer, std::string_view name) const {
    if (layer < 0 || static_cast<size_t>(layer) >= m_Layers.size()) return -1;
    const auto& states = m_Layers[static_cast<size_t>(layer)].m_States;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].m_Name == name) return static_cast<int32_t>(i);
    return -1;
}

// Fills the default for every type from one number: 2.5 gives 2.5, 2 and true. Animator later
// reads the one that fits m_Type.
AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type,
                                                     float defaultValue) {
    Parameter p;
    p.m_Name = std::move(name);
    p.m_Type = type;
    p.m_DefaultFloat = defaultValue;
    p.m_DefaultInt = static_cast<int32_t>(defaultValue);
    p.m_DefaultBool = defaultValue != 0.0f;
    m_Parameters.push_back(std::move(p));
    return *this;
}

// `layer` must not be negative, as the cast would make it a huge size. Missing layers are created
// up to it. Set further fields through the returned reference before adding more, since growth may
// move the state.
AnimatorController::State& AnimatorController::AddState(std::string name, float length, bool loop, int32_t layer) {
    while (m_Layers.size() <= static_cast<size_t>(layer)) {
        m_Layers.emplace_back();
        if (m_Layers.size() > 1) m_Layers.back().m_Name = "Layer " + std::to_string(m_Layers.size() - 1);
    }
    State s;
    s.m_Name = std::move(name);
    s.m_Length = length;
    s.m_Loop = loop;
    auto& states = m_Layers[static_cast<size_t>(layer)].m_States;
    states.push_back(std::move(s));
    return states.back();
}

// The states named may be added later. Give the result an exit time or a condition, because
// Animator skips a transition that has neither.
AnimatorController::Transition& AnimatorController::AddTransition(std::string from, std::string to, int32_t layer) {
    while (m_Layers.size() <= static_cast<size_t>(layer)) m_Layers.emplace_back();
    Transition t;
    t.m_From = std::move(from);
    t.m_To = std::move(to);
    auto& transitions = m_Layers[static_cast<size_t>(layer)].m_Transitions;
    transitions.push_back(std::move(t));
    return transitions.back();
}

}  // namespace engine
