#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/foundation/Orbix/EventId.h"
#include "sdk/foundation/Orbix/Internal/Analytics/IAnalytics.h"

namespace RavuvEvora::Orbix::Internal::Analytics {

// Base of every SDK analytics event: a category, a fresh id and optional extra parameters.
class AnalyticsEvent {
public:
    virtual ~AnalyticsEvent() = default;

    const ::RavuvEvora::Orbix::EventId& EventId() const { return m_EventId; }
    const std::string& EventCategory() const { return m_EventCategory; }
    // Null (nullopt) unless set; otherwise a JSON object of extra parameters.
    const std::optional<nlohmann::ordered_json>& ExtraParameters() const { return m_ExtraParameters; }
    void SetExtraParameters(std::optional<nlohmann::ordered_json> extraParameters);

    virtual std::string EventName() const = 0;
    // The event's parameters: its own properties (AddProperties, names in underscore case),
    // then the extra parameters, then "zuzodir_env".
    virtual nlohmann::ordered_json GetData() const;
    // Hands the event to one back end.
    virtual void TrackThroughIAnalytics(IAnalytics& implementer, bool isForwardingToNuvioAnalytics) const;

    // "AdUnitId" -> "ad_unit_id", "WasClicked" -> "was_clicked".
    static std::string ToUnderscoreCase(std::string_view name);

    // The value sent as "zuzodir_env" with every event (the remote-configuration environment).
    static std::string ZuzoDirEnvironment();
    static void SetZuzoDirEnvironment(std::string environment);

protected:
    explicit AnalyticsEvent(std::string eventCategory);
    // Adds the subclass's own properties to the data.
    virtual void AddProperties(nlohmann::ordered_json& data) const;

private:
    ::RavuvEvora::Orbix::EventId m_EventId;
    std::string m_EventCategory;
    std::optional<nlohmann::ordered_json> m_ExtraParameters;
};

// An event whose name and parameters are given at construction; the SDK's own calls
// (levels, design, resource, advert events) track these.
class NamedAnalyticsEvent final : public AnalyticsEvent {
public:
    NamedAnalyticsEvent(std::string category, std::string name,
                        nlohmann::ordered_json properties = nlohmann::ordered_json::object());
    std::string EventName() const override { return m_Name; }

protected:
    void AddProperties(nlohmann::ordered_json& data) const override;

private:
    std::string m_Name;
    nlohmann::ordered_json m_Properties;
};

}  // namespace RavuvEvora::Orbix::Internal::Analytics
