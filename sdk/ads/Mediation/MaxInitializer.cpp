/*
 * Brings up the ad-mediation plugin through one shared task that every caller of Initialize
 * awaits. An attempt runs in a fixed order: analytics first, because it supplies the user id, then
 * consent, the extra parameter and the user id, and last the plugin's own start. Two flags carry
 * state between attempts: one marks a finished start, the other keeps a retry from subscribing to
 * consent changes twice.
 */
#include "sdk/ads/Mediation/MaxInitializer.h"

#include "sdk/ads/Facade/WaterfallConfigs.h"

namespace Nuvio::Sdk::MediationMax {

using RavuvEvora::Orbix::Privacy::ConsentKind;
using RavuvEvora::Orbix::Privacy::ConsentStatus;

MaxInitializer::MaxInitializer(std::shared_ptr<IExternalAnalytics> externalAnalytics,
                               std::shared_ptr<Configuration::IConfigService> configService,
                               RavuvEvora::Orbix::Privacy::PrivacyService& privacyService,
                               std::shared_ptr<platform::MediationPlugin> plugin)
    : _externalAnalytics(std::move(externalAnalytics)),
      _configService(std::move(configService)),
      _privacyService(privacyService),
      m_plugin(std::move(plugin)) {}

MaxInitializer::~MaxInitializer() {
    // The event holds a pointer to this object, so the subscription has to end with it; an object
    // that never reached BindConsent has nothing to remove.
    if (m_consentBound) _privacyService.ConsentStatusChanged.Remove(this, &MaxInitializer::OnConsentStatusChanged);
}

platform::Task<void> MaxInitializer::Initialize() {
    if (_initializeCalledOnce) return platform::Task<void>::CompletedTask();
    // Dropping the failed task lets the next line begin a new attempt; callers that hold the old
    // task still see its failure.
    if (m_attempt.Valid() && m_attempt.IsFaulted()) m_attempt = {};
    if (!m_attempt.Valid()) m_attempt = Attempt();
    return m_attempt;
}

std::vector<std::string> MaxInitializer::CollectAdUnitIds() const {
    std::vector<std::string> ids;
    auto add = [&ids](const Ads::WaterfallConfig* config) {
        // A format without a config adds no ids and the others are still collected.
        if (!config) return;
        for (const auto& ad : config->Ads) ids.push_back(ad.AdUnitId);
    };
    add(_configService->GetHandle<Ads::InterstitialWaterfallConfig>()->Config().get());
    add(_configService->GetHandle<Ads::RewardedWaterfallConfig>()->Config().get());
    add(_configService->GetHandle<Ads::BannerWaterfallConfig>()->Config().get());
    return ids;
}

platform::Task<void> MaxInitializer::Attempt() {
    co_await _externalAnalytics->Initialize();
    BindConsent();
    const std::vector<std::string> ids = CollectAdUnitIds();
    std::string joined;
    // The comma goes in only once there is text before it: ids a, b and c give "a,b,c", and an
    // empty list gives an empty string.
    for (const auto& id : ids) joined += (joined.empty() ? "" : ",") + id;
    m_plugin->SetExtraParameter(c_DisabledB2bAdUnitIdsKey, joined);
    m_plugin->SetUserId(_externalAnalytics->UserId());
    co_await StartPlugin(ids);
    // Reached only after the plugin's callback; an exception in an earlier step leaves the flag
    // false, so Initialize can try again.
    _initializeCalledOnce = true;
}

void MaxInitializer::BindConsent() {
    if (!m_consentBound) {
        _privacyService.ConsentStatusChanged.Add(this, &MaxInitializer::OnConsentStatusChanged);
        m_consentBound = true;
    }
    // The event reports changes only, so the current status is pushed by hand, also on a retry.
    // Subscribing first means a change made after this read still arrives.
    OnConsentStatusChanged(ConsentKind::AdsTailoring, _privacyService.GetConsentStatus(ConsentKind::AdsTailoring));
}

void MaxInitializer::OnConsentStatusChanged(ConsentKind kind, ConsentStatus status) {
    // Other consent kinds must not overwrite the flag the plugin holds for ads tailoring.
    if (kind != ConsentKind::AdsTailoring) return;
    m_plugin->SetHasUserConsent(status == ConsentStatus::Granted);
}

// Not a coroutine: the callback is made outside any coroutine body. The completion is
// shared with the plugin, which may call it from a thread of its own; the awaiting start
// resumes on the main thread.
platform::Task<void> MaxInitializer::StartPlugin(const std::vector<std::string>& adUnitIds) {
    auto initialized = std::make_shared<platform::TaskCompletionSource<void>>();
    m_plugin->Initialize(adUnitIds, [initialized] { initialized->TrySetResult(); });
    return initialized->GetTask();
}

}  // namespace Nuvio::Sdk::MediationMax
