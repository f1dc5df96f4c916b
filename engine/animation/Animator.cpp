/*
 * Plays the states of an AnimatorController on its layers, moving normalized times on, choosing
 * transitions and firing events. Initialise copies the controller's parameters and layers into
 * m_params and m_layers, and Advance then works on those copies frame by frame. In each layer it
 * moves the current state's time, fires the events passed, and then either carries on a running
 * blend or lets TryTransitions look for a new one. Play and the CrossFade calls change the same
 * layer record directly and set its hold flag, so the next Advance leaves the time alone. Layer
 * and state indices match the controller's, which TryTransitions relies on when it mixes the two.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Debug.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/animation/AnimationEventMethods.h"
#include "engine/animation/AnimatorSystem.h"

namespace engine {
namespace {

using ParamType = AnimatorControllerParameterType;

const char* TypeName(ParamType t) {
    switch (t) {
        case ParamType::Float: return "Float";
        case ParamType::Int: return "Int";
        case ParamType::Bool: return "Bool";
        case ParamType::Trigger: return "Trigger";
    }
    return "?";
}

// An empty source name means the same as "Any State", so a state that really bears that name
// cannot be the specific source of a transition.
bool IsAnyState(const std::string& from) { return from.empty() || from == "Any State"; }

}  // namespace

// 32-bit FNV-1a: each byte is xored in before the multiply, and the unsigned product wraps by
// definition.
int32_t Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast to uint8_t keeps bytes above 127 from being sign-extended where char is signed,
        // so the hash is the same on every platform.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

// ---- set-up ----

void Animator::OnEnable() {
    if (AnimatorSystem* system = AnimatorSystem::Current()) system->Register(this);
    // State is rebuilt on first use, when the controller differs from the one last initialised
    // for, or on coming back from a disable without the keep flag. Otherwise the layers carry on
    // where they stopped.
    if (!m_initialised || m_initialisedFor != m_Controller.Get() || (m_wasDisabled && !m_KeepAnimatorStateOnDisable))
        Initialise();
    m_wasDisabled = false;
}

void Animator::OnDisable() {
    if (AnimatorSystem* system = AnimatorSystem::Find()) system->Unregister(this);
    m_wasDisabled = true;
}

void Animator::SetRuntimeAnimatorController(AnimatorController* controller) {
    m_Controller = controller;
    Initialise();
}

void Animator::Rebind() { Initialise(); }

// Discards all run-time state, including states made in recording mode. Trigger counts and the set
// of warnings already given are left alone, so they outlast a Rebind.
void Animator::Initialise() {
    m_initialised = true;
    const AnimatorController* c = m_Controller.Get();
    m_initialisedFor = c;
    m_layers.clear();
    m_params.clear();
    // Without a controller there is still one layer, with no states and current at -1, so
    // recording mode has a layer 0 to put states in.
    if (!c) {
        m_layers.push_back(LayerRun{});
        m_layers.back().name = "Base Layer";
        return;
    }
    for (const auto& p : c->m_Parameters) {
        Value v;
        v.type = p.m_Type;
        v.f = p.m_DefaultFloat;
        v.i = p.m_DefaultInt;
        // A trigger starts unset whatever its default says; otherwise it could set off a
        // transition nobody asked for.
        v.b = p.m_Type == ParamType::Trigger ? false : p.m_DefaultBool;
        // Keyed by name, so of two parameters with the same name the later one replaces the
        // earlier.
        m_params[p.m_Name] = v;
    }
    for (const auto& layer : c->m_Layers) {
        LayerRun run;
        run.name = layer.m_Name;
        run.weight = layer.m_Weight;
        // States are copied in the controller's order. TryTransitions uses an index from
        // StateIndex directly on this list, so nothing may be skipped or reordered here.
        for (const auto& s : layer.m_States)
            run.states.push_back({s.m_Name, s.m_Tag, s.m_Length, s.m_Loop, s.m_Speed, s.m_SpeedParameter, s.m_Events});
        if (!run.states.empty()) {
            // The first state is the fallback when the default name is empty or matches nothing;
            // only the second case is reported.
            run.current = 0;
            for (size_t i = 0; i < run.states.size(); ++i)
                if (run.states[i].name == layer.m_DefaultState) run.current = static_cast<int32_t>(i);
            if (!layer.m_DefaultState.empty() && run.states[static_cast<size_t>(run.current)].name != layer.m_DefaultState)
                Warn("default state", layer.m_DefaultState);
        }
        m_layers.push_back(std::move(run));
    }
    if (m_layers.empty()) {
        m_layers.push_back(LayerRun{});
        m_layers.back().name = "Base Layer";
    }
}

// Reports each kind and name pair once per animator, which keeps a call made every frame from
// flooding the log. m_warned is mutable so that const methods can report too.
void Animator::Warn(std::string_view what, std::string_view name) const {
    std::string key = std::string(what) + ":" + std::string(name);
    if (!m_warned.insert(key).second) return;
    Debug::LogWarning("Animator of '" + Name() + "': no " + std::string(what) + " named '" + std::string(name) + "'");
}

// ---- parameters ----

Animator::Value* Animator::Param(std::string_view name, ParamType type, bool create) {
    if (!m_initialised) Initialise();
    auto it = m_params.find(name);
    if (it == m_params.end()) {
        if (m_Controller || !create) {
            Warn("parameter", name);
            return nullptr;
        }
        Value v;
        v.type = type;
        it = m_params.emplace(std::string(name), v).first;
    }
    Value& v = it->second;
    // SetBool may write to a trigger, but SetTrigger on a Bool is refused as a type mismatch.
    bool compatible = v.type == type || (type == ParamType::Bool && v.type == ParamType::Trigger);
    if (!compatible) {
        std::string key = "type:" + std::string(name);
        if (m_warned.insert(key).second)
            Debug::LogWarning("Animator of '" + Name() + "': parameter '" + std::string(name) + "' is a " +
                              TypeName(v.type) + ", not a " + TypeName(type));
        return nullptr;
    }
    return &v;
}

// The reading lookup neither warns nor initialises, so before the first Initialise every name is
// unknown and the getters return false or 0.
const Animator::Value* Animator::Param(std::string_view name) const {
    auto it = m_params.find(name);
    return it == m_params.end() ? nullptr : &it->second;
}

void Animator::SetTrigger(std::string_view name) {
    // Counted before the lookup, so a call counts even when the controller lacks the parameter or
    // it has another type. ResetTrigger does not lower the count.
    ++m_triggerCounts[std::string(name)];
    if (Value* v = Param(name, ParamType::Trigger, true)) v->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Param(name, ParamType::Trigger, true)) v->b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Param(name, ParamType::Bool, true)) v->b = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Param(name, ParamType::Float, true)) v->f = value;
}

void Animator::SetInteger(std::string_view name, int32_t value) {
    if (Value* v = Param(name, ParamType::Int, true)) v->i = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Param(name);
    return v && (v->type == ParamType::Bool || v->type == ParamType::Trigger) && v->b;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Param(name);
    return v && v->type == ParamType::Float ? v->f : 0.0f;
}

int32_t Animator::GetInteger(std::string_view name) const {
    const Value* v = Param(name);
    return v && v->type == ParamType::Int ? v->i : 0;
}

int32_t Animator::TriggerCount(std::string_view name) const {
    auto it = m_triggerCounts.find(name);
    return it == m_triggerCounts.end() ? 0 : it->second;
}

bool Animator::HasParameter(std::string_view name) const { return Param(name) != nullptr; }

// ---- states ----

const Animator::StateDef* Animator::State(int32_t layer, int32_t index) const {
    if (layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return nullptr;
    const auto& states = m_layers[static_cast<size_t>(layer)].states;
    if (index < 0 || static_cast<size_t>(index) >= states.size()) return nullptr;
    return &states[static_cast<size_t>(index)];
}

// Resolves a state name to its index and writes the layer it was found in back to `layer`, so
// callers can index m_layers with it. -1 means not found, and then `layer` must not be used.
int32_t Animator::FindOrMakeState(int32_t& layer, std::string_view name) {
    if (!m_initialised) Initialise();
    auto find = [&](size_t l) -> int32_t {
        const LayerRun& run = m_layers[l];
        for (size_t i = 0; i < run.states.size(); ++i) {
            const std::string& s = run.states[i].name;
            // Accepts "Run" as well as "Base Layer.Run". The size comparison comes first, so the
            // separator index and the substr calls stay within the name.
            if (s == name || (name.size() == run.name.size() + 1 + s.size() && name.substr(0, run.name.size()) == run.name &&
                              name[run.name.size()] == '.' && name.substr(run.name.size() + 1) == s))
                return static_cast<int32_t>(i);
        }
        return -1;
    };
    if (layer < 0) {
        for (size_t l = 0; l < m_layers.size(); ++l) {
            int32_t i = find(l);
            if (i >= 0) {
                layer = static_cast<int32_t>(l);
                return i;
            }
        }
    } else if (static_cast<size_t>(layer) < m_layers.size()) {
        int32_t i = find(static_cast<size_t>(layer));
        if (i >= 0) return i;
    }
    // With a controller no state is ever added, which keeps the indices in step with the
    // controller's lists.
    if (m_Controller) {
        Warn("state", name);
        return -1;
    }
    // Recording mode: make the state.
    if (layer < 0) layer = 0;
    // Fills the gap up to the layer asked for: asking for layer 2 when only the base layer exists
    // adds "Layer 1" and "Layer 2".
    while (m_layers.size() <= static_cast<size_t>(layer)) {
        m_layers.push_back(LayerRun{});
        m_layers.back().name = "Layer " + std::to_string(m_layers.size() - 1);
    }
    auto& states = m_layers[static_cast<size_t>(layer)].states;
    states.push_back(StateDef{std::string(name), "", 1.0f, false, 1.0f, "", {}});
    return static_cast<int32_t>(states.size() - 1);
}

// Matches the bare state name only, unlike Play, which also takes "<layer>.<state>", and does not
// treat layer -1 as a search.
bool Animator::HasState(int32_t layer, std::string_view stateName) const {
    if (layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return false;
    for (const auto& s : m_layers[static_cast<size_t>(layer)].states)
        if (s.name == stateName) return true;
    return false;
}

void Animator::Play(std::string_view stateName, int32_t layer, float normalizedTime) {
    int32_t l = layer;
    int32_t index = FindOrMakeState(l, stateName);
    if (index < 0) return;
    // Taken only after FindOrMakeState, which may grow m_layers and so move its elements.
    LayerRun& run = m_layers[static_cast<size_t>(l)];
    // Negative infinity is the "not given" marker. It must be resolved before the finite check
    // below, which turns NaN and the infinities into 0.
    if (normalizedTime == Mathf::NegativeInfinity)
        normalizedTime = (run.current == index && !run.inTransition) ? run.time : 0.0f;
    if (!std::isfinite(normalizedTime)) normalizedTime = 0.0f;
    run.current = index;
    run.time = normalizedTime;
    run.inTransition = false;
    run.hold = true;
    run.fresh = true;
}

void Animator::PlayInFixedTime(std::string_view stateName, int32_t layer, float fixedTime) {
    int32_t l = layer;
    int32_t index = FindOrMakeState(l, stateName);
    if (index < 0) return;
    // The length is needed to turn seconds into normalized time: 0.5 s into a 2 s state is 0.25.
    // The marker is passed on unchanged so that Play still applies its keep-the-time rule.
    const StateDef* s = State(l, index);
    float normalized = fixedTime == Mathf::NegativeInfinity ? Mathf::NegativeInfinity
                                                            : (s->length > 0.0f ? fixedTime / s->length : 0.0f);
    Play(stateName, l, normalized);
}

// Starts a blend, or switches at once when there is no current state, no positive duration (the
// negated test also catches NaN) or nothing left to blend. It leaves hold alone: CrossFade sets
// it, while a transition taken by the controller moves on in the next Advance.
void Animator::StartTransition(LayerRun& run, int32_t target, float durationSeconds, float offset, float doneFraction) {
    if (!std::isfinite(offset)) offset = 0.0f;
    if (run.current < 0 || !(durationSeconds > 0.0f) || doneFraction >= 1.0f) {
        run.current = target;
        run.time = offset;
        run.inTransition = false;
        run.fresh = true;
        return;
    }
    run.inTransition = true;
    run.next = target;
    run.nextTime = offset;
    run.nextFresh = true;
    run.transitionDuration = durationSeconds;
    // A blend of 0.4 s that is 0.25 done starts with 0.1 s elapsed.
    run.transitionElapsed = Mathf::Clamp01(doneFraction) * durationSeconds;
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int32_t layer,
                         float normalizedTimeOffset, float normalizedTransitionTime) {
    int32_t l = layer;
    int32_t index = FindOrMakeState(l, stateName);
    if (index < 0) return;
    LayerRun& run = m_layers[static_cast<size_t>(l)];
    // During a blend the duration is measured against the state being blended into, not the one
    // being left. With no state at all it is 0 and the switch is immediate.
    const StateDef* from = State(l, run.inTransition ? run.next : run.current);
    float seconds = from ? normalizedTransitionDuration * from->length : 0.0f;
    StartTransition(run, index, seconds, normalizedTimeOffset, normalizedTransitionTime);
    run.hold = true;
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int32_t layer,
                                    float fixedTimeOffset, float normalizedTransitionTime) {
    int32_t l = layer;
    int32_t index = FindOrMakeState(l, stateName);
    if (index < 0) return;
    LayerRun& run = m_layers[static_cast<size_t>(l)];
    const StateDef* to = State(l, index);
    // The offset is scaled by the target's own length, whereas the duration is already in seconds.
    float offset = to->length > 0.0f ? fixedTimeOffset / to->length : 0.0f;
    StartTransition(run, index, fixedTransitionDuration, offset, normalizedTransitionTime);
    run.hold = true;
}

// ---- running ----

float Animator::EffectiveSpeed(const StateDef& s) const {
    float speed = s.speed;
    if (!s.speedParameter.empty()) {
        const Value* v = Param(s.speedParameter);
        if (v && v->type == ParamType::Float) speed *= v->f;
    }
    return speed;
}

// Fires the events in the half-open span (before, after], so one lying exactly on a frame boundary
// fires once, in the frame that reaches it. Time that stands still or runs backwards fires
// nothing.
void Animator::FireEvents(const StateDef& s, float before, float after) {
    if (s.events.empty() || !(after > before)) return;
    std::vector<std::pair<float, size_t>> due;
    for (size_t i = 0; i < s.events.size(); ++i) {
        float t = s.events[i].m_Time;
        if (s.loop) {
            // k is the first loop whose event lies after `before`. For an event at 0.25 and a span
            // from 0.9 to 1.3, floor(0.65) + 1 gives 1, and 1.25 is due. The clamp rules out loops
            // before the first, and the counter limits one event to 1000 firings per call.
            float k = std::floor(before - t) + 1.0f;
            if (k < 0.0f) k = 0.0f;
            for (int32_t n = 0; t + k <= after && n < 1000; ++n, k += 1.0f) due.push_back({t + k, i});
        } else if (before < t && t <= after) {
            due.push_back({t, i});
        }
    }
    // Events are gathered by index, so they are sorted into the order they are passed, across
    // loops too. The stable sort keeps the listed order for equal times.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [time, i] : due) {
        // A handler may destroy this animator, so this is checked again before each dispatch.
        if (IsDestroyed()) return;
        if (!AnimationEventMethods::Dispatch(GetGameObject(), s.events[i]))
            Warn("method for the animation event", s.events[i].m_FunctionName);
    }
}

// All conditions must hold, and an empty list holds. A condition on an unknown parameter fails the
// transition, even with IfNot or NotEqual.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const auto& c : t.m_Conditions) {
        const Value* v = Param(c.m_Parameter);
        if (!v) return false;
        float number = v->type == ParamType::Int ? static_cast<float>(v->i) : v->f;
        bool flag = v->b;
        switch (c.m_Mode) {
            case AnimatorConditionMode::If: if (!flag) return false; break;
            case AnimatorConditionMode::IfNot: if (flag) return false; break;
            case AnimatorConditionMode::Greater: if (!(number > c.m_Threshold)) return false; break;
            case AnimatorConditionMode::Less: if (!(number < c.m_Threshold)) return false; break;
            case AnimatorConditionMode::Equals: if (number != c.m_Threshold) return false; break;
            case AnimatorConditionMode::NotEqual: if (number == c.m_Threshold) return false; break;
        }
    }
    return true;
}

// Takes the first transition that qualifies, so list order is priority. `before` and `after` are
// the current state's normalized times around this frame's step, used to tell whether an exit time
// was passed.
bool Animator::TryTransitions(int32_t layer, float before, float after) {
    const AnimatorController* c = m_Controller.Get();
    // A controller without layers still gets a base layer from Initialise, and that one has no
    // transition list to look at.
    if (!c || static_cast<size_t>(layer) >= c->m_Layers.size()) return false;
    LayerRun& run = m_layers[static_cast<size_t>(layer)];
    const StateDef* current = State(layer, run.current);
    if (!current) return false;
    const auto& transitions = c->m_Layers[static_cast<size_t>(layer)].m_Transitions;
    for (int pass = 0; pass < 2; ++pass) {  // any-state transitions first
        for (const auto& t : transitions) {
            bool any = IsAnyState(t.m_From);
            if (any != (pass == 0)) continue;
            if (!any && t.m_From != current->name) continue;
            int32_t target = c->StateIndex(layer, t.m_To);
            if (target < 0) {
                Warn("state", t.m_To);
                continue;
            }
            if (any && target == run.current && !t.m_CanTransitionToSelf) continue;
            if (!t.m_HasExitTime && t.m_Conditions.empty()) continue;  // would fire every frame
            if (t.m_HasExitTime) {
                bool reached;
                // In a looping state an exit time below 1 comes round once per loop. With 0.75 and
                // a step from 1.7 to 1.8, k is floor(1.05) = 1 and 1.75 lies past 1.7, so it is
                // reached; in the next frame it no longer is. Otherwise the exit time stays
                // reached once passed, and conditions may come true later.
                if (current->loop && t.m_ExitTime < 1.0f) {
                    float k = std::floor(after - t.m_ExitTime);
                    reached = k >= 0.0f && t.m_ExitTime + k > before;
                } else {
                    reached = after >= t.m_ExitTime;
                }
                if (!reached) continue;
            }
            if (!ConditionsHold(t)) continue;
            // Triggers are used up only now that the transition is certain, so one that failed a
            // check leaves them set for the others.
            for (const auto& cond : t.m_Conditions) {
                auto it = m_params.find(cond.m_Parameter);
                if (it != m_params.end() && it->second.type == ParamType::Trigger) it->second.b = false;
            }
            // Without a fixed duration the value is a share of the state being left: 0.25 of a 2 s
            // state is 0.5 s.
            float seconds = t.m_FixedDuration ? t.m_Duration : t.m_Duration * current->length;
            StartTransition(run, target, seconds, t.m_Offset, 0.0f);
            return true;
        }
    }
    return false;
}

void Animator::Advance(float deltaTime) {
    if (!m_initialised) Initialise();
    const float dt = deltaTime * m_Speed;
    for (size_t l = 0; l < m_layers.size(); ++l) {
        if (IsDestroyed()) return;
        LayerRun& run = m_layers[l];
        if (run.current < 0) continue;
        // A copy, because an event handler may call Play or Rebind on this animator and change the
        // states vector while FireEvents is still reading the definition.
        const StateDef s = *State(static_cast<int32_t>(l), run.current);
        if (run.hold) {
            // The frame of a Play or CrossFade shows the pose asked for: only the events at
            // exactly that time fire.
            run.hold = false;
            if (run.fresh) FireEvents(s, run.time - 1e-6f, run.time);
            if (IsDestroyed() || l >= m_layers.size()) return;
            m_layers[l].fresh = false;
            continue;
        }
        float before = run.time;
        // Time is counted in state lengths: 0.1 s in a 2 s state adds 0.05. A state of length 0
        // stays at its time.
        if (s.length > 0.0f) run.time += dt * EffectiveSpeed(s) / s.length;
        // A state entered just now fires its events at its start time too.
        FireEvents(s, run.fresh ? before - 1e-6f : before, run.time);
        run.fresh = false;
        if (IsDestroyed() || l >= m_layers.size()) return;
        LayerRun& r = m_layers[l];
        if (r.inTransition) {
            if (const StateDef* next = State(static_cast<int32_t>(l), r.next)) {
                const StateDef n = *next;
                float nb = r.nextTime;
                if (n.length > 0.0f) r.nextTime += dt * EffectiveSpeed(n) / n.length;
                FireEvents(n, r.nextFresh ? nb - 1e-6f : nb, r.nextTime);
                if (IsDestroyed()) return;
            }
            LayerRun& rr = m_layers[l];
            rr.nextFresh = false;
            // Blend progress follows the animator's speed but not the state's, and the absolute
            // value lets a blend finish during reverse playback.
            rr.transitionElapsed += std::fabs(dt);
            // The small tolerance absorbs float rounding in the summed steps, which could
            // otherwise hold the blend for one more frame.
            if (rr.transitionElapsed >= rr.transitionDuration * (1.0f - 1e-5f)) {
                rr.current = rr.next;
                rr.time = rr.nextTime;
                rr.inTransition = false;
            }
        } else {
            // Reached only outside a blend, so the controller's transitions cannot interrupt one;
            // Play and CrossFade can.
            TryTransitions(static_cast<int32_t>(l), before, r.time);
        }
    }
}

// ---- inspection ----

AnimatorStateInfo Animator::Info(int32_t layer, int32_t state, float time) const {
    AnimatorStateInfo info;
    const StateDef* s = State(layer, state);
    if (!s) return info;
    const LayerRun& run = m_layers[static_cast<size_t>(layer)];
    info.name = s->name;
    info.fullPath = run.name + "." + s->name;
    info.tag = s->tag;
    info.normalizedTime = time;
    info.speed = s->speed;
    // EffectiveSpeed includes the state's own speed, so it is divided out to leave the parameter's
    // share. At speed 0 that is impossible and 1 is reported.
    info.speedMultiplier = s->speed != 0.0f ? EffectiveSpeed(*s) / s->speed : 1.0f;
    // A 2 s state at speed 0.5 reports 4 s. The speed parameter and the animator's speed are not
    // counted.
    info.length = s->speed != 0.0f ? s->length / std::fabs(s->speed) : s->length;
    info.loop = s->loop;
    info.shortNameHash = StringToHash(s->name);
    info.fullPathHash = StringToHash(info.fullPath);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) {
        Debug::LogError("Animator of '" + Name() + "': layer " + std::to_string(layer) + " is out of range");
        return {};
    }
    const LayerRun& run = m_layers[static_cast<size_t>(layer)];
    return Info(layer, run.current, run.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return {};
    const LayerRun& run = m_layers[static_cast<size_t>(layer)];
    return run.inTransition ? Info(layer, run.next, run.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int32_t layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < m_layers.size() && m_layers[static_cast<size_t>(layer)].inTransition;
}

std::string Animator::GetLayerName(int32_t layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < m_layers.size() ? m_layers[static_cast<size_t>(layer)].name : "";
}

int32_t Animator::GetLayerIndex(std::string_view name) const {
    for (size_t i = 0; i < m_layers.size(); ++i)
        if (m_layers[i].name == name) return static_cast<int32_t>(i);
    return -1;
}

float Animator::GetLayerWeight(int32_t layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < m_layers.size() ? m_layers[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int32_t layer, float weight) {
    // Advance does not read the weight, so a layer at 0 still takes transitions and fires its
    // events.
    if (layer >= 0 && static_cast<size_t>(layer) < m_layers.size())
        m_layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// Only the settings are visited; layers and parameter values are run-time state that Initialise
// rebuilds from the controller.
void Animator::Fields(FieldVisitor& v) {
    v.Field("m_Controller", m_Controller);
    v.Field("m_Speed", m_Speed);
    v.Field("m_UpdateMode", m_UpdateMode);
    v.Field("m_KeepAnimatorStateOnDisable", m_KeepAnimatorStateOnDisable);
}

}  // namespace engine
