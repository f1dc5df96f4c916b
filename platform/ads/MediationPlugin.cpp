/*
 * Keeps one mediation plugin for the whole process and turns the mediation enums into text.
 * Instance builds a ScriptableMediationPlugin on first use, SetInstance swaps in another, and both
 * work on the same slot under the same mutex.
 */
#include "platform/ads/MediationPlugin.h"

#include <utility>

#include "platform/ads/ScriptableMediationPlugin.h"

namespace platform {
namespace {
std::mutex g_instanceMutex;
std::shared_ptr<MediationPlugin>& Slot() {
    static auto* slot = new std::shared_ptr<MediationPlugin>();
    return *slot;
}
}  // namespace

const char* ToString(MediationFormat format) {
    return format == MediationFormat::Rewarded ? "Rewarded" : "Interstitial";
}

const char* ToString(MediationBannerPosition position) {
    return position == MediationBannerPosition::TopCenter ? "TopCenter" : "BottomCenter";
}

const char* ToString(MediationAdLoadState state) {
    switch (state) {
        case MediationAdLoadState::AdLoadNotAttempted: return "AdLoadNotAttempted";
        case MediationAdLoadState::AdLoaded: return "AdLoaded";
        case MediationAdLoadState::FailedToLoad: return "FailedToLoad";
    }
    return "AdLoadNotAttempted";
}

std::shared_ptr<MediationPlugin> MediationPlugin::Instance() {
    std::lock_guard lock(g_instanceMutex);
    // SetInstance(nullptr) empties the slot, so the next call here builds a fresh default plugin.
    if (!Slot()) Slot() = std::make_shared<ScriptableMediationPlugin>();
    return Slot();
}

void MediationPlugin::SetInstance(std::shared_ptr<MediationPlugin> plugin) {
    // Lives outside the locked block, so if this was the last owner the old plugin is destroyed
    // after the mutex is released.
    std::shared_ptr<MediationPlugin> old;
    {
        std::lock_guard lock(g_instanceMutex);
        old = std::exchange(Slot(), std::move(plugin));
    }
}

}  // namespace platform
