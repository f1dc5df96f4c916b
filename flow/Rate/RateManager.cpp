/*
 * Links the rating screen's buttons to the package's counters, settings and store page. Start
 * takes the view and the saved event count, the show methods store a callback and display the
 * view, and a button click comes back through RatePopupWasClosed, which hands the choice to the
 * stored callbacks. The settings are loaded lazily, so a method that dereferences them calls
 * HasSettings first.
 */
#include "flow/Rate/RateManager.h"

#include <utility>

#include "engine/Debug.h"
#include "engine/Time.h"
#include "platform/culture/DateTime.h"
#include "ui/Views/RatePopUpView.h"

namespace {

platform::RatePrompt& Package() { return platform::RatePrompt::Instance(); }

}  // namespace

const std::optional<platform::RateGameSettings>& RateManager::RateGameSettings() {
    // A failed load leaves the optional empty, so the next call tries again; a successful one is
    // kept for the life of this object.
    if (!m_RateGameSettings) {
        m_RateGameSettings = Package().LoadSettings();
        if (!m_RateGameSettings) {
            engine::Debug::LogWarning(std::string("[RateManager] No \"") + platform::RatePrompt::SettingsAssetName +
                                      "\" asset: the rating prompt is not set up");
        }
    }
    return m_RateGameSettings;
}

void RateManager::Awake() {
    m_SendListener = RatePopUpView::onSendClicked.Subscribe([this] {
        // The store page is requested before the callbacks run, so they run after the OpenUrl
        // call.
        OpenUrl();
        RatePopupWasClosed(RateGameChoice::Rate);
    });
    m_NotNowListener = RatePopUpView::onNotNowClicked.Subscribe([this] { RatePopupWasClosed(RateGameChoice::NotNow); });
}

void RateManager::OnDestroySpecific() {
    m_SendListener.Unsubscribe();
    m_NotNowListener.Unsubscribe();
}

void RateManager::Start() {
    m_RatePopUpView = RatePopUpView::Instance();
    m_PopUpDisplayed = false;
    // Starts the local count from the saved one; IsCustomEventReached reads only this copy, so
    // IncreaseCustomEvents must raise both.
    m_CustomEventCount = Package().CustomEventCount();
}

void RateManager::IncreaseCustomEvents() {
    Package().IncreaseCustomEvents();
    ++m_CustomEventCount;
}

bool RateManager::CanShowRate() {
    if (!HasSettings()) return false;
    // Of the first-show conditions only the custom-event one is tested here; HasSettings has
    // already filled the optional being dereferenced.
    return IsCustomEventReached(m_RateGameSettings->firstShow);
}

void RateManager::OpenUrl() {
    if (!HasSettings()) return;
    Package().OpenStorePage(c_StoreUrlPrefix + m_RateGameSettings->storeBundleId);
}

bool RateManager::ShowRatePopup(std::function<void()> _Callback) {
    if (!HasSettings()) return false;
    PopupClosed = std::move(_Callback);
    if (!CanShowRate()) return false;
    DisplayPopup();
    return true;
}

void RateManager::ShowRatePopupWithCallback(std::function<void(RateGameChoice)> _Callback) {
    if (!HasSettings()) return;
    PopupClosedWithParams = std::move(_Callback);
    // The flag is cleared in Start and set only here, so the other show methods neither obey it
    // nor use it up.
    if (!m_PopUpDisplayed && CanShowRate()) {
        m_PopUpDisplayed = true;
        DisplayPopup();
    }
}

void RateManager::ForceShowRatePopup(std::function<void()> _Callback) {
    if (!HasSettings()) return;
    PopupClosed = std::move(_Callback);
    DisplayPopup();
}

void RateManager::ForceShowRatePopupWithCallback(std::function<void(RateGameChoice)> _Callback) {
    if (!HasSettings()) return;
    PopupClosedWithParams = std::move(_Callback);
    DisplayPopup();
}

void RateManager::DisplayPopup() {
    if (!HasSettings()) return;
    if (m_RatePopUpView) m_RatePopUpView->Show();
}

void RateManager::NeverShowPopup() { Package().SetNeverShow(); }

void RateManager::RatePopupWasClosed(RateGameChoice _Choice) {
    // Both callbacks are taken out before either runs, so one that requests the screen again can
    // store a new callback without it being erased here.
    auto closed = std::exchange(PopupClosed, nullptr);
    auto closedWithParams = std::exchange(PopupClosedWithParams, nullptr);
    if (closed) closed();
    if (closedWithParams) closedWithParams(_Choice);
}

bool RateManager::IsCustomEventReached(const Conditions& _Conditions) const {
    // The minimum is inclusive: with minCustomEvents at 3, a count of 2 fails and 3 passes.
    return !_Conditions.useCustomEvents || m_CustomEventCount >= _Conditions.minCustomEvents;
}

bool RateManager::IsTimeSinceOpenReached(const Conditions& _Conditions) const {
    return !_Conditions.useTimeSinceOpen ||
           Package().TimeSinceFirstOpen(platform::DateTime::Now()) >= _Conditions.minTimeSinceOpen;
}

bool RateManager::IsTimeSinceStartReached(const Conditions& _Conditions) const {
    // Play time saved earlier plus this run's time, in seconds, against minutes: a minimum of 5
    // needs 300 seconds.
    return !_Conditions.useInGameTime ||
           Package().SavedPlayTimeSeconds() + engine::Time::TimeAsDouble() >= _Conditions.minInGameMinutes * 60.0;
}

bool RateManager::IsSessionCountReached(const Conditions& _Conditions) const {
    return !_Conditions.useSessionCount || Package().LaunchCount() >= _Conditions.minSessionCount;
}
