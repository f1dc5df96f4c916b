/*
 * Keeps one process-wide safe-area rectangle behind a mutex and trims from it the strip a banner
 * covers. The live query takes the banner's rectangle and style from the SDK's advert facade and
 * hands them to Adjust, which touches no shared state. While the SDK is not ready, or if reading
 * throws, callers get the untrimmed area.
 */
#include "sdk/foundation/Ads/BannerSafeAreaHelper.h"

#include <algorithm>
#include <mutex>

#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Orbix/Orbix.h"

namespace Nuvio::Sdk::Ads {
namespace {
std::mutex g_mutex;
ScreenRect g_safeArea{0, 0, 1080, 1920};
}  // namespace

ScreenRect BannerSafeAreaHelper::ScreenSafeArea() {
    std::lock_guard lock(g_mutex);
    return g_safeArea;
}

void BannerSafeAreaHelper::SetScreenSafeArea(ScreenRect safeArea) {
    std::lock_guard lock(g_mutex);
    g_safeArea = safeArea;
}

ScreenRect BannerSafeAreaHelper::GetBannerAdjustedSafeArea() {
    ScreenRect safeArea = ScreenSafeArea();
    if (!RavuvEvora::Orbix::Orbix::Initialization().IsInitialized()) return safeArea;
    auto ads = RavuvEvora::Orbix::Orbix::Ads();
    if (!ads) return safeArea;
    try {
        auto& banner = ads->Banner();
        AdRect rect = banner.GetAdRect();
        if (rect.IsZero()) return safeArea;
        return Adjust(safeArea, rect, banner.GetAdStyle().Position());
    } catch (...) {
        Logging::LoggerFactory::Create<BannerSafeAreaHelper>()->LogError(
            "Exception while reading the banner rectangle", std::current_exception());
        return safeArea;
    }
}

ScreenRect BannerSafeAreaHelper::Adjust(ScreenRect safeArea, AdRect banner, BannerPosition position) {
    if (banner.IsZero()) return safeArea;
    const float bottom = safeArea.y;
    const float top = safeArea.y + safeArea.height;
    // A negative height would reverse the bounds, which std::clamp does not permit.
    if (top < bottom) return safeArea;
    // Taking min and max keeps the edges in order even when the banner's height is negative.
    const float low = static_cast<float>(std::min(banner.y, banner.y + banner.height));
    const float high = static_cast<float>(std::max(banner.y, banner.y + banner.height));
    switch (position) {
        case BannerPosition::Top: {
            float newTop = std::clamp(low, bottom, top);
            safeArea.height = newTop - bottom;
            break;
        }
        case BannerPosition::Bottom: {
            // With the area 0 to 1920 and a banner at y 0 of height 150, high is 150, so y becomes
            // 150 and height 1770.
            float newBottom = std::clamp(high, bottom, top);
            safeArea.y = newBottom;
            safeArea.height = top - newBottom;
            break;
        }
        default: break;
    }
    return safeArea;
}

}  // namespace Nuvio::Sdk::Ads
