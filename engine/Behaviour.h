#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {

class Collider;
namespace detail {
struct RoutineState;
}

// Base of script components. Override the callbacks you need; the engine calls them:
//  - Awake: once, when the component first exists on an active object (inside
//    AddComponent at run time; at activation for an object that was inactive).
//  - OnEnable / OnDisable: each time it becomes active-and-enabled / stops being so.
//  - Start: once, before its first FixedUpdate or Update (never inside the call that made it).
//  - FixedUpdate (each fixed step), Update (each frame), LateUpdate (after every Update
//    and the routines of the frame), while active and enabled.
//  - OnTriggerEnter / OnTriggerStay / OnTriggerExit: after each physics step, to every
//    component of both objects of a trigger contact (disabled ones too, as long as the
//    object is active).
//  - OnBecameVisible / OnBecameInvisible: when a renderer of the object enters or leaves
//    the main camera's view (checked once per frame, before rendering).
//  - OnApplicationPause / OnApplicationFocus / OnApplicationQuit: to every awake
//    component of an active object, enabled or not.
//  - OnDestroy: when it (or its object) is destroyed, if it ever woke.
// Within one frame stage, components run by ExecutionOrder (lower first), then by
// creation order. Do not call the base FixedUpdate/Update/LateUpdate from an override:
// the base versions tell the engine the type has none.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return m_enabled; }
    // Gates the frame callbacks; disabling does not stop routines.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return m_onEnableCalled; }

    // Lower runs first. Read once, when the component is added.
    virtual int32_t ExecutionOrder() const { return 0; }

    // Starts a routine owned by this component and runs it up to its first wait. Refused
    // (with an error, empty handle) when the object is inactive or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    // Stops a routine this component started; others are left alone.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    Behaviour() = default;

private:
    friend class ObjectRegistry;
    friend class CallbackList;
    friend class RoutineScheduler;

    enum CallbackBits : uint8_t { c_FixedUpdateBit = 1, c_UpdateBit = 2, c_LateUpdateBit = 4 };
    void RefreshCallable() { m_callable = m_startCalled && m_onEnableCalled && !IsDestroyed(); }
    void NoCallback(uint8_t bit);

    std::vector<std::shared_ptr<detail::RoutineState>> m_routines;
    uint64_t m_sequence = 0;  // creation order
    int32_t m_order = 0;      // ExecutionOrder(), cached
    uint8_t m_callbacks = c_FixedUpdateBit | c_UpdateBit | c_LateUpdateBit;
    bool m_enabled = true;
    bool m_awakeCalled = false;
    bool m_awakePending = false;  // queued in an AwakeBatch
    bool m_onEnableCalled = false;
    bool m_startQueued = false;
    bool m_startCalled = false;
    bool m_callable = false;  // started, active and enabled, alive
};


}  // namespace engine
