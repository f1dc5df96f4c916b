/*
 * Runs the engine's frame loop and sets up and tears down what it works on. Step advances the
 * clocks, then calls the object registry, the routine scheduler and the frame hooks in a fixed
 * order; RunFor and RunUntil repeat it. The shared Time state is reset by the constructor and
 * carries the clocks through a frame. A quit asked for inside a frame is held until its end.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"
#include "engine/ObjectRegistry.h"
#include "engine/Random.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "engine/WorldTypes.h"

namespace engine {

// Counts on Render being the last enumerator; a stage placed after it would index past the array.
constexpr size_t c_StageCount = static_cast<size_t>(FrameStage::Render) + 1;

struct Runtime::Hooks : detail::EventStateBase {
    struct Entry {
        uint64_t id = 0;
        int32_t order = 0;
        std::function<void()> callback;
        bool alive = true;
    };
    std::mutex mutex;
    std::array<std::vector<std::shared_ptr<Entry>>, c_StageCount> stages;
    uint64_t nextId = 0;

    // Clearing alive matters when RunHooks is already walking a snapshot that still holds the
    // entry: it is then skipped. Ids are unique across stages, so the search ends at the first
    // match.
    void Remove(uint64_t id) override {
        std::lock_guard lock(mutex);
        for (auto& stage : stages) {
            auto it = std::find_if(stage.begin(), stage.end(), [id](auto& e) { return e->id == id; });
            if (it == stage.end()) continue;
            (*it)->alive = false;
            stage.erase(it);
            return;
        }
    }
    // Callbacks run from this copy with the mutex released, so a hook may add or drop hooks; an
    // added one waits for the stage's next run.
    std::vector<std::shared_ptr<Entry>> Snapshot(FrameStage stage) {
        std::lock_guard lock(mutex);
        return stages[static_cast<size_t>(stage)];
    }
};

Runtime& Runtime::Current() {
    if (!s_current) throw std::logic_error("engine runtime is not running");
    return *s_current;
}

Runtime::Runtime(RuntimeSettings settings) : m_settings(std::move(settings)) {
    if (s_current) throw std::logic_error("an engine runtime already exists");
    RegisterWorldTypes();
    if (m_settings.maxFixedStepsPerFrame < 1) m_settings.maxFixedStepsPerFrame = 1;
    s_current = this;
    detail::TimeState& t = Time::S();
    t = detail::TimeState{};
    t.wallClock = m_settings.clock == ClockMode::Wall;
    t.start = std::chrono::steady_clock::now();
    Time::SetFixedDeltaTime(m_settings.fixedDeltaTime);
    Random::InitState(m_settings.randomSeed);
    MainThreadQueue::Instance().SetMainThread(std::this_thread::get_id());
    m_routines = std::make_unique<RoutineScheduler>();
    m_objects = std::make_unique<ObjectRegistry>(m_settings.firstSceneName);
    m_hooks = std::make_shared<Hooks>();
    m_lastWallFrame = t.start;
}

// The order matters: coroutines end while their objects still exist, and objects go while
// routines, hooks and systems are still there for their callbacks. Systems are popped from the
// back because a vector does not promise the order in which it destroys elements.
Runtime::~Runtime() {
    m_routines->StopAll();
    m_objects->DestroyEverything();  // callbacks may still reach the runtime here
    m_objects.reset();
    while (!m_systems.empty()) m_systems.pop_back();
    m_routines.reset();
    m_hooks.reset();
    MainThreadQueue::Instance().Clear();
    Time::S() = detail::TimeState{};
    s_current = nullptr;
}

Scene* Runtime::ActiveScene() const { return m_objects->ActiveScene(); }

Subscription Runtime::AddHook(FrameStage stage, std::function<void()> callback, int32_t order) {
    auto entry = std::make_shared<Hooks::Entry>();
    entry->order = order;
    entry->callback = std::move(callback);
    std::lock_guard lock(m_hooks->mutex);
    entry->id = ++m_hooks->nextId;
    auto& list = m_hooks->stages[static_cast<size_t>(stage)];
    // upper_bound places an entry after those of equal order: with orders 0, 0, 5, a new 0 goes in
    // at index 2.
    auto at = std::upper_bound(list.begin(), list.end(), order, [](int32_t o, auto& e) { return o < e->order; });
    list.insert(at, entry);
    return Subscription(std::weak_ptr<detail::EventStateBase>(m_hooks), entry->id);
}

void Runtime::RunHooks(FrameStage stage) {
    for (auto& entry : m_hooks->Snapshot(stage)) {
        if (!entry->alive) continue;
        try {
            entry->callback();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in a frame hook: ") + e.what());
        } catch (...) {
            Debug::LogError("Exception in a frame hook");
        }
    }
}

double Runtime::DefaultFrameTime() const {
    int32_t fps = Time::TargetFrameRate();
    return 1.0 / (fps > 0 ? fps : 60);
}

void Runtime::Step() {
    if (m_settings.clock == ClockMode::Virtual) {
        Step(DefaultFrameTime());
        return;
    }
    auto now = std::chrono::steady_clock::now();
    int32_t fps = Time::TargetFrameRate();
    if (fps > 0) {
        // Measured from the start of the previous frame, so its work counts: at 50 frames per
        // second, if 12 ms have gone by, this sleeps about 8 ms.
        auto next = m_lastWallFrame + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(1.0 / fps));
        if (now < next) {
            std::this_thread::sleep_until(next);
            now = std::chrono::steady_clock::now();
        }
    }
    double dt = std::chrono::duration<double>(now - m_lastWallFrame).count();
    Step(dt);
}

void Runtime::Step(double deltaSeconds) {
    if (m_inFrame) {
        Debug::LogError("Runtime::Step called from inside a frame; ignored");
        return;
    }
    auto& queue = MainThreadQueue::Instance();
    if (!queue.IsMainThread()) queue.SetMainThread(std::this_thread::get_id());
    // Written as a negated test so that NaN also becomes 0. Such a frame still runs in full and is
    // counted; its time just does not move.
    if (!(deltaSeconds > 0.0) || !std::isfinite(deltaSeconds)) deltaSeconds = 0.0;
    m_inFrame = true;
    m_lastWallFrame = std::chrono::steady_clock::now();

    detail::TimeState& t = Time::S();
    ++t.frameCount;
    t.unscaledDeltaTime = deltaSeconds;
    t.unscaledTime += deltaSeconds;
    if (!t.wallClock) t.virtualRealtime += deltaSeconds;
    double scaled = deltaSeconds * t.timeScale;
    t.deltaTime = scaled;
    t.frameDeltaTime = scaled;
    t.time += scaled;

    RunHooks(FrameStage::FrameStart);
    m_objects->FlushStarts();
    RunFixedSteps(scaled);
    RunHooks(FrameStage::BeforeUpdate);
    m_objects->FlushStarts();
    m_objects->RunUpdate();
    m_routines->RunUpdateStage();
    RunHooks(FrameStage::AfterUpdate);
    m_objects->RunLateUpdate();
    RunHooks(FrameStage::AfterLateUpdate);
    m_routines->RunEndOfFrameStage();
    RunHooks(FrameStage::EndOfFrame);
    m_objects->ProcessDelayedDestroys(t.time);
    m_objects->FreeDestroyed();
    queue.Pump();
    RunHooks(FrameStage::Render);

    m_inFrame = false;
    if (m_quitRequested && !m_quitDelivered) DeliverQuit();
}

// Time left over is carried on: with a step of 0.02, a frame of 0.05 gives 2 steps and leaves
// 0.01, so a second such frame gives 3. The tolerance can let the last subtraction go slightly
// below zero, hence the reset after the loop.
void Runtime::RunFixedSteps(double scaledDelta) {
    detail::TimeState& t = Time::S();
    const double step = t.fixedDeltaTime;
    const double tolerance = step * 1e-6;  // summed float frame times land a hair short
    m_fixedAccumulator += scaledDelta;
    int32_t steps = 0;
    while (m_fixedAccumulator + tolerance >= step) {
        if (steps >= m_settings.maxFixedStepsPerFrame) {
            // Whole steps past the cap are dropped but the fraction is kept: with a step of 0.02
            // and a cap of 16, a frame of 0.51 leaves 0.19, of which fmod keeps about 0.01. A
            // remainder within the tolerance of a full step would run as an extra step next frame,
            // so it becomes 0.
            m_fixedAccumulator = std::fmod(m_fixedAccumulator, step);
            if (m_fixedAccumulator + tolerance >= step) m_fixedAccumulator = 0.0;
            break;
        }
        m_fixedAccumulator -= step;
        ++steps;
        // The first step is covered by the flush in Step; later ones must start what the step
        // before them created.
        if (steps > 1) m_objects->FlushStarts();
        t.inFixedTimeStep = true;
        t.fixedTime += step;
        t.deltaTime = step;
        m_objects->RunFixedUpdate();
        RunHooks(FrameStage::AfterFixedStep);
        m_routines->RunFixedStage();
        t.inFixedTimeStep = false;
        t.deltaTime = t.frameDeltaTime;
    }
    if (m_fixedAccumulator < 0.0) m_fixedAccumulator = 0.0;
    m_fixedStepsLastFrame = steps;
}

int32_t Runtime::RunFor(double seconds) {
    int32_t frames = 0;
    if (m_settings.clock == ClockMode::Wall) {
        auto start = std::chrono::steady_clock::now();
        while (!m_quitRequested &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
            Step();
            ++frames;
        }
        return frames;
    }
    double dt = DefaultFrameTime();
    // The small subtraction keeps a quotient such as 60.0000000001 from becoming 61 frames. A real
    // fraction rounds up, so 6.6 gives 7 frames; zero or negative seconds give none.
    auto count = static_cast<int64_t>(std::ceil(seconds / dt - 1e-9));
    for (int64_t i = 0; i < count && !m_quitRequested; ++i) {
        Step(dt);
        ++frames;
    }
    return frames;
}

bool Runtime::RunUntil(const std::function<bool()>& done, int32_t maxFrames) {
    for (int32_t i = 0; i < maxFrames; ++i) {
        // Tested before the quit flag, so a condition met by the frame that asked to quit still
        // returns true.
        if (done()) return true;
        if (m_quitRequested) return false;
        Step();
    }
    return done();
}

void Runtime::SetApplicationFocus(bool focused) {
    if (m_focused == focused) return;
    m_focused = focused;
    m_objects->DeliverApplicationFocus(focused);
    Application::onFocusChanged().Invoke(focused);
}

void Runtime::SetApplicationPause(bool paused) {
    if (m_paused == paused) return;
    m_paused = paused;
    m_objects->DeliverApplicationPause(paused);
    Application::onPauseChanged().Invoke(paused);
}

void Runtime::Quit() {
    m_quitRequested = true;
    if (!m_inFrame && !m_quitDelivered) DeliverQuit();
}

void Runtime::DeliverQuit() {
    // Set first, so a callback that calls Quit again does not deliver it twice. The request flag
    // stays set, so later RunFor calls run no frames.
    m_quitDelivered = true;
    m_objects->DeliverApplicationQuit();
    Application::onQuitting().Invoke();
}

}  // namespace engine
