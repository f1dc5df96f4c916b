#pragma once

#include <string_view>

#include "sdk/foundation/Ads/IAdInfo.h"
#include "sdk/foundation/Ads/IAdReward.h"
#include "sdk/foundation/Delegates/DelegateList.h"

namespace Nuvio::Sdk::Ads {

// Outcomes of the rewarded format, raised on the main thread by the format's service.
struct RewardedAdEvents {
    static constexpr const char* c_Category = "Nuvio.Sdk.Ads.RewardedAdEvents";
    Foundation::DelegateList<const IAdInfo&> AdLoaded{"AdLoaded", c_Category};
    Foundation::DelegateList<const IAdInfo&> AdLoadFailed{"AdLoadFailed", c_Category};
    Foundation::DelegateList<const IAdInfo&> AdShown{"AdShown", c_Category};
    Foundation::DelegateList<const IAdInfo&> AdShowFailed{"AdShowFailed", c_Category};
    Foundation::DelegateList<const IAdInfo&> AdHidden{"AdHidden", c_Category};
    Foundation::DelegateList<const IAdInfo&, const IAdReward&> AdRewardEarned{"AdRewardEarned", c_Category};
    // Raised when the availability verdict flips while an advert is loaded.
    Foundation::DelegateList<const IAdInfo&, bool> AdAvailabilityChanged{"AdAvailabilityChanged", c_Category};
};

// The advert facade's rewarded service.
class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    virtual bool IsAdAvailable() = 0;
    // Shows a rewarded advert; the outcome arrives through the events.
    virtual void ShowAd(std::string_view placementName) = 0;
    virtual RewardedAdEvents& Events() = 0;
};

}  // namespace Nuvio::Sdk::Ads
