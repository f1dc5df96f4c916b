#pragma once

#include <functional>
#include <memory>

#include "sdk/foundation/Stopwatch/ForegroundOnlyStopwatch.h"

namespace Nuvio::Sdk::Foundation {

namespace detail {
struct StopwatchSourceState;
}

// Hands out stopwatches that count foreground time only. The first StartNew makes sure
// the process has its focus monitor (a hidden persistent scene object
// "__nuviosdk_stopwatchmonitor"); called off the main thread it posts that creation to
// the main thread. Each stopwatch is kept as a weak entry under a fresh GUID; entries
// whose stopwatch is gone are dropped at the next focus change.
class ForegroundOnlyStopwatchSource {
public:
    explicit ForegroundOnlyStopwatchSource(std::shared_ptr<platform::IClock> _clock = nullptr);
    ~ForegroundOnlyStopwatchSource();
    ForegroundOnlyStopwatchSource(const ForegroundOnlyStopwatchSource&) = delete;
    ForegroundOnlyStopwatchSource& operator=(const ForegroundOnlyStopwatchSource&) = delete;

    static ForegroundOnlyStopwatchSource& SharedInstance();

    std::shared_ptr<IStopwatch> StartNew();
    // The same, with the owner's Start/Stop; optionally on another clock than the source's.
    std::shared_ptr<ForegroundOnlyStopwatch> StartNewStopwatch(std::shared_ptr<platform::IClock> _clock = nullptr);

    // A focus change as the monitor reports it: false pauses every stopwatch, true
    // resumes them. Called on the main thread.
    void SetForeground(bool _foreground);
    bool Foreground() const;

    size_t RegisteredCount() const;
    bool MonitorCreated() const;

    // How the monitor gets created, on the main thread: by default the engine object of
    // ForegroundOnlyStopwatchMonitor; tests may replace it (null restores the default). It
    // receives the source's state to report focus changes to, and answers whether it made
    // the monitor (without an engine runtime a later StartNew tries again).
    using MonitorCreator = std::function<bool(std::weak_ptr<detail::StopwatchSourceState>)>;
    static void SetMonitorCreator(MonitorCreator _creator);

    // What the monitor calls: a focus change, and its own end (the next StartNew makes a
    // new monitor).
    static void ReportForeground(const std::weak_ptr<detail::StopwatchSourceState>& _state, bool _foreground);
    static void ReportMonitorGone(const std::weak_ptr<detail::StopwatchSourceState>& _state);

private:
    void EnsureMonitor();

    std::shared_ptr<detail::StopwatchSourceState> m_State;
};

}  // namespace Nuvio::Sdk::Foundation
