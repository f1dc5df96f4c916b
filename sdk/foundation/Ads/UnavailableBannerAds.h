#pragma once

#include "sdk/foundation/Ads/IBannerAds.h"

namespace Nuvio::Sdk::Ads {

// The banner service until an advert provider is plugged in: a load fails at once, nothing
// is shown, and the banner rectangle is all zero.
class UnavailableBannerAds final : public IBannerAds {
public:
    void LoadAd(std::string_view placementName) override;
    void ShowAd() override {}
    void HideAd() override {}
    void DestroyAd() override {}
    AdRect GetAdRect() override { return {}; }
    const IReadOnlyBannerStyle& GetAdStyle() override { return m_style; }
    void SetAdStyle(const IReadOnlyBannerStyle& style) override {
        m_style = BannerStyle(style.Position(), style.BackgroundColor());
    }
    BannerAdEvents& Events() override { return m_events; }

private:
    BannerStyle m_style;
    BannerAdEvents m_events;
};

}  // namespace Nuvio::Sdk::Ads
