#pragma once

#include <map>
#include <mutex>

#include "sdk/foundation/Orbix/Privacy/IConsentProvider.h"

namespace RavuvEvora::Orbix::Privacy {

// A consent provider whose answers are settings: whether the device is in a region where
// consent applies (default: no), and the stored status of each kind (default: NotDetermined).
// Its consent-management screen closes at once; a status set here is announced through the
// privacy service.
class SettingsConsentProvider final : public IConsentProvider {
public:
    explicit SettingsConsentProvider(bool consentRegion = false) : m_consentRegion(consentRegion) {}

    bool IsConsentApplicable(ConsentKind kind) override;
    ConsentStatus GetConsentStatus(ConsentKind kind) override;
    bool IsConsentManagementAvailable(ConsentKind kind) override;
    void ShowConsentManagement(ConsentKind kind, std::function<void()> onClosed) override;

    void SetConsentRegion(bool consentRegion);
    // Stores the status and, when it changed, raises PrivacyService::ConsentStatusChanged.
    void SetConsentStatus(ConsentKind kind, ConsentStatus status);
    int ScreensShown() const;

private:
    mutable std::mutex m_mutex;
    bool m_consentRegion;
    std::map<ConsentKind, ConsentStatus> m_statuses;
    int m_screensShown = 0;
};

}  // namespace RavuvEvora::Orbix::Privacy
