/*
 * Connects the public advert, analytics, privacy and initialisation calls to the services behind
 * them. Advert calls pass through one gate that needs completed initialisation and an existing
 * facade; otherwise they do nothing. Event calls build a named event with a JSON object of
 * parameters, hand it to the tracker and return its id, without checking the initialisation state.
 * Start-up sets the two flags on the main thread, and the second one opens the advert gate.
 */
#include "sdk/foundation/Orbix/NuvioBridge.h"

#include <string>

#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Orbix/Analytics.h"
#include "sdk/foundation/Orbix/AnalyticsEventTracker.h"
#include "sdk/foundation/Orbix/DataPrivacy/Manager.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "sdk/foundation/Orbix/Privacy/PrivacyService.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

namespace RavuvEvora::Orbix {
namespace {

using Internal::Analytics::NamedAnalyticsEvent;
using nlohmann::ordered_json;
using Nuvio::Sdk::Foundation::ThreadInfo;

// The JSON owns its strings, so the string views given to the event methods need to live only
// until those methods return.
EventId Track(const char* category, std::string name, ordered_json properties) {
    return AnalyticsEventTracker::TrackEvent(
        std::make_shared<NamedAnalyticsEvent>(category, std::move(name), std::move(properties)));
}

// Starts from an explicit object so that an empty map gives {} and not null.
ordered_json ToJson(const std::map<std::string, std::string>& values) {
    auto out = ordered_json::object();
    for (auto& [k, v] : values) out[k] = v;
    return out;
}

}  // namespace

// The text goes into the event data as "flow_type", so changing it changes what back ends receive.
// The return after the switch covers a value cast from a number outside the enumerators.
const char* ToString(ResourceFlowType flowType) {
    switch (flowType) {
        case ResourceFlowType::Undefined: return "Undefined";
        case ResourceFlowType::Source: return "Source";
        case ResourceFlowType::Sink: return "Sink";
    }
    return "Undefined";
}

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Undefined: return "Undefined";
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    return "Undefined";
}

// The bridge is never deleted, so references to it and the `this` captured by posted start-up work
// stay valid even while statics are destroyed at exit.
NuvioBridge& NuvioBridge::Instance() {
    static auto* bridge = new NuvioBridge();
    return *bridge;
}

void NuvioBridge::CompletePreInitialization() {
    ThreadInfo::RunOnMainThread([this] {
        // exchange returns the previous value: the first run gets false and raises the event, a
        // repeat gets true and leaves. The flag is set before the handlers run, so a handler that
        // asks for the state already sees it completed.
        if (m_preInitialized.exchange(true)) return;
        m_preInitializationCompleted.Invoke();
    });
}

// Works like the first phase. Its flag also opens ReadyAds, so the facade must be in place by then
// if handlers are to use adverts.
void NuvioBridge::CompleteInitialization() {
    ThreadInfo::RunOnMainThread([this] {
        if (m_initialized.exchange(true)) return;
        m_initializedEvent.Invoke();
    });
}

// Takes effect at once on the calling thread. Handlers must be added again before the next
// completion; the advert facade is left in place.
void NuvioBridge::Reset() {
    m_preInitialized = false;
    m_initialized = false;
    m_preInitializationCompleted.Clear();
    m_initializedEvent.Clear();
}

std::shared_ptr<Nuvio::Sdk::Ads::IAdverts> NuvioBridge::ReadyAds() const {
    if (!IsInitialized()) return nullptr;
    return Orbix::Ads();
}

// Runs `call` on the facade, or skips it silently when there is none. The local `ads` keeps the
// facade alive for the whole call, even if it is replaced meanwhile. `operation` is only text for
// the log.
template <class F>
void NuvioBridge::WithAds(const char* operation, F&& call) {
    auto ads = ReadyAds();
    if (!ads) return;
    try {
        call(*ads);
    } catch (...) {
        Nuvio::Sdk::Logging::LoggerFactory::Create(c_LoggerCategory)
            ->LogError(std::string("Exception while calling ") + operation, std::current_exception());
    }
}

bool NuvioBridge::IsHighValueInterstitialAvailable() {
    // Stays false when the gate is closed or the check throws, so the caller cannot tell these
    // cases from having no advert.
    bool available = false;
    WithAds("IInterstitialAds.IsHighValueAdAvailable",
            [&](Nuvio::Sdk::Ads::IAdverts& ads) { available = ads.Interstitial().IsHighValueAdAvailable(); });
    return available;
}

void NuvioBridge::ShowHighValueInterstitial(std::string_view placementName) { ShowInterstitial(placementName); }

void NuvioBridge::ShowInterstitial(std::string_view placementName, std::string_view) {
    WithAds("IInterstitialAds.ShowAd",
            [&](Nuvio::Sdk::Ads::IAdverts& ads) { ads.Interstitial().ShowAd(placementName); });
}

void NuvioBridge::ShowBanner(std::string_view) {
    WithAds("IBannerAds.ShowAd", [](Nuvio::Sdk::Ads::IAdverts& ads) { ads.Banner().ShowAd(); });
}

