/*
 * Builds analytics events and turns each into the category, name and JSON data that a back end
 * receives. TrackThroughIAnalytics drives this: it asks the subclass for the name, while GetData
 * merges the subclass's properties, the extra parameters and a process-wide environment text. That
 * text is read when the data is built, not when the event is made.
 */
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsEvent.h"

#include <mutex>

namespace RavuvEvora::Orbix::Internal::Analytics {
namespace {
std::mutex g_envMutex;
std::string g_zuzoDirEnvironment;
}  // namespace

AnalyticsEvent::AnalyticsEvent(std::string eventCategory)
    : m_EventId(::RavuvEvora::Orbix::EventId::New()), m_EventCategory(std::move(eventCategory)) {}

void AnalyticsEvent::SetExtraParameters(std::optional<nlohmann::ordered_json> extraParameters) {
    m_ExtraParameters = std::move(extraParameters);
}

void AnalyticsEvent::AddProperties(nlohmann::ordered_json&) const {}

// A later source overwrites an earlier one: with an own "level" of 1 and an extra "level" of 2,
// the data holds 2. The environment is written last, so neither can replace it.
nlohmann::ordered_json AnalyticsEvent::GetData() const {
    auto data = nlohmann::ordered_json::object();
    AddProperties(data);
    if (m_ExtraParameters && m_ExtraParameters->is_object())
        for (auto it = m_ExtraParameters->begin(); it != m_ExtraParameters->end(); ++it) data[it.key()] = it.value();
    data["zuzodir_env"] = ZuzoDirEnvironment();
    return data;
}

// The name and data are temporaries, so a back end must copy what it keeps.
void AnalyticsEvent::TrackThroughIAnalytics(IAnalytics& implementer, bool) const {
    implementer.TrackEvent(m_EventCategory, EventName(), GetData());
}

std::string AnalyticsEvent::ToUnderscoreCase(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 4);
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // Each ASCII capital gets its own underscore except at index 0, so "URL" becomes "u_r_l".
        if (c >= 'A' && c <= 'Z') {
            if (i > 0) out += '_';
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

std::string AnalyticsEvent::ZuzoDirEnvironment() {
    std::lock_guard lock(g_envMutex);
    return g_zuzoDirEnvironment;
}

void AnalyticsEvent::SetZuzoDirEnvironment(std::string environment) {
    std::lock_guard lock(g_envMutex);
    g_zuzoDirEnvironment = std::move(environment);
}

NamedAnalyticsEvent::NamedAnalyticsEvent(std::string category, std::string name, nlohmann::ordered_json properties)
    : AnalyticsEvent(std::move(category)), m_Name(std::move(name)), m_Properties(std::move(properties)) {}

void NamedAnalyticsEvent::AddProperties(nlohmann::ordered_json& data) const {
    // Iterator keys exist only for objects; other JSON adds nothing.
    if (!m_Properties.is_object()) return;
    for (auto it = m_Properties.begin(); it != m_Properties.end(); ++it) data[it.key()] = it.value();
}

}  // namespace RavuvEvora::Orbix::Internal::Analytics
