/*
 * Defines how a banner is loaded, shown, styled and removed, with load outcomes delivered through
 * the delegate lists rather than as return values.
 */
#pragma once

#include <string_view>

#include "sdk/foundation/Ads/BannerStyle.h"
#include "sdk/foundation/Ads/IAdInfo.h"
#include "sdk/foundation/Delegates/DelegateList.h"

namespace Nuvio::Sdk::Ads {

struct BannerAdEvents {
    static constexpr const char* c_Category = "Nuvio.Sdk.Ads.BannerAdEvents";
    Foundation::DelegateList<const IAdInfo&> AdLoaded{"AdLoaded", c_Category};
    Foundation::DelegateList<const IAdInfo&> AdLoadFailed{"AdLoadFailed", c_Category};
};

// The advert facade's banner service.
class IBannerAds {
public:
    virtual ~IBannerAds() = default;
    // Loads the banner for the placement; raises AdLoaded or AdLoadFailed.
    virtual void LoadAd(std::string_view placementName) = 0;
    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;
    virtual void DestroyAd() = 0;
    virtual AdRect GetAdRect() = 0;
    // Returned by reference, so the implementation must keep the style alive after the call.
    virtual const IReadOnlyBannerStyle& GetAdStyle() = 0;
    // The argument may be short-lived; copy its values, as UnavailableBannerAds does, rather than
    // keep its address.
    virtual void SetAdStyle(const IReadOnlyBannerStyle& style) = 0;
    virtual BannerAdEvents& Events() = 0;
};

}  // namespace Nuvio::Sdk::Ads