void NuvioBridge::DestroyBanner(std::string_view) {
    WithAds("IBannerAds.DestroyAd", [](Nuvio::Sdk::Ads::IAdverts& ads) { ads.Banner().DestroyAd(); });
}

void NuvioBridge::SetUserAttribute(std::string_view name, std::string_view value) {
    Analytics::Core()->SetUserProperty(std::string(name), std::string(value));
}

void NuvioBridge::SetUserAttributes(const std::map<std::string, std::string>& attributes) {
    // The core is fetched once for the whole map, but each pair is set by a call of its own, so
    // the map is not applied as one step.
    auto core = Analytics::Core();
    for (auto& [name, value] : attributes) core->SetUserProperty(name, value);
}

EventId NuvioBridge::TrackInAppPurchaseEvent(std::string_view productId, std::string_view currency, double price,
                                             std::string_view transactionId) {
    // Each inner pair starts with a string, which makes nlohmann build an object and not an array;
    // ordered_json keeps the keys in this order.
    return Track("iap", "in_app_purchase",
                 ordered_json{{"product_id", productId},
                              {"currency", currency},
                              {"price", price},
                              {"transaction_id", transactionId}});
}

// The JSON stores the float as a double, so an amount of 0.1f is recorded as about 0.10000000149.
EventId NuvioBridge::TrackResourceEvent(ResourceFlowType flowType, std::string_view currency, float amount,
                                        std::string_view itemType, std::string_view itemId) {
    return Track("resource", "resource",
                 ordered_json{{"flow_type", ToString(flowType)},
                              {"currency", currency},
                              {"amount", amount},
                              {"item_type", itemType},
                              {"item_id", itemId}});
}

// The three overloads share one category and name and differ only in their keys: a part that is
// not given is left out, not sent empty.
EventId NuvioBridge::TrackProgressionEvent(ProgressionStatus status, std::string_view progression01) {
    return Track("progression", "progression",
                 ordered_json{{"status", ToString(status)}, {"progression_01", progression01}});
}

EventId NuvioBridge::TrackProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                           std::string_view progression02) {
    return Track("progression", "progression",
                 ordered_json{{"status", ToString(status)},
                              {"progression_01", progression01},
                              {"progression_02", progression02}});
}

EventId NuvioBridge::TrackProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                           std::string_view progression02, std::string_view progression03) {
    return Track("progression", "progression",
                 ordered_json{{"status", ToString(status)},
                              {"progression_01", progression01},
                              {"progression_02", progression02},
                              {"progression_03", progression03}});
}

EventId NuvioBridge::TrackErrorEvent(std::string_view severity, std::string_view message) {
    return Track("error", "error", ordered_json{{"severity", severity}, {"message", message}});
}

// Here the caller's text is the event name itself; only the category is fixed.
EventId NuvioBridge::TrackDesignEvent(std::string_view eventName, float eventValue) {
    return Track("design", std::string(eventName), ordered_json{{"value", eventValue}});
}

EventId NuvioBridge::TrackAdEvent(std::string_view action, AdType adType, std::string_view placementName) {
    return Track("ads", "ad_event",
                 ordered_json{{"action", action}, {"ad_type", ToString(adType)}, {"placement_name", placementName}});
}

EventId NuvioBridge::TrackAdRevenue(const AdRevenueData& r) {
    return Track("ads", "ad_revenue",
                 ordered_json{{"ad_platform", r.AdPlatform},
                              {"currency", r.Currency},
                              {"revenue", r.Revenue},
                              {"network_name", r.NetworkName},
                              {"ad_type", r.AdType},
                              {"ad_group_type", r.AdGroupType},
                              {"impression_id", r.ImpressionId},
                              {"ad_placament_name", r.AdPlacamentName},
                              {"ad_unit_id", r.AdUnitId},
                              {"ad_unit_name", r.AdUnitName},
                              {"ad_group_id", r.AdGroupId},
                              {"ad_group_name", r.AdGroupName},
                              {"ad_group_priority", r.AdGroupPriority},
                              {"precision", r.Precision},
                              {"placement_id", r.PlacementId}});
}

EventId NuvioBridge::TrackAttributionEvent(std::string_view eventToken) {
    return Track("attribution", "attribution", ordered_json{{"event_token", eventToken}});
}

// The parameters form a nested object, so a partner key "event_token" cannot overwrite the outer
// one.
EventId NuvioBridge::TrackAttributionEventWithPartnerParameters(
    std::string_view eventToken, const std::map<std::string, std::string>& partnerParameters) {
    return Track("attribution", "attribution",
                 ordered_json{{"event_token", eventToken}, {"partner_parameters", ToJson(partnerParameters)}});
}

bool NuvioBridge::IsGdprProtectedRegion() { return DataPrivacy::Manager::IsGdprProtectedRegion(); }

Privacy::ConsentStatus NuvioBridge::GetConsentStatus(Privacy::ConsentKind kind) {
    return Privacy::PrivacyService::Instance().GetConsentStatus(kind);
}

void NuvioBridge::ShowDataPrivacySettings(std::function<void()> onCompleted) {
    DataPrivacy::Manager::Instance().ShowDataPrivacySettings(std::move(onCompleted));
}

}  // namespace RavuvEvora::Orbix
