#pragma once

#include <memory>

#include "platform/tasks/IClock.h"
#include "platform/tasks/Task.h"
#include "sdk/ads/Facade/MediationAdverts.h"

namespace Nuvio::Sdk::Foundation {

// The advert side of the SDK's start-up: the service providers are discovered among the
// registered types (the dummy one ranked from the selection configuration, and only in
// the editor or a development build), the advert facade is built over the winner's
// providers, and the providers are initialised once the device is reachable.
class AdsStartup {
public:
    static constexpr platform::Duration c_ReachabilityPoll = std::chrono::seconds(3);

    // Whether the dummy providers may serve at all: never in a release build, whatever a
    // patched or cached configuration says.
    static bool DummyAdsAllowed();
    // The dummy service provider's rank from "sdk-ads-ad-provider-selection".
    static int32_t DummyProviderPriority();

    // The facade over the discovered providers; null when no provider serves all three formats.
    static std::shared_ptr<Ads::MediationAdverts> BuildAdverts(std::shared_ptr<platform::IClock> clock = nullptr);
    // Polls the device's reachability every c_ReachabilityPoll until it is reachable, then
    // initialises the facade's providers (rewarded, interstitial, banner). Ends early when
    // the adverts are released meanwhile (the caller keeps them).
    static platform::Task<void> InitializeWhenReachable(std::shared_ptr<Ads::MediationAdverts> adverts,
                                                        std::shared_ptr<platform::IClock> clock = nullptr);
};

}  // namespace Nuvio::Sdk::Foundation
