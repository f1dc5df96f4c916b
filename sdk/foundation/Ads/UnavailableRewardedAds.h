#pragma once

#include "sdk/foundation/Ads/IRewardedAds.h"

namespace Nuvio::Sdk::Ads {

// The rewarded service until an advert provider is plugged in: no advert is ever available,
// and a show fails at once (so that a waiting caller hears the failure).
class UnavailableRewardedAds final : public IRewardedAds {
public:
    bool IsAdAvailable() override { return false; }
    void ShowAd(std::string_view placementName) override;
    RewardedAdEvents& Events() override { return m_events; }

private:
    RewardedAdEvents m_events;
};

}  // namespace Nuvio::Sdk::Ads
