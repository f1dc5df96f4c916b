/*
 * Carries the rating conditions from the content asset to the rate prompt. Install loads the asset
 * and has ToSettings copy its fields into the package's own type. Fields names the same members
 * for the engine's visitor.
 */
#include "framework/Rate/RateGameSettingsData.h"

#include "engine/Resources.h"

platform::RateGameSettings RateGameSettingsData::ToSettings() const {
    platform::RateGameSettings settings;
    auto& c = settings.firstShow;
    c.useCustomEvents = m_UseCustomEvents;
    c.minCustomEvents = m_MinCustomEvents;
    c.useTimeSinceOpen = m_UseTimeSinceOpen;
    // The asset holds hours as a float, so parts of an hour work: 1.5 becomes a span of 90
    // minutes.
    c.minTimeSinceOpen = platform::TimeSpan::FromHours(m_MinHoursSinceOpen);
    c.useInGameTime = m_UseInGameTime;
    c.minInGameMinutes = m_MinInGameMinutes;
    c.useSessionCount = m_UseSessionCount;
    c.minSessionCount = m_MinSessionCount;
    settings.storeBundleId = m_StoreBundleId;
    return settings;
}

void RateGameSettingsData::Install() {
    auto* data = engine::Resources::Load<RateGameSettingsData>(c_ResourcePath);
    // A missing asset reaches the prompt as an empty optional, not as settings filled with default
    // values.
    platform::RatePrompt::Instance().SetSettings(data ? std::optional(data->ToSettings()) : std::nullopt);
}

void RateGameSettingsData::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_UseCustomEvents", m_UseCustomEvents);
    _Visitor.Field("m_MinCustomEvents", m_MinCustomEvents);
    _Visitor.Field("m_UseTimeSinceOpen", m_UseTimeSinceOpen);
    _Visitor.Field("m_MinHoursSinceOpen", m_MinHoursSinceOpen);
    _Visitor.Field("m_UseInGameTime", m_UseInGameTime);
    _Visitor.Field("m_MinInGameMinutes", m_MinInGameMinutes);
    _Visitor.Field("m_UseSessionCount", m_UseSessionCount);
    _Visitor.Field("m_MinSessionCount", m_MinSessionCount);
    _Visitor.Field("m_StoreBundleId", m_StoreBundleId);
}
