#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/EnumNames.h"
#include "engine/Mathf.h"
#include "engine/Ref.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };
OUTPOST_ENUM_NAMES(AnimatorUpdateMode, Normal, AnimatePhysics, UnscaledTime)

// What an animator layer is showing.
struct AnimatorStateInfo {
    std::string name;       // "" when there is none
    std::string fullPath;   // "<layer name>.<state name>"
    std::string tag;
    float normalizedTime = 0.0f;  // loops count up past 1
    float length = 0.0f;          // seconds, with the state's own speed
    float speed = 1.0f;
    float speedMultiplier = 1.0f;
    bool loop = false;
    int32_t shortNameHash = 0;
    int32_t fullPathHash = 0;

    // The state's name, or "<layer>.<state>".
    bool IsName(std::string_view n) const { return !name.empty() && (n == name || n == fullPath); }
    bool IsTag(std::string_view t) const { return !tag.empty() && t == tag; }
};

// Runs an AnimatorController: parameters, the current state of each layer, transitions on
// parameters and exit times, cross-fades and animation events, on the game clock after
// Update (or in the physics step, or on the unscaled clock). Play and CrossFade take effect
// at once; the frame they are called in does not move the state on.
// Without a controller the animator records what it is asked: any parameter may be set and
// Play/CrossFade make states of length 1 on the fly, so game code can be tested without
// animation content.
class Animator final : public Behaviour {
public:
    AnimatorController* RuntimeAnimatorController() const { return m_Controller.Get(); }
    // Starts over from the controller's defaults.
    void SetRuntimeAnimatorController(AnimatorController* controller);

    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    AnimatorUpdateMode UpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { m_UpdateMode = mode; }
    bool KeepAnimatorStateOnDisable() const { return m_KeepAnimatorStateOnDisable; }
    void SetKeepAnimatorStateOnDisable(bool keep) { m_KeepAnimatorStateOnDisable = keep; }

    // Parameters. Unknown names (with a controller) are reported once each and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int32_t value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int32_t GetInteger(std::string_view name) const;
    // Whether a trigger is set (not yet used by a transition).
    bool IsTriggerSet(std::string_view name) const { return GetBool(name); }
    // How many times SetTrigger was called with the name (for tests).
    int32_t TriggerCount(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state. layer -1: the first layer that has it. normalizedTime -infinity:
    // keep the time when the state is already playing, else start at 0.
    void Play(std::string_view stateName, int32_t layer = -1, float normalizedTime = Mathf::NegativeInfinity);
    void PlayInFixedTime(std::string_view stateName, int32_t layer = -1, float fixedTime = Mathf::NegativeInfinity);
    // Blends into a state over a duration normalized to the current state's length, the
    // new state starting at normalizedTimeOffset (-infinity: 0); normalizedTransitionTime
    // is how much of the blend is already done.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int32_t layer = -1,
                   float normalizedTimeOffset = Mathf::NegativeInfinity, float normalizedTransitionTime = 0.0f);
    // The same with the duration and offset in seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int32_t layer = -1,
                              float fixedTimeOffset = 0.0f, float normalizedTransitionTime = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layer) const;
    bool IsInTransition(int32_t layer) const;
    bool HasState(int32_t layer, std::string_view stateName) const;
    int32_t LayerCount() const { return static_cast<int32_t>(m_layers.size()); }
    std::string GetLayerName(int32_t layer) const;
    int32_t GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int32_t layer) const;
    void SetLayerWeight(int32_t layer, float weight);

    // Back to the controller's default states and parameter values.
    void Rebind();
    // Moves every layer on by `deltaTime` seconds (times the animator's speed): the engine
    // calls it each frame; tests may call it too.
    void Advance(float deltaTime);

    static int32_t StringToHash(std::string_view name);

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct StateDef {
        std::string name;
        std::string tag;
        float length = 1.0f;
        bool loop = false;
        float speed = 1.0f;
        std::string speedParameter;
        std::vector<AnimationEvent> events;
    };
    struct LayerRun {
        std::string name;
        float weight = 1.0f;
        int32_t current = -1;
        float time = 0.0f;  // normalized
        bool inTransition = false;
        int32_t next = -1;
        float nextTime = 0.0f;
        float transitionElapsed = 0.0f;
        float transitionDuration = 0.0f;
        bool hold = false;   // set by Play/CrossFade: no advance this frame
        bool fresh = true;   // just entered: events at the start time still fire
        bool nextFresh = true;
        std::vector<StateDef> states;  // the controller's, then any made on the fly
    };
    struct Value {
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float f = 0.0f;
        int32_t i = 0;
        bool b = false;
    };

    void Initialise();
    const StateDef* State(int32_t layer, int32_t index) const;
    int32_t FindOrMakeState(int32_t& layer, std::string_view name);
    Value* Param(std::string_view name, AnimatorControllerParameterType type, bool create);
    const Value* Param(std::string_view name) const;
    void Warn(std::string_view what, std::string_view name) const;
    float EffectiveSpeed(const StateDef& s) const;
    void StartTransition(LayerRun& run, int32_t target, float durationSeconds, float offset, float doneFraction);
    bool TryTransitions(int32_t layer, float before, float after);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void FireEvents(const StateDef& s, float before, float after);
    AnimatorStateInfo Info(int32_t layer, int32_t state, float time) const;

    Ref<AnimatorController> m_Controller;
    float m_Speed = 1.0f;
    AnimatorUpdateMode m_UpdateMode = AnimatorUpdateMode::Normal;
    bool m_KeepAnimatorStateOnDisable = false;

    std::vector<LayerRun> m_layers;
    std::map<std::string, Value, std::less<>> m_params;
    std::map<std::string, int32_t, std::less<>> m_triggerCounts;
    mutable std::set<std::string, std::less<>> m_warned;
    const AnimatorController* m_initialisedFor = nullptr;
    bool m_initialised = false;
    bool m_wasDisabled = false;
};

}  // namespace engine
