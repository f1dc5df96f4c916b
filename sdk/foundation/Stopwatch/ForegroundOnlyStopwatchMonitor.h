#pragma once

#include <memory>

#include "engine/Behaviour.h"

namespace Nuvio::Sdk::Foundation {

namespace detail {
struct StopwatchSourceState;
}

// Lives on the hidden persistent object "__nuviosdk_stopwatchmonitor" and tells its
// stopwatch source when the application goes to the background (focus lost or paused)
// and comes back. Foreground is true at creation; only a change is reported.
class ForegroundOnlyStopwatchMonitor final : public engine::Behaviour {
public:
    explicit ForegroundOnlyStopwatchMonitor(std::weak_ptr<detail::StopwatchSourceState> _source);

    static constexpr const char* c_ObjectName = "__nuviosdk_stopwatchmonitor";

    // Creates the monitor object for a source; false when no engine runtime exists yet.
    // Main thread only.
    static bool CreateFor(std::weak_ptr<detail::StopwatchSourceState> _source);

    bool Foreground() const { return m_Foreground; }

    void OnApplicationFocus(bool _focused) override { Apply(_focused); }
    void OnApplicationPause(bool _paused) override { Apply(!_paused); }
    void OnDestroy() override;

private:
    void Apply(bool _foreground);

    std::weak_ptr<detail::StopwatchSourceState> m_Source;
    bool m_Foreground = true;
};

}  // namespace Nuvio::Sdk::Foundation
