#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/tasks/IClock.h"
#include "platform/tasks/Task.h"
#include "sdk/ads/Contract/AdProviders.h"
#include "sdk/ads/Facade/AdWaterfall.h"
#include "sdk/ads/Facade/WaterfallConfigs.h"
#include "sdk/config/Handles/IConfigHandle.h"
#include "sdk/foundation/Ads/IBannerAds.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::Ads {

// The advert facade's banner service over the banner provider: loads the banner along the
// banner waterfall (a unit still held from an earlier failed load is destroyed before it is
// tried again, so a failed unit can load later), shows, hides, styles and discards it, and
// answers its rectangle. AdLoaded when a unit loaded; AdLoadFailed when a whole waterfall
// cycle failed (the load goes on after a rest). Main thread.
class PolicyBasedBannerAdProvider final : public IBannerAds,
                                          public IWaterfallClient,
                                          public std::enable_shared_from_this<PolicyBasedBannerAdProvider> {
public:
    PolicyBasedBannerAdProvider(std::shared_ptr<IBannerAdService> provider,
                                std::shared_ptr<Configuration::IConfigHandle<BannerWaterfallConfig>> config,
                                std::shared_ptr<Logging::ILogger> logger,
                                std::shared_ptr<platform::IClock> clock = nullptr);

    // The provider's initialisation (the service itself is not held while it runs).
    static platform::Task<void> InitializeAsync(const std::shared_ptr<PolicyBasedBannerAdProvider>& self);

    void LoadAd(std::string_view placementName) override;
    void ShowAd() override;
    void HideAd() override;
    void DestroyAd() override;
    AdRect GetAdRect() override;
    const IReadOnlyBannerStyle& GetAdStyle() override { return m_style; }
    void SetAdStyle(const IReadOnlyBannerStyle& style) override;
    BannerAdEvents& Events() override { return m_events; }

    std::optional<std::string> LoadedAdUnit() const { return m_loaded; }
    bool IsLoading() const { return m_loading; }

    // IWaterfallClient
    WaterfallConfig CurrentWaterfall() override { return *m_config->Config(); }
    std::shared_ptr<platform::IClock> WaterfallClock() override { return m_clock; }
    platform::Task<bool> TryLoad(const WaterfallAdUnit& unit) override;
    void OnLoadError(const WaterfallAdUnit& unit, std::exception_ptr error) override;
    void OnCycleFailed() override;

private:
    void OnWaterfallEnded(std::optional<WaterfallAdUnit> unit, uint64_t generation);

    std::string m_placement;

    std::shared_ptr<IBannerAdService> m_provider;
    std::shared_ptr<Configuration::IConfigHandle<BannerWaterfallConfig>> m_config;
    std::shared_ptr<Logging::ILogger> m_logger;
    std::shared_ptr<platform::IClock> m_clock;
    BannerStyle m_style;
    BannerAdEvents m_events;
    std::optional<std::string> m_loaded;
    bool m_shown = false;
    bool m_loading = false;
    // Counts the discards, so that a load that ends after one discards what it loaded.
    uint64_t m_generation = 0;
};

}  // namespace Nuvio::Sdk::Ads
