#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {

namespace detail {

enum class WaitKind : uint8_t {
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    EndOfFrame,
    FixedUpdate,
    Until,
    While,
    Routine,  // another routine ends
    Ready,    // resume at the next update stage
};

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    uint64_t id = 0;
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    double due = 0.0;
    int32_t issuedFrame = 0;
    uint64_t issuedTick = 0;
    std::function<bool()> predicate;
    RoutineState* awaiting = nullptr;                 // the routine waited for (WaitKind::Routine)
    std::shared_ptr<RoutineState> nestedChild;        // a nested routine, stopped with this one
    std::vector<std::weak_ptr<RoutineState>> waiters;  // routines waiting for this one to end
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

}  // namespace detail

// Runs the routines of every component: resumes each wait at its frame stage, in start
// order. Owned by the Runtime; main thread only.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine for its owner and runs it up to its first wait.
    std::shared_ptr<detail::RoutineState> Start(Behaviour* owner, Routine::Handle handle);
    // Ends a routine (and the nested routine it waits on). A routine that stops itself
    // runs on to its next wait and ends there.
    void Stop(const std::shared_ptr<detail::RoutineState>& state);
    void StopAll();

    // Frame stages.
    void RunUpdateStage();
    void RunEndOfFrameStage();
    void RunFixedStage();

    size_t ActiveCount() const;

    // Used by the waits.
    void Suspend(detail::RoutineState& state, detail::WaitKind kind, double due = 0.0);
    bool AwaitNested(detail::RoutineState& parent, Routine::Handle child);
    bool AwaitOther(detail::RoutineState& waiter, const std::shared_ptr<detail::RoutineState>& target);

private:
    void Resume(const std::shared_ptr<detail::RoutineState>& state);
    void Finish(const std::shared_ptr<detail::RoutineState>& state);
    bool IsDue(detail::RoutineState& state, int32_t frame, double now, double realtime);
    void Prune();

    std::vector<std::shared_ptr<detail::RoutineState>> m_routines;  // start order
    uint64_t m_nextId = 0;
    uint64_t m_tick = 0;
    bool m_dirty = false;
};

}  // namespace engine
