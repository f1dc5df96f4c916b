/*
 * Defines the interstitial contract: callers ask for availability, request a show by placement
 * name and learn the result from the delegate lists, since ShowAd returns nothing.
 */
#pragma once

#include <string_view>

#include "sdk/foundation/Ads/IAdInfo.h"
#include "sdk/foundation/Delegates/DelegateList.h"

namespace Nuvio::Sdk::Ads {

// Outcomes of the interstitial format, raised on the main thread by the format's service.
struct InterstitialAdEvents {
    static constexpr const char* c_Category = "Nuvio.Sdk.Ads.InterstitialAdEvents";
    Foundation::DelegateList<const IAdInfo&> AdLoaded{"AdLoaded", c_Category};
    Foundation::DelegateList<const IAdInfo&> AdLoadFailed{"AdLoadFailed", c_Category};
    Foundation::DelegateList<const IAdInfo&> AdShown{"AdShown", c_Category};
    Foundation::DelegateList<const IAdInfo&> AdShowFailed{"AdShowFailed", c_Category};
    Foundation::DelegateList<const IAdInfo&> AdHidden{"AdHidden", c_Category};
    Foundation::DelegateList<const IAdInfo&, bool> AdAvailabilityChanged{"AdAvailabilityChanged", c_Category};
};

// The advert facade's interstitial service.
class IInterstitialAds {
public:
    virtual ~IInterstitialAds() = default;
    virtual bool IsAdAvailable() = 0;
    virtual bool IsHighValueAdAvailable() = 0;
    // Subscribe before calling: an implementation may invoke AdShowFailed before this returns, as
    // UnavailableInterstitialAds does.
    virtual void ShowAd(std::string_view placementName) = 0;
    // Listeners are added through this reference, so the lists must live as long as the service.
    virtual InterstitialAdEvents& Events() = 0;
};

}  // namespace Nuvio::Sdk::Ads
