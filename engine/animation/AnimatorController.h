#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DataAsset.h"
#include "engine/EnumNames.h"

namespace engine {

class FieldVisitor;

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
OUTPOST_ENUM_NAMES(AnimatorControllerParameterType, Float, Int, Bool, Trigger)

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
OUTPOST_ENUM_NAMES(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

// A call made when a state's normalized time passes m_Time (0..1): the method named
// m_FunctionName on the components of the animator's object (see AnimationEventMethods).
struct AnimationEvent {
    float m_Time = 0.0f;
    std::string m_FunctionName;
    std::string m_StringParameter;
    float m_FloatParameter = 0.0f;
    int32_t m_IntParameter = 0;
    void Fields(FieldVisitor& v);
};

// The states, parameters and transitions an Animator runs, as content (type
// "AnimatorController"). Lengths are in seconds at speed 1.
class AnimatorController final : public DataAsset {
public:
    struct Parameter {
        std::string m_Name;
        AnimatorControllerParameterType m_Type = AnimatorControllerParameterType::Float;
        float m_DefaultFloat = 0.0f;
        int32_t m_DefaultInt = 0;
        bool m_DefaultBool = false;
        void Fields(FieldVisitor& v);
    };
    struct State {
        std::string m_Name;
        std::string m_Tag;
        float m_Length = 1.0f;
        bool m_Loop = false;
        float m_Speed = 1.0f;
        // A float parameter that multiplies the speed ("" for none).
        std::string m_SpeedParameter;
        std::vector<AnimationEvent> m_Events;
        void Fields(FieldVisitor& v);
    };
    struct Condition {
        std::string m_Parameter;
        AnimatorConditionMode m_Mode = AnimatorConditionMode::If;
        float m_Threshold = 0.0f;
        void Fields(FieldVisitor& v);
    };
    struct Transition {
        // The state it leaves; "" (or "Any State") for a transition from any state.
        std::string m_From;
        std::string m_To;
        std::vector<Condition> m_Conditions;
        bool m_HasExitTime = false;
        float m_ExitTime = 1.0f;  // normalized
        float m_Duration = 0.0f;  // seconds, or normalized to the state left when not fixed
        bool m_FixedDuration = true;
        float m_Offset = 0.0f;  // normalized start time in the new state
        bool m_CanTransitionToSelf = false;  // any-state transitions only
        void Fields(FieldVisitor& v);
    };
    struct Layer {
        std::string m_Name = "Base Layer";
        std::string m_DefaultState;  // "" : the first state
        float m_Weight = 1.0f;
        std::vector<State> m_States;
        std::vector<Transition> m_Transitions;
        void Fields(FieldVisitor& v);
    };

    std::vector<Parameter> m_Parameters;
    std::vector<Layer> m_Layers;

    void Fields(FieldVisitor& v) override;

    // -1 when absent.
    int32_t ParameterIndex(std::string_view name) const;
    int32_t StateIndex(int32_t layer, std::string_view name) const;

    // Authoring helpers for code and tests.
    AnimatorController& AddParameter(std::string name, AnimatorControllerParameterType type, float defaultValue = 0.0f);
    State& AddState(std::string name, float length, bool loop = false, int32_t layer = 0);
    Transition& AddTransition(std::string from, std::string to, int32_t layer = 0);
};

}  // namespace engine
