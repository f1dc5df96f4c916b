/*
 * Declares the advert events as a small hierarchy over AnalyticsEvent. The base holds the format
 * and ad unit, a middle class adds a bag of diagnostic fields for load events, and the final
 * classes supply the event name and their own data. Each event takes its data in the constructor
 * and writes it through AddProperties, where an override must call its base to keep the shared
 * properties.
 */
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ads/MediationPlugin.h"
#include "platform/culture/DateTime.h"
#include "platform/culture/TimeSpan.h"
#include "sdk/foundation/Orbix/AdInfo.h"
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsEvent.h"

namespace RavuvEvora::Orbix {

// An ad-funnel event: ad_type ("rv", "is", "bn", "unknown") and ad_unit.
class MaxAdEvent : public Internal::Analytics::AnalyticsEvent {
public:
    MaxAdEvent(::RavuvEvora::Orbix::AdType adType, std::string adUnitId, std::string eventCategory);
    // Returns the short name, not the enum. Inside the class this method hides the enum's name,
    // which is why the signatures spell the enum out in full.
    const std::string& AdType() const { return m_adType; }
    const std::string& AdUnit() const { return m_adUnit; }
    static const char* ShortName(::RavuvEvora::Orbix::AdType adType);

protected:
    void AddProperties(nlohmann::ordered_json& data) const override;

private:
    std::string m_adType;
    std::string m_adUnit;
};

// A load event of category "ad_load", with optional diagnostic entries after the base ones.
class MaxAdLoadEvent : public MaxAdEvent {
public:
    MaxAdLoadEvent(::RavuvEvora::Orbix::AdType adType, std::string adUnitId) : MaxAdEvent(adType, std::move(adUnitId), "ad_load") {}
    // Adding a key again replaces its value but keeps its original place in the order.
    void AddDiagnosticField(const std::string& key, nlohmann::ordered_json value) { _diagnosticData[key] = std::move(value); }

protected:
    void AddProperties(nlohmann::ordered_json& data) const override;
    // "load_time_ms", "wf_name", "wf_test", "wf_latency_ms" from the load time and waterfall.
    void AddWaterfallHead(platform::TimeSpan loadTime, const std::optional<platform::MediationWaterfallInfo>& waterfall);
    // Adds "networks", an array with one entry per network response, empty when there is no
    // waterfall.
    void AddNetworks(const std::optional<platform::MediationWaterfallInfo>& waterfall);

    nlohmann::ordered_json _diagnosticData = nlohmann::ordered_json::object();
};

// Fills in no diagnostics itself, so it carries the base pair alone unless a caller adds fields.
class AdLoadStartedEvent final : public MaxAdLoadEvent {
public:
    using MaxAdLoadEvent::MaxAdLoadEvent;
    std::string EventName() const override { return "load_started"; }
};

class AdLoadSucceededEvent final : public MaxAdLoadEvent {
public:
    // The info is read during construction and not kept, so it need not outlive the call.
    AdLoadSucceededEvent(::RavuvEvora::Orbix::AdType adType, std::string adUnitId, platform::TimeSpan loadTime,
                         const platform::MediationAdInfo& info, bool includeDiagnosticData);
    std::string EventName() const override { return "load_succeeded"; }
};

class AdLoadFailedEvent final : public MaxAdLoadEvent {
public:
    // The error may be absent: the diagnostics then hold placeholders and an empty network list.
    AdLoadFailedEvent(::RavuvEvora::Orbix::AdType adType, std::string adUnitId, platform::TimeSpan loadTime,
                      const std::optional<platform::MediationErrorInfo>& error, bool includeDiagnosticData);
    std::string EventName() const override { return "load_failed"; }
};

class AdDurationEvent final : public MaxAdEvent {
public:
    // The network name comes before the ad unit id here. Both are strings, so swapped arguments
    // would compile and be sent under the wrong keys.
    AdDurationEvent(::RavuvEvora::Orbix::AdType adType, std::string networkName, std::string adUnitId, float duration,
                    bool wasClicked);
    std::string EventName() const override { return "ad_duration"; }
    // Sent exactly as given to the constructor, with no unit conversion.
    float Duration() const { return m_duration; }
    bool WasClicked() const { return m_wasClicked; }
    const std::string& NetworkName() const { return m_networkName; }

protected:
    void AddProperties(nlohmann::ordered_json& data) const override;

private:
    std::string m_networkName;
    float m_duration;
    bool m_wasClicked;
};

class AppKilledDuringAdEvent final : public MaxAdEvent {
public:
    // The timestamp must already be in UTC, because it is labelled so without conversion when the
    // properties are written.
    AppKilledDuringAdEvent(::RavuvEvora::Orbix::AdType adType, std::string adUnitId, platform::DateTime timestamp);
    std::string EventName() const override { return "app_killed_during_ad"; }
    platform::DateTime AdOpenTimestamp() const { return m_timestamp; }

protected:
    void AddProperties(nlohmann::ordered_json& data) const override;

private:
    platform::DateTime m_timestamp;
};

}  // namespace RavuvEvora::Orbix
