#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "sdk/foundation/Stopwatch/IStopwatch.h"

namespace Nuvio::Sdk::Foundation {

// A stopwatch that does not count while the application is in the background. Start and
// Stop are the owner's; Pause and Resume come from its source when focus changes, and a
// stopwatch its owner stopped is never started again by a resume. Thread-safe.
class ForegroundOnlyStopwatch final : public IStopwatch {
public:
    explicit ForegroundOnlyStopwatch(std::shared_ptr<platform::IClock> _clock, bool _paused = false);

    platform::Duration Elapsed() const override;
    void Start();
    void Stop();
    void Reset();
    bool IsRunning() const;

    void Pause();
    void Resume();

private:
    bool Counting() const { return m_StartedAt.has_value(); }

    std::shared_ptr<platform::IClock> m_Clock;
    mutable std::mutex m_Mutex;
    platform::Duration m_Accumulated{0};
    std::optional<platform::IClock::TimePoint> m_StartedAt;  // set while the inner stopwatch runs
    bool m_IsRunning = false;
    bool m_Paused = false;
};

}  // namespace Nuvio::Sdk::Foundation
