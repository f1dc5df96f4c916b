/*
 * Answers a banner load with a logged warning and then AdLoadFailed, invoked inside the call
 * itself and carrying the requested placement name.
 */
#include "sdk/foundation/Ads/UnavailableBannerAds.h"

#include "sdk/foundation/Ads/AdUnitInfo.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::Ads {

void UnavailableBannerAds::LoadAd(std::string_view placementName) {
    Logging::LoggerFactory::Create<UnavailableBannerAds>()->LogWarning("Banner load failed: no banner advert provider");
    m_events.AdLoadFailed.Invoke(AdUnitInfo("", std::string(placementName)));
}

}  // namespace Nuvio::Sdk::Ads
