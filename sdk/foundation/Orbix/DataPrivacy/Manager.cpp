/*
 * Forwards data-privacy questions to PrivacyService, asking about advert tailoring and checking
 * first that the service is initialised.
 */
#include "sdk/foundation/Orbix/DataPrivacy/Manager.h"

#include "sdk/foundation/Orbix/Privacy/PrivacyService.h"

namespace RavuvEvora::Orbix::DataPrivacy {

using Privacy::ConsentKind;
using Privacy::PrivacyService;

Manager& Manager::Instance() {
    static auto* instance = new Manager();
    return *instance;
}

bool Manager::IsPrivacyServiceInitialized() { return PrivacyService::Instance().IsInitialized(); }

bool Manager::IsGdprProtectedRegion() {
    auto& service = PrivacyService::Instance();
    // This false means "not known yet", and looks the same as a region that needs no consent
    // management.
    if (!service.IsInitialized()) return false;
    return service.RegionRequiresConsentManagement(ConsentKind::AdsTailoring);
}

void Manager::ShowDataPrivacySettings(std::function<void()> onCompleted) {
    auto& service = PrivacyService::Instance();
    if (!service.IsInitialized()) {
        // Runs before this method returns. The check matters because calling an empty
        // std::function throws.
        if (onCompleted) onCompleted();
        return;
    }
    service.ShowConsentManagement(ConsentKind::AdsTailoring, std::move(onCompleted));
}

}  // namespace RavuvEvora::Orbix::DataPrivacy
