/*
 * Creates stopwatches and passes foreground changes on to them. A shared state object holds the
 * clock, the foreground flag and weak entries for the stopwatches; the monitor and posted tasks
 * refer to it weakly, so they may outlive the source. Starting a stopwatch first requests the
 * monitor, then registers the stopwatch under the state's mutex, and later focus reports pause or
 * resume whatever is still alive.
 */
#include "sdk/foundation/Stopwatch/ForegroundOnlyStopwatchSource.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "platform/tasks/MainThreadContext.h"
#include "platform/text/Guid.h"
#include "sdk/foundation/Stopwatch/ForegroundOnlyStopwatchMonitor.h"

namespace Nuvio::Sdk::Foundation {

namespace detail {

struct StopwatchSourceState {
    std::shared_ptr<platform::IClock> clock;
    mutable std::mutex mutex;
    std::map<std::string, std::weak_ptr<ForegroundOnlyStopwatch>> unnamedTimers;
    bool foreground = true;
    // Set as soon as creation is requested, not when it succeeds; a failed creation or the
    // monitor's end clears it.
    std::atomic<bool> monitorObjectCreated{false};

    void SetForeground(bool value) {
        // Strong references gathered under the lock keep each stopwatch alive until it has been
        // told, after the lock is released.
        std::vector<std::shared_ptr<ForegroundOnlyStopwatch>> live;
        {
            std::lock_guard lock(mutex);
            foreground = value;
            for (auto it = unnamedTimers.begin(); it != unnamedTimers.end();) {
                if (auto stopwatch = it->second.lock()) {
                    live.push_back(std::move(stopwatch));
                    ++it;
                } else {
                    it = unnamedTimers.erase(it);
                }
            }
        }
        // Resume starts counting only where the owner has the stopwatch running, so stopped ones
        // stay stopped.
        for (auto& stopwatch : live) value ? stopwatch->Resume() : stopwatch->Pause();
    }
};

}  // namespace detail

namespace {
// Guards the replaceable creator, which is shared by all sources.
std::mutex g_creatorMutex;
ForegroundOnlyStopwatchSource::MonitorCreator& CreatorSlot() {
    static auto* slot = new ForegroundOnlyStopwatchSource::MonitorCreator();
    return *slot;
}
}  // namespace

ForegroundOnlyStopwatchSource::ForegroundOnlyStopwatchSource(std::shared_ptr<platform::IClock> _clock)
    : m_State(std::make_shared<detail::StopwatchSourceState>()) {
    m_State->clock = _clock ? std::move(_clock) : platform::IClock::Default();
}

ForegroundOnlyStopwatchSource::~ForegroundOnlyStopwatchSource() = default;

ForegroundOnlyStopwatchSource& ForegroundOnlyStopwatchSource::SharedInstance() {
    static auto* instance = new ForegroundOnlyStopwatchSource();
    return *instance;
}

void ForegroundOnlyStopwatchSource::SetMonitorCreator(MonitorCreator _creator) {
    std::lock_guard lock(g_creatorMutex);
    CreatorSlot() = std::move(_creator);
}

void ForegroundOnlyStopwatchSource::ReportForeground(const std::weak_ptr<detail::StopwatchSourceState>& _state,
                                                     bool _foreground) {
    if (auto state = _state.lock()) state->SetForeground(_foreground);
}

void ForegroundOnlyStopwatchSource::ReportMonitorGone(const std::weak_ptr<detail::StopwatchSourceState>& _state) {
    if (auto state = _state.lock()) state->monitorObjectCreated.store(false);
}

namespace {
// Runs on the main thread; a creator that could not make the monitor lets a later
// StartNew try again.
void CreateMonitor(const ForegroundOnlyStopwatchSource::MonitorCreator& creator,
                   const std::weak_ptr<detail::StopwatchSourceState>& weak) {
    // An exception from the creator counts as a failure, so it reaches neither the caller of
    // StartNew nor the main-thread queue.
    bool created = false;
    try {
        created = creator ? creator(weak) : ForegroundOnlyStopwatchMonitor::CreateFor(weak);
    } catch (...) {
        created = false;
    }
    if (!created)
        if (auto state = weak.lock()) state->monitorObjectCreated.store(false);
}
}  // namespace

void ForegroundOnlyStopwatchSource::EnsureMonitor() {
    // The exchange lets one of several concurrent callers go on; the others return at once,
    // possibly before the monitor exists.
    if (m_State->monitorObjectCreated.exchange(true)) return;
    MonitorCreator creator;
    {
        std::lock_guard lock(g_creatorMutex);
        // Copied so that the creator runs without g_creatorMutex held, and so that a posted
        // creation uses the creator set at the time of the request.
        creator = CreatorSlot();
    }
    // The posted task must not extend the state's life; if the source is gone by then, the weak
    // pointer no longer locks.
    std::weak_ptr<detail::StopwatchSourceState> weak = m_State;
    if (platform::MainThreadContext::IsMainThread()) {
        CreateMonitor(creator, weak);
    } else {
        platform::MainThreadContext::Instance().Post([creator, weak] { CreateMonitor(creator, weak); });
    }
}

std::shared_ptr<ForegroundOnlyStopwatch> ForegroundOnlyStopwatchSource::StartNewStopwatch(
    std::shared_ptr<platform::IClock> _clock) {
    // Must stay ahead of the lock: on the main thread the creator runs inside this call, and if it
    // reports a focus change, that takes the same mutex.
    EnsureMonitor();
    // One lock covers reading the foreground flag and adding the entry. A focus change therefore
    // comes either before, and the stopwatch is created in the right state, or after, and finds it
    // in the map.
    std::lock_guard lock(m_State->mutex);
    auto stopwatch = std::make_shared<ForegroundOnlyStopwatch>(_clock ? std::move(_clock) : m_State->clock,
                                                               !m_State->foreground);
    stopwatch->Start();
    m_State->unnamedTimers.emplace(platform::Guid::NewGuid().ToString(), stopwatch);
    return stopwatch;
}

std::shared_ptr<IStopwatch> ForegroundOnlyStopwatchSource::StartNew() { return StartNewStopwatch(); }

void ForegroundOnlyStopwatchSource::SetForeground(bool _foreground) { m_State->SetForeground(_foreground); }

bool ForegroundOnlyStopwatchSource::Foreground() const {
    std::lock_guard lock(m_State->mutex);
    return m_State->foreground;
}

size_t ForegroundOnlyStopwatchSource::RegisteredCount() const {
    std::lock_guard lock(m_State->mutex);
    // Also counts entries whose stopwatch has already been destroyed, until a focus change removes
    // them.
    return m_State->unnamedTimers.size();
}

bool ForegroundOnlyStopwatchSource::MonitorCreated() const { return m_State->monitorObjectCreated.load(); }

}  // namespace Nuvio::Sdk::Foundation
