#pragma once

#include "platform/ads/MediationPlugin.h"
#include "sdk/foundation/Orbix/AdInfo.h"

namespace Nuvio::Sdk::MediationMax {

// The revenue record of a revenue callback of the ad-mediation plugin.
class ApplovinMaxAdRevenue {
public:
    // A revenue of -1 (the plugin could not tell) gives Revenue 0 and Precision "error".
    static RavuvEvora::Orbix::AdRevenueData CreateAdRevenueData(const platform::MediationAdInfo& info);
    static bool IsEqual(double f1, double f2);
};

}  // namespace Nuvio::Sdk::MediationMax
