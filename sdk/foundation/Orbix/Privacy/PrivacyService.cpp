/*
 * Routes each consent question to the provider registered for its kind and turns missing or
 * throwing providers into fixed answers. Every query first copies the provider pointer under
 * m_mutex, then calls the provider with the mutex released. Status changes travel the other way: a
 * provider calls RaiseConsentStatusChanged, which passes them to the subscribed handlers.
 */
#include "sdk/foundation/Orbix/Privacy/PrivacyService.h"

#include <string>

#include "sdk/foundation/Logging/LoggerFactory.h"

namespace RavuvEvora::Orbix::Privacy {
namespace {
// Must be called from inside a catch block, because std::current_exception is null elsewhere.
void LogProviderFailure(const char* what, ConsentKind kind) {
    Nuvio::Sdk::Logging::LoggerFactory::Create(PrivacyService::c_LoggerCategory)
        ->LogError(std::string("Exception while calling IConsentProvider.") + what + " for " + ToString(kind),
                   std::current_exception());
}
}  // namespace

PrivacyService& PrivacyService::Instance() {
    // Allocated once and never deleted, so the service stays usable while other static objects are
    // destroyed at exit.
    static auto* instance = new PrivacyService();
    return *instance;
}

bool PrivacyService::IsInitialized() const {
    std::lock_guard lock(m_mutex);
    return m_initialized;
}

void PrivacyService::Initialize() {
    std::lock_guard lock(m_mutex);
    m_initialized = true;
}

void PrivacyService::RegisterProvider(ConsentKind kind, std::shared_ptr<IConsentProvider> provider) {
    std::lock_guard lock(m_mutex);
    // A null provider unregisters the kind, which then answers as if none had ever been set.
    if (provider) m_providers[kind] = std::move(provider);
    else m_providers.erase(kind);
}

void PrivacyService::RegisterProvider(std::shared_ptr<IConsentProvider> provider) {
    // A new ConsentKind must be added to this list too. The lock is taken per kind, so another
    // thread may briefly see only some kinds switched over.
    for (auto kind : {ConsentKind::TermsAndConditions, ConsentKind::Tracking, ConsentKind::AboveRequiredAge,
                      ConsentKind::AdsTailoring})
        RegisterProvider(kind, provider);
}

std::shared_ptr<IConsentProvider> PrivacyService::ProviderFor(ConsentKind kind) const {
    std::lock_guard lock(m_mutex);
    auto it = m_providers.find(kind);
    // The returned shared_ptr keeps the provider alive even if another thread replaces it during
    // the call.
    return it == m_providers.end() ? nullptr : it->second;
}

ConsentStatus PrivacyService::GetConsentStatus(ConsentKind kind) const {
    auto provider = ProviderFor(kind);
    if (!provider) return ConsentStatus::NotDetermined;
    try {
        // Applicability is asked first, so a stored Denied still yields Granted where consent does
        // not apply.
        if (!provider->IsConsentApplicable(kind)) return ConsentStatus::Granted;
        return provider->GetConsentStatus(kind);
    } catch (...) {
        LogProviderFailure("GetConsentStatus", kind);
        return ConsentStatus::NotDetermined;
    }
}

bool PrivacyService::RegionRequiresConsentManagement(ConsentKind kind) const {
    auto provider = ProviderFor(kind);
    if (!provider) return false;
    try {
        return provider->IsConsentApplicable(kind) && provider->IsConsentManagementAvailable(kind);
    } catch (...) {
        LogProviderFailure("IsConsentManagementAvailable", kind);
        return false;
    }
}

void PrivacyService::ShowConsentManagement(ConsentKind kind, std::function<void()> onClosed) {
    // Catches and logs what onClosed throws, so a handler's exception is not mistaken for a
    // provider failure below.
    auto done = [onClosed = std::move(onClosed)] {
        if (!onClosed) return;
        try {
            onClosed();
        } catch (...) {
            Nuvio::Sdk::Logging::LoggerFactory::Create(c_LoggerCategory)
                ->LogError("Exception in the consent-management completion", std::current_exception());
        }
    };
    auto provider = ProviderFor(kind);
    if (!provider) {
        done();
        return;
    }
    try {
        provider->ShowConsentManagement(kind, done);
    } catch (...) {
        LogProviderFailure("ShowConsentManagement", kind);
        done();
    }
}

void PrivacyService::RaiseConsentStatusChanged(ConsentKind kind, ConsentStatus status) {
    ConsentStatusChanged.Invoke(kind, status);
}

void PrivacyService::Reset() {
    {
        std::lock_guard lock(m_mutex);
        m_initialized = false;
        m_providers.clear();
    }
    ConsentStatusChanged.Clear();
}

}  // namespace RavuvEvora::Orbix::Privacy
