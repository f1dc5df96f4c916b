/*
 * Turns matching analytics events into a single delayed refetch. Start subscribes a handler,
 * OnEventTracked tests each event against the current segmentation predicates, and the first match
 * starts RefetchAfterDelay, which waits, clears the pending flag and runs the refetch callback.
 * The flag _pending is what joins a burst of events into one fetch.
 */
#include "sdk/config/RemoteLayer/ZuzoDirConfigRefreshRelay.h"

#include "platform/tasks/Delay.h"
#include "sdk/foundation/Orbix/AnalyticsEventTracker.h"

namespace RavuvEvora::Tarsk {

ZuzoDirConfigRefreshRelay::ZuzoDirConfigRefreshRelay(std::shared_ptr<Nuvio::Sdk::ZuzoDir::IZuzoDirService> service,
                                                     Refetch refetch, platform::Duration delay,
                                                     std::shared_ptr<platform::IClock> clock)
    : _service(std::move(service)), _refetch(std::move(refetch)), _delay(delay), _clock(std::move(clock)) {}

ZuzoDirConfigRefreshRelay::~ZuzoDirConfigRefreshRelay() {
    // Listening ends before the cancellation, so no new wait can begin once the token is
    // cancelled.
    Stop();
    _cancellation.Cancel();
}

void ZuzoDirConfigRefreshRelay::Start() {
    if (_handler) return;
    // The relay owns _handler, so a strong capture would make it own itself and it would never be
    // destroyed.
    std::weak_ptr<ZuzoDirConfigRefreshRelay> weak = weak_from_this();
    _handler = Nuvio::Sdk::Foundation::Delegate<const Orbix::Internal::Analytics::AnalyticsEvent&>(
        [weak](const Orbix::Internal::Analytics::AnalyticsEvent& analyticsEvent) {
            if (auto relay = weak.lock()) relay->OnEventTracked(analyticsEvent);
        });
    Orbix::AnalyticsEventTracker::EventTracked.Add(_handler);
}

void ZuzoDirConfigRefreshRelay::Stop() {
    if (!_handler) return;
    Orbix::AnalyticsEventTracker::EventTracked.Remove(_handler);
    _handler = nullptr;
}

void ZuzoDirConfigRefreshRelay::OnEventTracked(const Orbix::Internal::Analytics::AnalyticsEvent& analyticsEvent) {
    const auto info = _service->SegmentationInfo();
    if (!info) return;
    const std::string name = analyticsEvent.EventName();
    bool matches = false;
    for (const auto& predicate : info->SegmentationEventPredicates()) {
        if (predicate.Match(name, analyticsEvent.EventCategory())) {
            matches = true;
            break;
        }
    }
    // Events that do not match leave the flag alone. exchange returns the old value: the first
    // match gets false and starts a wait, a second one during the wait gets true and returns.
    if (!matches || _pending.exchange(true)) return;
    platform::FireAndForget(RefetchAfterDelay(shared_from_this(), _cancellation.Token()), "ZuzoDirConfigRefreshRelay");
}

platform::Task<void> ZuzoDirConfigRefreshRelay::RefetchAfterDelay(std::shared_ptr<ZuzoDirConfigRefreshRelay> self,
                                                                  platform::CancellationToken token) {
    std::weak_ptr<ZuzoDirConfigRefreshRelay> weak = self;
    const platform::Duration delay = self->_delay;
    auto clock = self->_clock;
    self.reset();  // a waiting refetch does not keep the relay alive
    co_await platform::Delay(delay, token, clock);
    auto relay = weak.lock();
    if (!relay) co_return;
    // Matching events from now on ask for another fetch after this one.
    relay->_pending = false;
    // The callback is copied because the relay is released before the fetch is awaited and may be
    // gone while it runs.
    Refetch refetch = relay->_refetch;
    relay.reset();
    if (refetch) co_await refetch();
}

}  // namespace RavuvEvora::Tarsk
