#pragma once

#include <memory>

#include "sdk/foundation/Delegates/DelegateList.h"
#include "sdk/foundation/Orbix/EventId.h"
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsEvent.h"

namespace RavuvEvora::Orbix {

// The door of every SDK analytics event. May be called from any thread; tracking itself
// always runs on the main thread.
class AnalyticsEventTracker {
public:
    using AnalyticsEvent = Internal::Analytics::AnalyticsEvent;

    // Tracks at once on the main thread, otherwise posts the tracking there; returns the
    // event's id at once either way. Tracking raises EventTracked, then hands the event to
    // the analytics core (which records it and forwards it to its back ends).
    static EventId TrackEvent(std::shared_ptr<const AnalyticsEvent> analyticsEvent);

    static inline Nuvio::Sdk::Foundation::DelegateList<const AnalyticsEvent&> EventTracked{
        "EventTracked", "RavuvEvora.Orbix.AnalyticsEventTracker"};
};

}  // namespace RavuvEvora::Orbix
