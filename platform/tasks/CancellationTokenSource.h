#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/IClock.h"

namespace platform {

// Requests cancellation of the operations holding its tokens, on demand or after a
// time-out. Dropping the source stops its pending time-out but does not cancel.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    // Cancels itself once `timeout` has passed on `clock` (the default clock when null).
    explicit CancellationTokenSource(Duration timeout, std::shared_ptr<IClock> clock = nullptr);
    ~CancellationTokenSource();
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    // A source canceled when any of `tokens` is, or when it is itself.
    static std::unique_ptr<CancellationTokenSource> CreateLinked(const std::vector<CancellationToken>& tokens);

    CancellationToken Token() const { return CancellationToken(m_state); }
    bool IsCancellationRequested() const noexcept { return m_state->IsCanceled(); }
    void Cancel();
    // (Re)arms the time-out: cancels once `delay` has passed from now.
    void CancelAfter(Duration delay, std::shared_ptr<IClock> clock = nullptr);

private:
    void DisarmTimer();

    std::shared_ptr<detail::CancellationState> m_state;
    std::mutex m_timerMutex;
    std::shared_ptr<IClock> m_clock;
    IClock::TimerId m_timer = 0;
    std::vector<CancellationRegistration> m_links;
};

}  // namespace platform
