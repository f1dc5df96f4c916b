#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/MediationPlugin.h"
#include "platform/tasks/Task.h"
#include "sdk/ads/Analytics/IExternalAnalytics.h"
#include "sdk/ads/Contract/AdProviders.h"
#include "sdk/config/Catalog/IConfigService.h"
#include "sdk/foundation/Orbix/Privacy/PrivacyService.h"

namespace Nuvio::Sdk::MediationMax {

// Starts the ad-mediation plugin once for the three formats: binds the player's
// ads-tailoring consent (only Granted counts as consent; a consent not yet determined is
// passed on as none), hands the plugin the user id, the ad unit ids of the three waterfalls
// (interstitial, rewarded, banner, duplicates kept) and the global extra parameter
// "disable_b2b_ad_unit_ids", and waits until the plugin reports that it is initialised.
// A call while the start runs waits for that same start; a start that failed is tried
// again by the next call, so success is reported only once the plugin has started.
// Main thread.
class MaxInitializer final : public IMaxInitializer {
public:
    static constexpr const char* c_DisabledB2bAdUnitIdsKey = "disable_b2b_ad_unit_ids";

    MaxInitializer(std::shared_ptr<IExternalAnalytics> externalAnalytics,
                   std::shared_ptr<Configuration::IConfigService> configService,
                   RavuvEvora::Orbix::Privacy::PrivacyService& privacyService,
                   std::shared_ptr<platform::MediationPlugin> plugin = platform::MediationPlugin::Instance());
    ~MaxInitializer() override;

    platform::Task<void> Initialize() override;
    bool IsInitialized() const { return _initializeCalledOnce; }

    // Every ad unit id of the three waterfalls, in the plugin's order.
    std::vector<std::string> CollectAdUnitIds() const;

private:
    platform::Task<void> Attempt();
    void BindConsent();
    void OnConsentStatusChanged(RavuvEvora::Orbix::Privacy::ConsentKind kind,
                                RavuvEvora::Orbix::Privacy::ConsentStatus status);
    platform::Task<void> StartPlugin(const std::vector<std::string>& adUnitIds);

    std::shared_ptr<IExternalAnalytics> _externalAnalytics;
    std::shared_ptr<Configuration::IConfigService> _configService;
    RavuvEvora::Orbix::Privacy::PrivacyService& _privacyService;
    std::shared_ptr<platform::MediationPlugin> m_plugin;
    // Set once the plugin has reported itself initialised.
    bool _initializeCalledOnce = false;
    bool m_consentBound = false;
    platform::Task<void> m_attempt;
};

}  // namespace Nuvio::Sdk::MediationMax
