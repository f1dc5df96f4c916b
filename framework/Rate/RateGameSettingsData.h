#pragma once

#include <cstdint>
#include <string>

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "platform/device/RatePrompt.h"

// The rate package's settings as the game's content holds them (resource
// "RateGameSettingsData"): when the rating screen may first show, and the store's bundle id.
// Install hands them to the package at start-up.
class RateGameSettingsData : public engine::DataAsset {
public:
    static constexpr const char* c_ResourcePath = "RateGameSettingsData";

    bool m_UseCustomEvents = false;
    int32_t m_MinCustomEvents = 0;
    bool m_UseTimeSinceOpen = false;
    float m_MinHoursSinceOpen = 0.0f;
    bool m_UseInGameTime = false;
    int32_t m_MinInGameMinutes = 0;
    bool m_UseSessionCount = false;
    int32_t m_MinSessionCount = 0;
    std::string m_StoreBundleId;

    platform::RateGameSettings ToSettings() const;
    // Gives the package the content's asset, or none when the content has none.
    static void Install();

    void Fields(engine::FieldVisitor& _Visitor) override;
};
