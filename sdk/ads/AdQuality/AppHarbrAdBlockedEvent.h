#pragma once

#include <string>

#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsEvent.h"

namespace Nuvio::Sdk::AppHarbrMax {

// An advert the ad-quality SDK blocked: "appharbr_ad_blocked" of category "ad_event", with
// "ad_unit_id" and "ad_type" ("Rewarded", "Interstitial" or "Banner").
class AppHarbrAdBlockedEvent final : public RavuvEvora::Orbix::Internal::Analytics::AnalyticsEvent {
public:
    AppHarbrAdBlockedEvent(std::string adUnitId, std::string adType)
        : AnalyticsEvent("ad_event"), m_adUnitId(std::move(adUnitId)), m_adType(std::move(adType)) {}
    std::string EventName() const override { return "appharbr_ad_blocked"; }
    const std::string& AdUnitId() const { return m_adUnitId; }
    const std::string& AdType() const { return m_adType; }

protected:
    void AddProperties(nlohmann::ordered_json& data) const override {
        data["ad_unit_id"] = m_adUnitId;
        data["ad_type"] = m_adType;
    }

private:
    std::string m_adUnitId;
    std::string m_adType;
};

}  // namespace Nuvio::Sdk::AppHarbrMax
