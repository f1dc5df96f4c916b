#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "platform/tasks/IClock.h"
#include "platform/tasks/Task.h"
#include "sdk/ads/Facade/WaterfallConfigs.h"

namespace Nuvio::Sdk::Ads {

// What a format's facade service lends the waterfall.
class IWaterfallClient {
public:
    virtual ~IWaterfallClient() = default;
    // The waterfall as configured now (read at the start of every round).
    virtual WaterfallConfig CurrentWaterfall() = 0;
    virtual std::shared_ptr<platform::IClock> WaterfallClock() = 0;
    // One load of one ad unit through the provider.
    virtual platform::Task<bool> TryLoad(const WaterfallAdUnit& unit) = 0;
    virtual void OnLoadError(const WaterfallAdUnit& unit, std::exception_ptr error) = 0;
    // Every round of a cycle failed (the waterfall rests, then starts again).
    virtual void OnCycleFailed() {}
};

// Tries the ad units of a format's waterfall one at a time, in order, awaiting each answer:
// the first that loads ends the waterfall. A round that loads nothing is followed by the
// next after its delay; after the last round of a cycle the client hears OnCycleFailed and
// the waterfall starts again after the longest delay. The client may go at any time: the
// waterfall then ends. One waterfall per format at a time is the caller's rule.
class AdWaterfall {
public:
    // The unit that loaded; none when the waterfall has no ad unit or the client is gone.
    static platform::Task<std::optional<WaterfallAdUnit>> Run(std::weak_ptr<IWaterfallClient> client);
    // Waits for `first` (its failure fails the result and `then` does not run), then runs `then`.
    static platform::Task<void> ThenOnCompletion(platform::Task<void> first, std::function<void()> then);
};

}  // namespace Nuvio::Sdk::Ads
