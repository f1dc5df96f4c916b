/*
 * Answers consent questions from values held in memory, guarded by one mutex. The region flag
 * decides applicability and screen availability for all kinds alike, while statuses are kept per
 * kind. Callbacks and change events run after the mutex is released.
 */
#include "sdk/foundation/Orbix/Privacy/SettingsConsentProvider.h"

#include "sdk/foundation/Orbix/Privacy/PrivacyService.h"

namespace RavuvEvora::Orbix::Privacy {

bool SettingsConsentProvider::IsConsentApplicable(ConsentKind) {
    std::lock_guard lock(m_mutex);
    return m_consentRegion;
}

ConsentStatus SettingsConsentProvider::GetConsentStatus(ConsentKind kind) {
    std::lock_guard lock(m_mutex);
    auto it = m_statuses.find(kind);
    return it == m_statuses.end() ? ConsentStatus::NotDetermined : it->second;
}

bool SettingsConsentProvider::IsConsentManagementAvailable(ConsentKind) {
    std::lock_guard lock(m_mutex);
    return m_consentRegion;
}

void SettingsConsentProvider::ShowConsentManagement(ConsentKind, std::function<void()> onClosed) {
    {
        std::lock_guard lock(m_mutex);
        ++m_screensShown;
    }
    if (onClosed) onClosed();
}

void SettingsConsentProvider::SetConsentRegion(bool consentRegion) {
    std::lock_guard lock(m_mutex);
    // Stored statuses are kept, so they count again once the region is switched back on.
    m_consentRegion = consentRegion;
}

void SettingsConsentProvider::SetConsentStatus(ConsentKind kind, ConsentStatus status) {
    {
        std::lock_guard lock(m_mutex);
        auto it = m_statuses.find(kind);
        // An unset kind counts as NotDetermined, so setting NotDetermined first raises nothing,
        // while setting Granted does.
        ConsentStatus old = it == m_statuses.end() ? ConsentStatus::NotDetermined : it->second;
        m_statuses[kind] = status;
        if (old == status) return;
    }
    // The lock has ended by now because a handler may query this provider again, which would
    // deadlock on the non-recursive mutex.
    PrivacyService::Instance().RaiseConsentStatusChanged(kind, status);
}

int SettingsConsentProvider::ScreensShown() const {
    std::lock_guard lock(m_mutex);
    return m_screensShown;
}

}  // namespace RavuvEvora::Orbix::Privacy
