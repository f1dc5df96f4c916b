#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Event.h"

namespace engine {

class ObjectRegistry;
class RoutineScheduler;
class Scene;

// Points in the frame where other engine systems plug in (physics, input, UI, render).
enum class FrameStage {
    FrameStart,       // clocks advanced, nothing run yet
    AfterFixedStep,   // after each fixed step's FixedUpdate calls (physics and trigger events)
    BeforeUpdate,     // after the fixed steps (input)
    AfterUpdate,      // after Update and the routines of the frame
    AfterLateUpdate,  // after LateUpdate (layout, cameras)
    EndOfFrame,       // after the end-of-frame routines, before deferred destruction
    Render,           // last: after destruction and the main-thread queue
};

enum class ClockMode {
    Virtual,  // headless: time moves only by the frame times given; runs are repeatable
    Wall,     // in a window: frame times come from the wall clock
};

struct RuntimeSettings {
    ClockMode clock = ClockMode::Virtual;
    uint32_t randomSeed = 1;
    float fixedDeltaTime = 0.02f;
    // More fixed steps than this in one frame are dropped (the physics clock falls behind
    // instead of spiralling after a long frame).
    int32_t maxFixedStepsPerFrame = 16;
    // The scene new objects go to until content loads one.
    std::string firstSceneName = "Main";
};

// The engine: owns the objects and the routines, and runs the frame loop. One frame:
//   clocks; FrameStart hooks; Start of new components; fixed steps (each: FixedUpdate,
//   AfterFixedStep hooks, WaitForFixedUpdate routines); BeforeUpdate hooks; Start of
//   components made since; Update; routines due; AfterUpdate hooks; LateUpdate;
//   AfterLateUpdate hooks; end-of-frame routines; EndOfFrame hooks; delayed destroys and
//   freeing of destroyed objects; main-thread queue pump; Render hooks.
// One runtime at a time; it becomes Runtime::Current() for its lifetime and the thread
// that creates it is the main thread.
class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* TryCurrent() { return s_current; }
    // Throws std::logic_error when no runtime exists.
    static Runtime& Current();

    // Runs one frame of `deltaSeconds` (unscaled; negative counts as 0).
    void Step(double deltaSeconds);
    // Runs one frame of the default length: 1 / target frame rate (60 when unset) on the
    // virtual clock, the time since the previous frame on the wall clock.
    void Step();
    double DefaultFrameTime() const;
    // Runs frames of the default length until `seconds` of unscaled time have passed (or
    // quit); returns the number of frames.
    int32_t RunFor(double seconds);
    // Runs frames until `done` holds (checked before each frame and after the last) or
    // maxFrames have run; true when `done` held.
    bool RunUntil(const std::function<bool()>& done, int32_t maxFrames);

    // Registers a callback at a frame stage; lower order runs first, ties by registration.
    // Dropping the subscription removes it.
    [[nodiscard]] Subscription AddHook(FrameStage stage, std::function<void()> callback, int32_t order = 0);

    // Engine systems that live as long as this runtime (physics, navigation, animation,
    // visibility): made on first use with `T(Runtime&)`, destroyed after every object, so
    // components can still unregister from them while the runtime shuts down. Destroyed in
    // the reverse order of creation.
    template <class T>
    T& GetSystem() {
        if (T* found = FindSystem<T>()) return *found;
        auto made = std::make_shared<T>(*this);
        T* raw = made.get();
        m_systems.emplace_back(std::type_index(typeid(T)), std::move(made));
        return *raw;
    }
    // The system of type T, or null when none was made yet.
    template <class T>
    T* FindSystem() const {
        for (const auto& [type, system] : m_systems)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
        return nullptr;
    }

    ObjectRegistry& Objects() { return *m_objects; }
    RoutineScheduler& Routines() { return *m_routines; }
    Scene* ActiveScene() const;

    int32_t FixedStepsLastFrame() const { return m_fixedStepsLastFrame; }
    int32_t MaxFixedStepsPerFrame() const { return m_settings.maxFixedStepsPerFrame; }
    void SetMaxFixedStepsPerFrame(int32_t steps) { m_settings.maxFixedStepsPerFrame = steps < 1 ? 1 : steps; }
    bool InFrame() const { return m_inFrame; }
    const RuntimeSettings& Settings() const { return m_settings; }

    // Application state, delivered to components (and Application's events) on change.
    void SetApplicationFocus(bool focused);
    void SetApplicationPause(bool paused);
    bool ApplicationFocused() const { return m_focused; }
    bool ApplicationPaused() const { return m_paused; }
    // Delivers OnApplicationQuit at the end of the current frame (at once between frames)
    // and makes RunFor/RunUntil return.
    void Quit();
    bool QuitRequested() const { return m_quitRequested; }

private:
    struct Hooks;
    void RunHooks(FrameStage stage);
    void RunFixedSteps(double scaledDelta);
    void DeliverQuit();

    static inline Runtime* s_current = nullptr;
    RuntimeSettings m_settings;
    std::unique_ptr<RoutineScheduler> m_routines;
    std::unique_ptr<ObjectRegistry> m_objects;
    std::shared_ptr<Hooks> m_hooks;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> m_systems;
    double m_fixedAccumulator = 0.0;
    int32_t m_fixedStepsLastFrame = 0;
    std::chrono::steady_clock::time_point m_lastWallFrame;
    bool m_inFrame = false;
    bool m_focused = true;
    bool m_paused = false;
    bool m_quitRequested = false;
    bool m_quitDelivered = false;
};

}  // namespace engine
