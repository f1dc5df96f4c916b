/*
 * Answers a rewarded show request with a logged warning and then AdShowFailed, invoked before
 * ShowAd returns, so listeners must already be subscribed.
 */
#include "sdk/foundation/Ads/UnavailableRewardedAds.h"

#include "sdk/foundation/Ads/AdUnitInfo.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::Ads {

void UnavailableRewardedAds::ShowAd(std::string_view placementName) {
    Logging::LoggerFactory::Create<UnavailableRewardedAds>()->LogWarning(
        "Ad show failed: no rewarded advert provider");
    m_events.AdShowFailed.Invoke(AdUnitInfo("", std::string(placementName)));
}

}  // namespace Nuvio::Sdk::Ads
