/*
 * Measures time as a stored total plus one open span, which exists only while the owner has it
 * running and it is not paused. Stop and Pause close the span into the total; Start and Resume
 * open a new one when both conditions hold.
 */
#include "sdk/foundation/Stopwatch/ForegroundOnlyStopwatch.h"

namespace Nuvio::Sdk::Foundation {

ForegroundOnlyStopwatch::ForegroundOnlyStopwatch(std::shared_ptr<platform::IClock> _clock, bool _paused)
    : m_Clock(_clock ? std::move(_clock) : platform::IClock::Default()), m_Paused(_paused) {}

platform::Duration ForegroundOnlyStopwatch::Elapsed() const {
    std::lock_guard lock(m_Mutex);
    // With 3 s stored and a span opened 2 s ago this gives 5 s, and changes nothing.
    auto total = m_Accumulated;
    if (Counting()) total += m_Clock->Now() - *m_StartedAt;
    return total;
}

void ForegroundOnlyStopwatch::Start() {
    std::lock_guard lock(m_Mutex);
    m_IsRunning = true;
    // Started while paused, it only records the wish to run, and Resume opens the span. A repeated
    // Start keeps the open span.
    if (!m_Paused && !Counting()) m_StartedAt = m_Clock->Now();
}

void ForegroundOnlyStopwatch::Stop() {
    std::lock_guard lock(m_Mutex);
    m_IsRunning = false;
    if (Counting()) {
        m_Accumulated += m_Clock->Now() - *m_StartedAt;
        m_StartedAt.reset();
    }
}

void ForegroundOnlyStopwatch::Reset() {
    std::lock_guard lock(m_Mutex);
    m_Accumulated = platform::Duration{0};
    // Reset does not stop a counting stopwatch; its span begins again from now.
    if (Counting()) m_StartedAt = m_Clock->Now();
}

bool ForegroundOnlyStopwatch::IsRunning() const {
    std::lock_guard lock(m_Mutex);
    return m_IsRunning;
}

void ForegroundOnlyStopwatch::Pause() {
    std::lock_guard lock(m_Mutex);
    m_Paused = true;
    if (Counting()) {
        m_Accumulated += m_Clock->Now() - *m_StartedAt;
        m_StartedAt.reset();
    }
}

void ForegroundOnlyStopwatch::Resume() {
    std::lock_guard lock(m_Mutex);
    m_Paused = false;
    if (m_IsRunning && !Counting()) m_StartedAt = m_Clock->Now();
}

}  // namespace Nuvio::Sdk::Foundation
