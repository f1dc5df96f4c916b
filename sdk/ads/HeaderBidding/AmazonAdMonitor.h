#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/ads/HeaderBiddingPlugin.h"
#include "platform/ads/MediationPlugin.h"
#include "platform/tasks/IClock.h"
#include "platform/tasks/Task.h"
#include "sdk/ads/Monitors/AdMonitors.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::MediationMax::Amazon {

namespace detail {
// Each full-screen format's side, so that the two load hooks of the same name can differ.
class AmazonInterstitialSide : public IInterstitialAdMonitor {
public:
    platform::Task<void> BeforeAdLoadAsync(const std::string& interstitialAdId) final {
        return BeforeInterstitialLoad(interstitialAdId);
    }

protected:
    virtual platform::Task<void> BeforeInterstitialLoad(std::string adUnitId) = 0;
};
class AmazonRewardedSide : public IRewardedAdMonitor {
public:
    platform::Task<void> BeforeAdLoadAsync(const std::string& rewardedVideoAdId) final {
        return BeforeRewardedLoad(rewardedVideoAdId);
    }

protected:
    virtual platform::Task<void> BeforeRewardedLoad(std::string adUnitId) = 0;
};
class AmazonBannerSide : public IBannerAdMonitor {
public:
    platform::Task<void> BeforeAdLoadAsync(const std::string& bannerAdId, const Ads::IReadOnlyBannerStyle&) final {
        return BeforeBannerLoad(bannerAdId);
    }

protected:
    virtual platform::Task<void> BeforeBannerLoad(std::string bannerAdId) = 0;
};
}  // namespace detail

// Brings header bidding into the mediation providers: before a load it asks the
// header-bidding plugin for a bid on the matching slot of the build manifest, waits for the
// answer and hands it to the mediation plugin as the ad unit's local extra parameter
// "amazon_ad_response" (a bid) or "amazon_ad_error" (none). Banners ask at every load,
// interstitials and rewarded videos at the first load of each ad unit. No request is made
// before the plugin has started, and a request the plugin leaves unanswered ends after
// c_BidTimeLimit as an error, so a bid never holds a load for ever. Main thread.
class AmazonAdMonitor final : public detail::AmazonInterstitialSide,
                              public detail::AmazonRewardedSide,
                              public detail::AmazonBannerSide {
public:
    static constexpr std::chrono::seconds c_BidTimeLimit{5};
    static constexpr const char* c_ResponseKey = "amazon_ad_response";
    static constexpr const char* c_ErrorKey = "amazon_ad_error";

    // The outcome of one bid request: exactly one of the two is set.
    struct AmazonMaxAdResponse {
        std::optional<platform::HeaderBiddingError> AdError;
        std::optional<platform::HeaderBiddingResponse> AdResponse;
    };

    AmazonAdMonitor();
    AmazonAdMonitor(std::shared_ptr<platform::HeaderBiddingPlugin> bidding, std::shared_ptr<platform::MediationPlugin> mediation,
                    std::shared_ptr<platform::IClock> clock = nullptr);

    // One implementation for the three bundles; a failed start is tried again at each call.
    platform::Task<void> Initialize() override;
    bool IsInitialized() const { return _initialized; }

private:
    enum class Format { Banner, Interstitial, Rewarded };
    platform::Task<void> BeforeInterstitialLoad(std::string adUnitId) override;
    platform::Task<void> BeforeRewardedLoad(std::string adUnitId) override;
    // At every banner load; the style is not used.
    platform::Task<void> BeforeBannerLoad(std::string bannerAdId) override;
    platform::Task<void> BeforeFullScreenLoad(Format format, std::string adUnitId);
    platform::Task<void> RequestBid(Format format, std::string adUnitId, std::string slotId);
    void BeforeInitialization();
    platform::Task<AmazonMaxAdResponse> ExecuteAmazonAdRequest(std::shared_ptr<platform::HeaderBiddingRequest> request);
    void SetLocalExtraParameter(Format format, const std::string& adUnitId, const std::string& key,
                                const std::string& value);
    // The slot id under the platform's manifest key; false when there is none.
    static bool LookUp(const char* androidKey, const char* iosKey, std::string& value);

    std::set<std::string> _interstitialFirstLoadRequested;
    std::set<std::string> _rewardedVideoFirstLoadRequested;
    bool _initialized = false;
    std::shared_ptr<Logging::ILogger> _logger;
    std::shared_ptr<platform::HeaderBiddingPlugin> m_bidding;
    std::shared_ptr<platform::MediationPlugin> m_mediation;
    std::shared_ptr<platform::IClock> m_clock;
};

}  // namespace Nuvio::Sdk::MediationMax::Amazon
