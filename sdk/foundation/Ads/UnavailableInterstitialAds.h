#pragma once

#include "sdk/foundation/Ads/IInterstitialAds.h"

namespace Nuvio::Sdk::Ads {

// The interstitial service until an advert provider is plugged in: nothing is available,
// and a show fails at once.
class UnavailableInterstitialAds final : public IInterstitialAds {
public:
    bool IsAdAvailable() override { return false; }
    bool IsHighValueAdAvailable() override { return false; }
    void ShowAd(std::string_view placementName) override;
    InterstitialAdEvents& Events() override { return m_events; }

private:
    InterstitialAdEvents m_events;
};

}  // namespace Nuvio::Sdk::Ads
