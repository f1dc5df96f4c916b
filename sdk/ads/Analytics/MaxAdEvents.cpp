/*
 * Builds the advert events and writes their properties as ordered JSON. Constructors gather the
 * data, and AddProperties later writes it out, with each override calling its base first so that
 * ad_type and ad_unit lead. Load events collect their diagnostics in a JSON object at
 * construction, so the waterfall and error structures are not needed afterwards. The order in
 * which fields are added is the order in which they appear.
 */
#include "sdk/ads/Analytics/MaxAdEvents.h"

#include "platform/culture/CultureInfo.h"

namespace RavuvEvora::Orbix {
namespace {
// A missing text becomes the four-letter string null, not a JSON null, so the field keeps its
// string type.
std::string TextOrNull(const std::optional<std::string>& text) { return text ? *text : std::string("null"); }
}  // namespace

MaxAdEvent::MaxAdEvent(::RavuvEvora::Orbix::AdType adType, std::string adUnitId, std::string eventCategory)
    : AnalyticsEvent(std::move(eventCategory)), m_adType(ShortName(adType)), m_adUnit(std::move(adUnitId)) {}

const char* MaxAdEvent::ShortName(::RavuvEvora::Orbix::AdType adType) {
    switch (adType) {
        case ::RavuvEvora::Orbix::AdType::RewardedVideo: return "rv";
        case ::RavuvEvora::Orbix::AdType::Interstitial: return "is";
        case ::RavuvEvora::Orbix::AdType::Banner: return "bn";
        // Covers AdType::Undefined and any other value without a short name of its own.
        default: return "unknown";
    }
}

void MaxAdEvent::AddProperties(nlohmann::ordered_json& data) const {
    data["ad_type"] = m_adType;
    data["ad_unit"] = m_adUnit;
}

void MaxAdLoadEvent::AddProperties(nlohmann::ordered_json& data) const {
    MaxAdEvent::AddProperties(data);
    // Copied in insertion order. A diagnostic key equal to a base key would replace that value,
    // since both go into the same object.
    for (auto& [key, value] : _diagnosticData.items()) data[key] = value;
}

void MaxAdLoadEvent::AddWaterfallHead(platform::TimeSpan loadTime,
                                      const std::optional<platform::MediationWaterfallInfo>& waterfall) {
    // The cast drops the fraction: 1234.9 ms is sent as 1234.
    AddDiagnosticField("load_time_ms", static_cast<int64_t>(loadTime.TotalMilliseconds()));
    AddDiagnosticField("wf_name", waterfall ? TextOrNull(waterfall->Name) : std::string("null"));
    AddDiagnosticField("wf_test", waterfall ? TextOrNull(waterfall->TestName) : std::string("null"));
    // Without a waterfall the latency is 0, so only the text null in wf_name and wf_test hints
    // that it was missing.
    AddDiagnosticField("wf_latency_ms", waterfall ? waterfall->LatencyMillis : int64_t{0});
}

void MaxAdLoadEvent::AddNetworks(const std::optional<platform::MediationWaterfallInfo>& waterfall) {
    // Starts as an array, so a missing waterfall or one without responses still yields an empty
    // list rather than a null.
    auto networks = nlohmann::ordered_json::array();
    if (waterfall) {
        for (const auto& response : waterfall->NetworkResponses) {
            nlohmann::ordered_json entry;
            std::optional<std::string> name;
            // Both the response and its network may be absent. Such a response still gets an entry
            // with placeholders, so the list keeps one entry per response, in waterfall order.
            if (response && response->MediatedNetwork) name = response->MediatedNetwork->Name;
            entry["name"] = TextOrNull(name);
            entry["ad_load_state"] =
                response && response->AdLoadState ? std::string(platform::ToString(*response->AdLoadState)) : "null";
            entry["latency_ms"] = response ? response->LatencyMillis : int64_t{0};
            // A missing error is an empty string, unlike the name and load state, which fall back
            // to the text null.
            entry["error"] = response && response->Error ? *response->Error : std::string();
            networks.push_back(std::move(entry));
        }
    }
    AddDiagnosticField("networks", std::move(networks));
}

AdLoadSucceededEvent::AdLoadSucceededEvent(::RavuvEvora::Orbix::AdType adType, std::string adUnitId,
                                           platform::TimeSpan loadTime, const platform::MediationAdInfo& info,
                                           bool includeDiagnosticData)
    : MaxAdLoadEvent(adType, std::move(adUnitId)) {
    // Without diagnostics the load time is dropped too, and just the base properties remain.
    if (!includeDiagnosticData) return;
    AddWaterfallHead(loadTime, info.WaterfallInfo);
    AddNetworks(info.WaterfallInfo);
}

AdLoadFailedEvent::AdLoadFailedEvent(::RavuvEvora::Orbix::AdType adType, std::string adUnitId,
                                     platform::TimeSpan loadTime,
                                     const std::optional<platform::MediationErrorInfo>& error,
                                     bool includeDiagnosticData)
    : MaxAdLoadEvent(adType, std::move(adUnitId)) {
    if (!includeDiagnosticData) return;
    const std::optional<platform::MediationWaterfallInfo> none;
    // Both branches are const optionals of one type, so this binds a reference without copying the
    // waterfall; none must therefore outlive its use below.
    const auto& waterfall = error ? error->WaterfallInfo : none;
    AddWaterfallHead(loadTime, waterfall);
    // The error fields go in between the waterfall head and the networks, which fixes their place
    // in the output. With no error given, the code is 0 and the message is the text null.
    AddDiagnosticField("wf_error_code", error ? error->Code : int64_t{0});
    AddDiagnosticField("wf_error_message", error ? TextOrNull(error->Message) : std::string("null"));
    AddNetworks(waterfall);
}

AdDurationEvent::AdDurationEvent(::RavuvEvora::Orbix::AdType adType, std::string networkName, std::string adUnitId,
                                 float duration, bool wasClicked)
    : MaxAdEvent(adType, std::move(adUnitId), "ad_event"),
      m_networkName(std::move(networkName)),
      m_duration(duration),
      m_wasClicked(wasClicked) {}

void AdDurationEvent::AddProperties(nlohmann::ordered_json& data) const {
    MaxAdEvent::AddProperties(data);
    data["duration"] = m_duration;
    data["was_clicked"] = m_wasClicked;
    data["network_name"] = m_networkName;
}

AppKilledDuringAdEvent::AppKilledDuringAdEvent(::RavuvEvora::Orbix::AdType adType, std::string adUnitId,
                                               platform::DateTime timestamp)
    : MaxAdEvent(adType, std::move(adUnitId), "ad_event"), m_timestamp(timestamp) {}

void AppKilledDuringAdEvent::AddProperties(nlohmann::ordered_json& data) const {
    MaxAdEvent::AddProperties(data);
    // SpecifyKind only labels the value as UTC and does not shift it: 12:00 stays 12:00. The
    // invariant culture keeps the text independent of the device's language.
    data["ad_open_timestamp"] = platform::DateTime::SpecifyKind(m_timestamp, platform::DateTimeKind::Utc)
                                    .ToString("o", platform::CultureInfo::InvariantCulture());
}

}  // namespace RavuvEvora::Orbix
