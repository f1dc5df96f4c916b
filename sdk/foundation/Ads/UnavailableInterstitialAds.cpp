/*
 * Answers an interstitial show request with a logged warning and then AdShowFailed, invoked before
 * ShowAd returns and carrying the requested placement name.
 */
#include "sdk/foundation/Ads/UnavailableInterstitialAds.h"

#include "sdk/foundation/Ads/AdUnitInfo.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::Ads {

void UnavailableInterstitialAds::ShowAd(std::string_view placementName) {
    Logging::LoggerFactory::Create<UnavailableInterstitialAds>()->LogWarning(
        "Ad show failed: no interstitial advert provider");
    m_events.AdShowFailed.Invoke(AdUnitInfo("", std::string(placementName)));
}

}  // namespace Nuvio::Sdk::Ads
