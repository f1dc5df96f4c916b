#pragma once

#include <string>

#include "platform/tasks/Task.h"
#include "sdk/ads/Contract/AdEvent.h"
#include "sdk/foundation/Ads/BannerStyle.h"
#include "sdk/foundation/Ads/IAdInfo.h"
#include "sdk/foundation/Ads/IAdReward.h"
#include "sdk/foundation/Orbix/AdInfo.h"

namespace Nuvio::Sdk::Ads {

using RevenueData = RavuvEvora::Orbix::AdRevenueData;

// How the advert facade drives the provider of one format: InitializeAsync once (nothing
// else before its task has completed), then loads of one ad unit at a time along the
// format's waterfall, CanShowAd (no side effects) before every show, and the show, whose
// outcome arrives through the events and ends in AdShowFailed or AdHidden. All calls on the
// main thread; events may be raised on any thread.
template <class TFormat>
class FullScreenAdProvider {
public:
    virtual ~FullScreenAdProvider() = default;
    virtual platform::Task<void> InitializeAsync() = 0;
    virtual bool CanShowAd(const std::string& adId) = 0;
    virtual void ShowAd(const std::string& adId, const std::string& placementName) = 0;
    // True when the ad unit now holds an advert that can be shown.
    virtual platform::Task<bool> LoadAdAsync(const std::string& adUnitId) = 0;
};

// Each full-screen format is a type of its own.
class IRewardedAdProvider : public FullScreenAdProvider<IRewardedAdProvider> {};
class IInterstitialAdProvider : public FullScreenAdProvider<IInterstitialAdProvider> {};

class IBannerAdProvider {
public:
    virtual ~IBannerAdProvider() = default;
    virtual platform::Task<void> InitializeAsync() = 0;
    virtual bool CanShowAd(const std::string& adId) = 0;
    virtual void ShowAd(const std::string& adId) = 0;
    virtual void HideAd(const std::string& adId) = 0;
    virtual void DestroyAd(const std::string& adId) = 0;
    // Null when the provider holds no banner of that ad unit.
    virtual const IReadOnlyBannerStyle* GetAdStyle(const std::string& adId) = 0;
    virtual void SetAdStyle(const std::string& adId, const IReadOnlyBannerStyle& style) = 0;
    virtual platform::Task<bool> LoadAdAsync(const std::string& adUnitId, const std::string& placementName,
                                             const IReadOnlyBannerStyle& style) = 0;
    // In screen pixels, origin at the bottom-left; all zero when the banner is not shown.
    virtual AdRect GetAdRect(const std::string& adId) = 0;
};

// The events of a full-screen format (the rewarded format adds the reward).
template <class TFormat>
class FullScreenAdProviderEvents {
public:
    virtual ~FullScreenAdProviderEvents() = default;
    virtual AdEvent<const IAdInfo&>& AdLoaded() = 0;
    virtual AdEvent<const IAdInfo&>& AdLoadFailed() = 0;
    virtual AdEvent<const IAdInfo&>& AdShown() = 0;
    virtual AdEvent<const IAdInfo&>& AdShowFailed() = 0;
    virtual AdEvent<const IAdInfo&>& AdHidden() = 0;
    virtual AdEvent<const IAdInfo&>& AdClicked() = 0;
    virtual AdEvent<const RevenueData&>& AdRevenuePaid() = 0;
};

class IRewardedAdProviderEvents : public FullScreenAdProviderEvents<IRewardedAdProviderEvents> {
public:
    virtual AdEvent<const IAdInfo&, const IAdReward&>& AdRewardEarned() = 0;
};

class IInterstitialAdProviderEvents : public FullScreenAdProviderEvents<IInterstitialAdProviderEvents> {};

class IBannerAdProviderEvents {
public:
    virtual ~IBannerAdProviderEvents() = default;
    virtual AdEvent<const IAdInfo&>& AdLoaded() = 0;
    virtual AdEvent<const IAdInfo&>& AdLoadFailed() = 0;
    virtual AdEvent<const IAdInfo&>& AdClicked() = 0;
    virtual AdEvent<const RevenueData&>& AdRevenuePaid() = 0;
};

// A provider of each format, as the service providers hand them out.
class IRewardedAdService : public IRewardedAdProvider, public IRewardedAdProviderEvents {};
class IInterstitialAdService : public IInterstitialAdProvider, public IInterstitialAdProviderEvents {};
class IBannerAdService : public IBannerAdProvider, public IBannerAdProviderEvents {};

}  // namespace Nuvio::Sdk::Ads

namespace Nuvio::Sdk::MediationMax {

// Starts the ad-mediation plugin; shared by the three mediation providers.
class IMaxInitializer {
public:
    virtual ~IMaxInitializer() = default;
    virtual platform::Task<void> Initialize() = 0;
};

}  // namespace Nuvio::Sdk::MediationMax
