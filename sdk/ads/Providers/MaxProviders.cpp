// The two full-screen providers are compiled once here.
#include "sdk/ads/Providers/MaxFullScreenAdProvider.h"

namespace Nuvio::Sdk::MediationMax {
template class MaxFullScreenAdProvider<RewardedProviderTraits>;
template class MaxFullScreenAdProvider<InterstitialProviderTraits>;
}  // namespace Nuvio::Sdk::MediationMax
