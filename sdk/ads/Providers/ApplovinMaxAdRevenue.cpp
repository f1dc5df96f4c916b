/*
 * Turns the plugin's record of a paid impression into the revenue record that the banner and
 * full-screen providers raise.
 */
#include "sdk/ads/Providers/ApplovinMaxAdRevenue.h"

#include <cmath>

namespace Nuvio::Sdk::MediationMax {

// The tolerance is absolute: -1.00005 still counts as -1, while a tiny revenue such as 0.00002 is
// kept as it is.
bool ApplovinMaxAdRevenue::IsEqual(double f1, double f2) { return std::abs(f1 - f2) <= 0.0001; }

RavuvEvora::Orbix::AdRevenueData ApplovinMaxAdRevenue::CreateAdRevenueData(const platform::MediationAdInfo& info) {
    RavuvEvora::Orbix::AdRevenueData data;
    data.AdPlatform = "AppLovin";
    data.Currency = "USD";
    data.AdUnitId = info.AdUnitIdentifier;
    data.NetworkName = info.NetworkName;
    data.AdPlacamentName = info.Placement.value_or("");
    if (IsEqual(info.Revenue, -1)) {
        data.Precision = "error";
        data.Revenue = 0;
    } else {
        data.Revenue = info.Revenue;
        data.Precision = info.RevenuePrecision;
    }
    return data;
}

}  // namespace Nuvio::Sdk::MediationMax
