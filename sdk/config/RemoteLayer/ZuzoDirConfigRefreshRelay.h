#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "platform/tasks/CancellationTokenSource.h"
#include "platform/tasks/IClock.h"
#include "platform/tasks/Task.h"
#include "sdk/config/ZuzoDir/IZuzoDirService.h"
#include "sdk/foundation/Delegates/Delegate.h"
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsEvent.h"

namespace RavuvEvora::Tarsk {

// Asks ZuzoDir again, after a delay, when a tracked analytics event matches one of the
// segmentation event predicates of the player's segmentation: such an event may move the
// player to another segment once the server has counted it. Events matching while a
// refetch is already waiting join it. Create it with std::make_shared; main thread.
class ZuzoDirConfigRefreshRelay final : public std::enable_shared_from_this<ZuzoDirConfigRefreshRelay> {
public:
    // Long enough for the analytics back end to deliver the event to the server.
    static constexpr std::chrono::seconds c_DefaultRefetchDelay{10};

    using Refetch = std::function<platform::Task<void>()>;

    // `refetch` runs the fetch (the remote layer's Refetch); `clock` times the delay
    // (the default clock when null).
    ZuzoDirConfigRefreshRelay(std::shared_ptr<Nuvio::Sdk::ZuzoDir::IZuzoDirService> service, Refetch refetch,
                              platform::Duration delay = c_DefaultRefetchDelay,
                              std::shared_ptr<platform::IClock> clock = nullptr);
    // Stops listening and cancels a waiting refetch.
    ~ZuzoDirConfigRefreshRelay();
    ZuzoDirConfigRefreshRelay(const ZuzoDirConfigRefreshRelay&) = delete;
    ZuzoDirConfigRefreshRelay& operator=(const ZuzoDirConfigRefreshRelay&) = delete;

    // Listens to AnalyticsEventTracker::EventTracked.
    void Start();
    void Stop();

    // What the tracker's event calls.
    void OnEventTracked(const Orbix::Internal::Analytics::AnalyticsEvent& analyticsEvent);
    bool IsRefetchPending() const { return _pending.load(); }
    platform::Duration Delay() const { return _delay; }

private:
    static platform::Task<void> RefetchAfterDelay(std::shared_ptr<ZuzoDirConfigRefreshRelay> self,
                                                  platform::CancellationToken token);

    std::shared_ptr<Nuvio::Sdk::ZuzoDir::IZuzoDirService> _service;
    Refetch _refetch;
    platform::Duration _delay;
    std::shared_ptr<platform::IClock> _clock;
    platform::CancellationTokenSource _cancellation;
    Nuvio::Sdk::Foundation::Delegate<const Orbix::Internal::Analytics::AnalyticsEvent&> _handler;
    std::atomic<bool> _pending{false};
};

}  // namespace RavuvEvora::Tarsk
