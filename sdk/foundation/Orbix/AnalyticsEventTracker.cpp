/*
 * Brings analytics events to the main thread, where subscribers see them first and the analytics
 * core second.
 */
#include "sdk/foundation/Orbix/AnalyticsEventTracker.h"

#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Orbix/Analytics.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

namespace RavuvEvora::Orbix {
namespace {

void Track(const std::shared_ptr<const AnalyticsEventTracker::AnalyticsEvent>& analyticsEvent) {
    // An exception that gets out of Invoke skips the core's Dispatch. Catching it here keeps it
    // from the caller or the main thread's queue.
    try {
        AnalyticsEventTracker::EventTracked.Invoke(*analyticsEvent);
        Analytics::Core()->Dispatch(*analyticsEvent);
    } catch (...) {
        Nuvio::Sdk::Logging::LoggerFactory::Create("RavuvEvora.Orbix.AnalyticsEventTracker")
            ->LogError("Exception while tracking an analytics event", std::current_exception());
    }
}

}  // namespace

EventId AnalyticsEventTracker::TrackEvent(std::shared_ptr<const AnalyticsEvent> analyticsEvent) {
    if (!analyticsEvent) {
        Nuvio::Sdk::Logging::LoggerFactory::Create("RavuvEvora.Orbix.AnalyticsEventTracker")
            ->LogError("TrackEvent called without an event; nothing tracked.");
        // The nil id tells the caller that nothing was tracked.
        return EventId{};
    }
    EventId id = analyticsEvent->EventId();
    using Nuvio::Sdk::Foundation::ThreadInfo;
    if (ThreadInfo::IsMainThread()) {
        Track(analyticsEvent);
    } else {
        // The lambda's copy of the pointer keeps the event alive until it runs. The event may not
        // be recorded yet when TrackEvent returns.
        ThreadInfo::MainThreadSynchronizationContext().Post([analyticsEvent] { Track(analyticsEvent); });
    }
    return id;
}

}  // namespace RavuvEvora::Orbix
