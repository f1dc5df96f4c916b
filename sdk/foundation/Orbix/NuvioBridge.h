#pragma once

#include <atomic>
#include <memory>

#include "sdk/foundation/Ads/IAdverts.h"
#include "sdk/foundation/Orbix/IOrbixAds.h"
#include "sdk/foundation/Orbix/IOrbixAnalytics.h"
#include "sdk/foundation/Orbix/IOrbixInitialization.h"
#include "sdk/foundation/Orbix/IOrbixPrivacy.h"

namespace RavuvEvora::Orbix {

// The SDK's static bridge object: initialisation state, legacy advert operations, analytics
// and privacy. Reached through Orbix::Instance(), Orbix::Analytics(), Orbix::Initialization()
// and Orbix::Privacy(). Nothing here throws to the caller: failures of the advert services
// are logged.
class NuvioBridge final : public IOrbixInitialization, public IOrbixAds, public IOrbixAnalytics, public IOrbixPrivacy {
public:
    static constexpr const char* c_LoggerCategory = "RavuvEvora.Orbix.NuvioBridge";

    static NuvioBridge& Instance();

    // Driven by the SDK start-up; each runs on the main thread (posted there when called
    // elsewhere) and raises its event once.
    void CompletePreInitialization();
    void CompleteInitialization();
    // Back to "not initialised", without handlers (for tests).
    void Reset();

    // IOrbixInitialization
    bool IsPreInitializationCompleted() const override { return m_preInitialized.load(); }
    Nuvio::Sdk::Foundation::DelegateList<>& PreInitializationCompleted() override { return m_preInitializationCompleted; }
    bool IsInitialized() const override { return m_initialized.load(); }
    Nuvio::Sdk::Foundation::DelegateList<>& Initialized() override { return m_initializedEvent; }

    // IOrbixAds
    void LoadHighValueRewardedVideoAd() override {}
    void LoadHighValueInterstitial() override {}
    bool IsHighValueInterstitialAvailable() override;
    void ShowHighValueInterstitial(std::string_view placementName) override;
    void ShowInterstitial(std::string_view placementName, std::string_view placementId = {}) override;
    void ShowBanner(std::string_view placementId = {}) override;
    void DestroyBanner(std::string_view placementId = {}) override;

    // IOrbixAnalytics
    void SetUserAttribute(std::string_view name, std::string_view value) override;
    void SetUserAttributes(const std::map<std::string, std::string>& attributes) override;
    EventId TrackInAppPurchaseEvent(std::string_view productId, std::string_view currency, double price,
                                    std::string_view transactionId) override;
    EventId TrackResourceEvent(ResourceFlowType flowType, std::string_view currency, float amount,
                               std::string_view itemType, std::string_view itemId) override;
    EventId TrackProgressionEvent(ProgressionStatus status, std::string_view progression01) override;
    EventId TrackProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                  std::string_view progression02) override;
    EventId TrackProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                  std::string_view progression02, std::string_view progression03) override;
    EventId TrackErrorEvent(std::string_view severity, std::string_view message) override;
    EventId TrackDesignEvent(std::string_view eventName, float eventValue) override;
    EventId TrackAdEvent(std::string_view action, AdType adType, std::string_view placementName) override;
    EventId TrackAdRevenue(const AdRevenueData& revenue) override;
    EventId TrackAttributionEvent(std::string_view eventToken) override;
    EventId TrackAttributionEventWithPartnerParameters(
        std::string_view eventToken, const std::map<std::string, std::string>& partnerParameters) override;

    // IOrbixPrivacy
    bool IsGdprProtectedRegion() override;
    Privacy::ConsentStatus GetConsentStatus(Privacy::ConsentKind kind) override;
    void ShowDataPrivacySettings(std::function<void()> onCompleted) override;

private:
    NuvioBridge() = default;
    // The advert facade when the SDK is initialised and the facade exists; null otherwise.
    std::shared_ptr<Nuvio::Sdk::Ads::IAdverts> ReadyAds() const;
    template <class F>
    void WithAds(const char* operation, F&& call);

    std::atomic<bool> m_preInitialized{false};
    std::atomic<bool> m_initialized{false};
    Nuvio::Sdk::Foundation::DelegateList<> m_preInitializationCompleted{"PreInitializationCompleted",
                                                                        c_LoggerCategory};
    Nuvio::Sdk::Foundation::DelegateList<> m_initializedEvent{"Initialized", c_LoggerCategory};
};

}  // namespace RavuvEvora::Orbix
