/*
 * Holds the process-wide advert facade behind a mutex and gives out the single NuvioBridge under
 * each of its interfaces.
 */
#include "sdk/foundation/Orbix/Orbix.h"

#include <mutex>

#include "sdk/foundation/Orbix/NuvioBridge.h"

namespace RavuvEvora::Orbix {
namespace {
std::mutex g_adsMutex;
// Callers must hold g_adsMutex while they use the reference.
std::shared_ptr<Nuvio::Sdk::Ads::IAdverts>& AdsSlot() {
    static auto* slot = new std::shared_ptr<Nuvio::Sdk::Ads::IAdverts>();
    return *slot;
}
}  // namespace

// Returns a copy of the pointer, so the caller's facade outlives a later SetAds.
std::shared_ptr<Nuvio::Sdk::Ads::IAdverts> Orbix::Ads() {
    std::lock_guard lock(g_adsMutex);
    return AdsSlot();
}

void Orbix::SetAds(std::shared_ptr<Nuvio::Sdk::Ads::IAdverts> ads) {
    // Destroying the facade under the lock would deadlock if its destructor called Ads(), as
    // std::mutex is not recursive.
    std::shared_ptr<Nuvio::Sdk::Ads::IAdverts> old;
    {
        std::lock_guard lock(g_adsMutex);
        old = std::exchange(AdsSlot(), std::move(ads));
    }
    // `old` is released here, outside the lock.
}

IOrbixAds& Orbix::Instance() { return NuvioBridge::Instance(); }
IOrbixAnalytics& Orbix::Analytics() { return NuvioBridge::Instance(); }
IOrbixInitialization& Orbix::Initialization() { return NuvioBridge::Instance(); }
IOrbixPrivacy& Orbix::Privacy() { return NuvioBridge::Instance(); }
NuvioBridge& Orbix::Bridge() { return NuvioBridge::Instance(); }

}  // namespace RavuvEvora::Orbix
