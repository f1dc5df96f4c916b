#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "sdk/foundation/Delegates/DelegateList.h"
#include "sdk/foundation/Orbix/Privacy/IConsentProvider.h"

namespace RavuvEvora::Orbix::Privacy {

// The SDK's consent service: one registered provider per consent kind.
class PrivacyService {
public:
    static constexpr const char* c_LoggerCategory = "RavuvEvora.Orbix.Privacy.PrivacyService";

    static PrivacyService& Instance();

    // True once the SDK's privacy flow has set the service up.
    bool IsInitialized() const;
    void Initialize();

    void RegisterProvider(ConsentKind kind, std::shared_ptr<IConsentProvider> provider);
    // Registers the provider for every kind.
    void RegisterProvider(std::shared_ptr<IConsentProvider> provider);

    // No provider for the kind: NotDetermined. A provider for which the kind does not apply:
    // Granted. Otherwise the provider's answer.
    ConsentStatus GetConsentStatus(ConsentKind kind) const;
    // A provider exists, the kind applies and the provider can manage consent for it.
    bool RegionRequiresConsentManagement(ConsentKind kind) const;
    // Opens the provider's consent-management screen for the kind; `onClosed` runs when it
    // closes, or at once when there is no provider.
    void ShowConsentManagement(ConsentKind kind, std::function<void()> onClosed);

    Nuvio::Sdk::Foundation::DelegateList<ConsentKind, ConsentStatus> ConsentStatusChanged{"ConsentStatusChanged",
                                                                                           c_LoggerCategory};
    // Called by providers when a consent changes.
    void RaiseConsentStatusChanged(ConsentKind kind, ConsentStatus status);

    // Back to the start state: not initialised, no providers, no handlers (for tests).
    void Reset();

private:
    std::shared_ptr<IConsentProvider> ProviderFor(ConsentKind kind) const;

    mutable std::mutex m_mutex;
    bool m_initialized = false;
    std::map<ConsentKind, std::shared_ptr<IConsentProvider>> m_providers;
};

}  // namespace RavuvEvora::Orbix::Privacy
