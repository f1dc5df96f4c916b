/*
 * Drives coroutines from the frame loop. Start registers a coroutine and runs it to its first
 * wait; a co_await then lands in an await_suspend method, which leads to a record in the shared
 * RoutineState of what is waited for. The stage methods walk m_routines in start order and hand
 * those whose wait is over to Resume. A routine ends in Finish, which destroys its coroutine frame
 * and wakes its waiters, and Prune later drops it from the list.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Debug.h"
#include "engine/Time.h"

namespace engine {

using detail::RoutineState;
using detail::WaitKind;

namespace {
std::string OwnerName(const RoutineState* state) {
    if (!state || !state->owner) return "?";
    return state->owner->Name();
}
}  // namespace

// Rethrowing the current exception is the way to learn its type. Nothing is passed on, so the
// coroutine goes to its final suspend and Resume sees it as done: routines waiting for it continue
// as after a normal end.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError("Exception in a routine of '" + OwnerName(state) + "': " + e.what());
    } catch (...) {
        Debug::LogError("Exception in a routine of '" + OwnerName(state) + "'");
    }
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

std::shared_ptr<RoutineState> RoutineScheduler::Start(Behaviour* owner, Routine::Handle handle) {
    auto state = std::make_shared<RoutineState>();
    state->id = ++m_nextId;
    state->handle = handle;
    state->owner = owner;
    state->scheduler = this;
    // Must be set before the first Resume, because the waits find the state and its scheduler
    // through the promise.
    handle.promise().state = state.get();
    m_routines.push_back(state);
    if (owner) owner->m_routines.push_back(state);
    // Listed before it runs, so a nested routine started in this first run comes after its parent.
    Resume(state);
    return state;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->finished || state->running) return;
    if (state->stopped) {
        Finish(state);
        return;
    }
    // Cleared before resuming, since the coroutine records its next wait from inside resume().
    state->wait = WaitKind::None;
    state->predicate = nullptr;
    state->awaiting = nullptr;
    // While this is set, Stop only marks the routine, so its frame is not destroyed under running
    // code.
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->handle.done() || state->stopped) Finish(state);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    if (state->finished) return;
    bool completed = state->handle && state->handle.done();
    // Set before the nested child is stopped, so that the child's own waiter loop skips this
    // routine.
    state->finished = true;
    state->stopped = true;
    if (auto child = std::move(state->nestedChild)) Stop(child);
    if (state->handle) {
        state->handle.destroy();
        state->handle = {};
    }
    state->predicate = nullptr;
    m_dirty = true;
    auto waiters = std::move(state->waiters);
    for (auto& weak : waiters) {
        auto waiter = weak.lock();
        if (!waiter || waiter->finished || waiter->stopped) continue;
        // A waiter may have moved on to another wait since it registered; only one still waiting
        // for this state is woken.
        if (waiter->wait != WaitKind::Routine || waiter->awaiting != state.get()) continue;
        if (completed) {
            Resume(waiter);  // at once, like the end of a nested step
        } else {
            // Stopped from outside: the waiter goes on at the next update stage rather than
            // inside the caller of StopRoutine.
            waiter->wait = WaitKind::Ready;
            waiter->awaiting = nullptr;
        }
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) return;
    state->stopped = true;
    if (state->running) return;  // ends when it next suspends
    Finish(state);
}

void RoutineScheduler::StopAll() {
    auto all = m_routines;
    for (auto& state : all) Stop(state);
    Prune();
}

size_t RoutineScheduler::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(m_routines.begin(), m_routines.end(), [](const auto& s) { return !s->finished; }));
}

// The stamps keep a wait from ending in the frame or stage run that issued it: IsDue compares the
// frame, the end-of-frame and fixed stages the tick.
void RoutineScheduler::Suspend(RoutineState& state, WaitKind kind, double due) {
    state.wait = kind;
    state.due = due;
    state.issuedFrame = Time::FrameCount();
    state.issuedTick = m_tick;
}

// Runs the child at once, inside the parent's own resume. True leaves the parent suspended, false
// lets it continue without a pause. The child's first run may stop the parent, so that is checked
// before a wait is recorded.
bool RoutineScheduler::AwaitNested(RoutineState& parent, Routine::Handle child) {
    auto childState = Start(parent.owner, child);
    if (parent.stopped) {
        Stop(childState);
        return true;  // the scheduler ends the parent once it is suspended
    }
    if (childState->finished) return false;  // done in its first run: go on at once
    parent.wait = WaitKind::Routine;
    parent.awaiting = childState.get();
    parent.nestedChild = childState;
    childState->waiters.push_back(parent.weak_from_this());
    return true;
}

// A stopped waiter stays suspended so that Resume can finish it. A null or ended target gives no
// wait at all.
bool RoutineScheduler::AwaitOther(RoutineState& waiter, const std::shared_ptr<RoutineState>& target) {
    if (waiter.stopped) return true;
    if (!target || target->finished) return false;
    waiter.wait = WaitKind::Routine;
    waiter.awaiting = target.get();
    target->waiters.push_back(waiter.weak_from_this());
    return true;
}

bool RoutineScheduler::IsDue(RoutineState& state, int32_t frame, double now, double realtime) {
    constexpr double slack = 1e-9;  // absorbs rounding of summed frame times
    // A wait issued in frame 5 can end from frame 6 on, so even a wait of 0 seconds costs one
    // frame.
    bool nextFrame = state.issuedFrame < frame;
    switch (state.wait) {
        case WaitKind::NextFrame: return nextFrame;
        case WaitKind::Seconds: return nextFrame && now + slack >= state.due;
        case WaitKind::SecondsRealtime: return nextFrame && realtime + slack >= state.due;
        case WaitKind::Ready: return true;
        case WaitKind::Until:
        case WaitKind::While: {
            if (!nextFrame) return false;
            bool value = false;
            try {
                // An empty predicate counts as false: Until then never comes due, While does so in
                // the next frame.
                value = state.predicate && state.predicate();
            } catch (const std::exception& e) {
                Debug::LogError("Exception in a routine condition of '" + OwnerName(&state) + "': " + e.what());
                Stop(state.shared_from_this());
                return false;
            }
            return state.wait == WaitKind::Until ? value : !value;
        }
        default: return false;
    }
}

void RoutineScheduler::RunUpdateStage() {
    ++m_tick;
    int32_t frame = Time::FrameCount();
    double now = Time::TimeAsDouble();
    double realtime = Time::RealtimeSinceStartupAsDouble();
    // The count is taken up front, so routines started during the loop, which have already run to
    // their first wait, are not visited. The pointer is copied because Resume can grow the vector
    // and move its elements.
    size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = m_routines[i];
        if (state->finished || state->running) continue;
        if (IsDue(*state, frame, now, realtime)) Resume(state);
    }
    Prune();
}

void RoutineScheduler::RunEndOfFrameStage() {
    uint64_t stage = ++m_tick;
    size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = m_routines[i];
        if (state->finished || state->running) continue;
        // Comparing ticks lets a wait issued in this frame's Update end here. One issued during
        // this very stage, say at tick 8 by a routine woken through Finish, fails 8 < 8 and stays
        // for the next end of frame.
        if (state->wait == WaitKind::EndOfFrame && state->issuedTick < stage) Resume(state);
    }
    Prune();
}

void RoutineScheduler::RunFixedStage() {
    uint64_t stage = ++m_tick;
    size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = m_routines[i];
        if (state->finished || state->running) continue;
        if (state->wait == WaitKind::FixedUpdate && state->issuedTick < stage) Resume(state);
    }
    Prune();
}

void RoutineScheduler::Prune() {
    if (!m_dirty) return;
    m_dirty = false;
    std::erase_if(m_routines, [](const auto& s) { return s->finished; });
}

// ---- waits ----

namespace {
RoutineState* StateOf(Routine::Handle h) { return h.promise().state; }
}  // namespace

bool Routine::await_suspend(Handle awaiting) {
    RoutineState* parent = StateOf(awaiting);
    return parent->scheduler->AwaitNested(*parent, Release());
}

bool RoutineHandle::IsRunning() const {
    auto state = m_state.lock();
    return state && !state->finished;
}

bool RoutineHandle::await_suspend(Routine::Handle awaiting) const {
    RoutineState* waiter = StateOf(awaiting);
    return waiter->scheduler->AwaitOther(*waiter, m_state.lock());
}

bool NextFrame::await_suspend(Routine::Handle h) const {
    RoutineState* s = StateOf(h);
    s->scheduler->Suspend(*s, WaitKind::NextFrame);
    return true;
}

// A float wait (0.3f is 0.30000001) must not miss the frame whose summed time is 0.3.
static double FloatWaitLength(float seconds) {
    // The cut of one part in ten million is larger than float rounding, about 6 parts in 100
    // million: 0.3f becomes roughly 0.29999998.
    double s = seconds;
    return s - std::fabs(s) * 1e-7;
}

bool WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineState* s = StateOf(h);
    s->scheduler->Suspend(*s, WaitKind::Seconds, Time::TimeAsDouble() + FloatWaitLength(m_seconds));
    return true;
}

bool WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineState* s = StateOf(h);
    s->scheduler->Suspend(*s, WaitKind::SecondsRealtime,
                          Time::RealtimeSinceStartupAsDouble() + FloatWaitLength(m_seconds));
    return true;
}

bool WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineState* s = StateOf(h);
    s->scheduler->Suspend(*s, WaitKind::EndOfFrame);
    return true;
}

bool WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    RoutineState* s = StateOf(h);
    s->scheduler->Suspend(*s, WaitKind::FixedUpdate);
    return true;
}

bool WaitUntil::await_suspend(Routine::Handle h) {
    RoutineState* s = StateOf(h);
    s->scheduler->Suspend(*s, WaitKind::Until);
    s->predicate = std::move(m_predicate);
    return true;
}

bool WaitWhile::await_suspend(Routine::Handle h) {
    RoutineState* s = StateOf(h);
    s->scheduler->Suspend(*s, WaitKind::While);
    s->predicate = std::move(m_predicate);
    return true;
}

}  // namespace engine
