#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/MediationPlugin.h"

namespace platform {

// What the ad-quality SDK knows of a full-screen ad unit.
enum class AdQualityState { Unknown, Analyzing, Verified, Blocked };
const char* ToString(AdQualityState state);

// The mediation in use, as the ad-quality SDK names it.
enum class AdQualityMediation { MediationPlugin };

// The start configuration: the per-platform keys and the debug switch.
struct AdQualityConfiguration {
    std::string AndroidApiKey;
    std::string IosApiKey;
    bool Debug = false;
};

// One judged advert; only the ad unit id is read.
struct AdQualityIncident {
    std::string AdUnitId;
};

// The ad-quality SDK: it inspects the adverts the mediation plugin delivers and reports each
// watched one as analysed (acceptable) or blocked. Its callbacks arrive on the main thread.
class AdQualityPlugin {
public:
    virtual ~AdQualityPlugin() = default;

    // The installed SDK (a ScriptableAdQualityPlugin unless replaced).
    static std::shared_ptr<AdQualityPlugin> Instance();
    static void SetInstance(std::shared_ptr<AdQualityPlugin> plugin);

    // The start-complete callback receives an error text, absent on success.
    virtual void Start(AdQualityMediation mediation, const AdQualityConfiguration& configuration,
                       std::function<void(std::optional<std::string>)> onComplete) = 0;
    virtual void WatchRewarded(const std::string& adUnitId) = 0;
    virtual void WatchInterstitial(const std::string& adUnitId) = 0;
    virtual void WatchBanner(const std::string& adUnitId, MediationBannerPosition position) = 0;
    virtual void UnwatchBanner(const std::string& adUnitId) = 0;
    virtual AdQualityState GetRewardedState(const std::string& adUnitId) = 0;
    virtual AdQualityState GetInterstitialState(const std::string& adUnitId) = 0;

    PluginCallback<const AdQualityIncident&> AdAnalyzed;
    PluginCallback<const AdQualityIncident&> AdBlocked;
};

}  // namespace platform
