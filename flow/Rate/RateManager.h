#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "framework/Singleton/SingletonMB.h"
#include "platform/device/RatePrompt.h"

class RatePopUpView;

// How the player closed the rating screen.
enum class RateGameChoice { Rate = 0, NotNow = 1, Never = 2 };

// The rate-the-game package as the game uses it: counts the rating events, decides whether
// the rating screen may show, shows it and opens the game's store page. Without the
// package's settings asset nothing that needs it happens: no screen, no store page, and a
// show request answers false.
class RateManager : public SingletonMB<RateManager> {
public:
    using Conditions = platform::RateGameSettings::Conditions;
    static constexpr const char* c_StoreUrlPrefix = "market://details?id=";

    std::function<void()> PopupClosed;
    std::function<void(RateGameChoice)> PopupClosedWithParams;
    int32_t m_CustomEventCount = 0;
    bool m_PopUpDisplayed = false;
    engine::Ref<RatePopUpView> m_RatePopUpView;

    // The settings asset, loaded on first use; empty (with a warning, at every attempt)
    // while the project has none.
    const std::optional<platform::RateGameSettings>& RateGameSettings();

    // One rating event, in the package's saved counter and in m_CustomEventCount.
    void IncreaseCustomEvents();
    // The first-show custom-event condition is off, or the count has reached its minimum.
    bool CanShowRate();
    // Opens "market://details?id=" followed by the settings' store bundle id.
    void OpenUrl();

    // True when the screen was shown; false when CanShowRate fails or the settings are missing.
    bool ShowRatePopup(std::function<void()> _Callback);
    // Shows the screen once per scene, when CanShowRate holds.
    void ShowRatePopupWithCallback(std::function<void(RateGameChoice)> _Callback);
    void ForceShowRatePopup(std::function<void()> _Callback);
    void ForceShowRatePopupWithCallback(std::function<void(RateGameChoice)> _Callback);
    void DisplayPopup();
    void NeverShowPopup();
    // Runs each stored callback once and forgets it.
    void RatePopupWasClosed(RateGameChoice _Choice);

    // Each is true when its use flag is off.
    bool IsCustomEventReached(const Conditions& _Conditions) const;
    bool IsTimeSinceOpenReached(const Conditions& _Conditions) const;
    bool IsTimeSinceStartReached(const Conditions& _Conditions) const;
    bool IsSessionCountReached(const Conditions& _Conditions) const;

    // Listens to the rating screen's buttons: send opens the store page and closes with
    // Rate, "not now" closes with NotNow.
    void Awake() override;
    void Start() override;

private:
    void OnDestroySpecific() override;

    bool HasSettings() { return RateGameSettings().has_value(); }

    std::optional<platform::RateGameSettings> m_RateGameSettings;
    engine::Subscription m_SendListener;
    engine::Subscription m_NotNowListener;
};
