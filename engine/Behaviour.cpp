/*
 * Covers the component's side of enabling, frame callbacks and routines, passing the work to the
 * current Runtime's registry and scheduler. m_routines holds shared routine states; finished ones
 * are dropped at the next start or StopAllRoutines.
 */
#include "engine/Behaviour.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/RoutineScheduler.h"
#include "engine/Runtime.h"

namespace engine {

Behaviour::~Behaviour() {
    // Normally stopped at destruction already; this covers teardown paths.
    for (auto& state : m_routines)
        if (!state->finished && state->scheduler) state->scheduler->Stop(state);
}

void Behaviour::SetEnabled(bool enabled) {
    if (Runtime* runtime = Runtime::TryCurrent()) {
        runtime->Objects().SetEnabled(this, enabled);
    } else {
        // Without a Runtime only the flag changes; no OnEnable or OnDisable is called from here.
        if (m_enabled != enabled) GameObject::NoteHierarchyChange();
        m_enabled = enabled;
    }
}

void Behaviour::NoCallback(uint8_t bit) {
    // Reached when a base callback runs, meaning the type has no override. Clearing Update (2)
    // from the full mask 7 leaves 5, the FixedUpdate and LateUpdate bits.
    m_callbacks = static_cast<uint8_t>(m_callbacks & ~bit);
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->Objects().MarkCallbackListsDirty();
}

void Behaviour::FixedUpdate() { NoCallback(c_FixedUpdateBit); }
void Behaviour::Update() { NoCallback(c_UpdateBit); }
void Behaviour::LateUpdate() { NoCallback(c_LateUpdateBit); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    if (IsDestroyed()) {
        Debug::LogError("Routine not started: '" + Name() + "' is destroyed");
        return {};
    }
    if (!GetGameObject() || !GetGameObject()->ActiveInHierarchy()) {
        Debug::LogError("Routine not started: object '" + Name() + "' is inactive");
        return {};
    }
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return {};
    std::erase_if(m_routines, [](const auto& s) { return s->finished; });
    auto state = runtime->Routines().Start(this, routine.Release());
    return RoutineHandle(state);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    // The handle doesn't keep the routine alive, so a state already gone is ignored like a
    // finished one.
    auto state = handle.m_state.lock();
    if (!state || state->finished) return;
    if (state->owner != this) {
        Debug::LogWarning("StopRoutine on '" + Name() + "' ignored: the routine belongs to another component");
        return;
    }
    state->scheduler->Stop(state);
}

void Behaviour::StopAllRoutines() {
    if (m_routines.empty()) return;
    // Looping over a copy stays valid even if stopping a routine changes m_routines.
    auto routines = m_routines;
    for (auto& state : routines)
        if (!state->finished) state->scheduler->Stop(state);
    std::erase_if(m_routines, [](const auto& s) { return s->finished; });
}

}  // namespace engine
