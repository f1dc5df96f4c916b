/*
 * Holds a settable time point behind a mutex, so a test can move the time while other threads read
 * it.
 */
#pragma once

#include <mutex>

#include "sdk/foundation/Time/ITime.h"

namespace Nuvio::Sdk::Testing {

// A wall clock that only moves when told to.
class ManualTime final : public Foundation::ITime {
public:
    // The default lies 54 * 365 = 19710 days after the epoch of UtcTime.
    explicit ManualTime(Foundation::UtcTime start = Foundation::UtcTime(std::chrono::hours(24 * 365 * 54)))
        : m_now(start) {}
    Foundation::UtcTime UtcNow() const override {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    void Set(Foundation::UtcTime now) {
        std::lock_guard lock(m_mutex);
        m_now = now;
    }
    template <class D>
    void Advance(D delta) {
        std::lock_guard lock(m_mutex);
        // The cast drops fractions finer than the clock's tick.
        m_now += std::chrono::duration_cast<Foundation::UtcTime::duration>(delta);
    }

private:
    mutable std::mutex m_mutex;
    Foundation::UtcTime m_now;
};

}  // namespace Nuvio::Sdk::Testing
