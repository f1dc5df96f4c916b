// The two full-screen facade services are compiled once here.
#include "sdk/ads/Facade/PolicyBasedFullScreenAds.h"

namespace Nuvio::Sdk::Ads {
template class PolicyBasedFullScreenAds<RewardedFacadeTraits>;
template class PolicyBasedFullScreenAds<InterstitialFacadeTraits>;
}  // namespace Nuvio::Sdk::Ads
