/*
 * Empties the static advert events one after another. They live as long as the process, so
 * handlers otherwise stay until removed, and a newly added event needs its own line here.
 */
#include "sdk/foundation/Orbix/Events.h"

namespace RavuvEvora::Orbix {

void Events::ClearAll() {
    onRewardedVideoAdClosedEvent.Clear();
    onRewardedVideoAdRewardedEvent.Clear();
    onRewardedVideoAdShowFailedEvent.Clear();
    onInterstitialAdShowSucceededEvent.Clear();
    onInterstitialAdShowFailedEvent.Clear();
    onInterstitialAdClosedEvent.Clear();
    onBannerAdLoadedEvent.Clear();
    onRewardedVideoAdStartedEvent.Clear();
    onRewardedVideoAvailabilityChangedEvent.Clear();
    onInterstitialAdReadyEvent.Clear();
    onBannerAdLoadFailedEvent.Clear();
}

}  // namespace RavuvEvora::Orbix
