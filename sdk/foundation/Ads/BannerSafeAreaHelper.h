#pragma once

#include "sdk/foundation/Ads/BannerStyle.h"

namespace Nuvio::Sdk::Ads {

// A rectangle in screen pixels, origin at the bottom-left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The screen's safe area without the strip the displayed banner takes.
class BannerSafeAreaHelper {
public:
    // The device's safe area (a setting on this platform; default 1080 x 1920 at the origin).
    static ScreenRect ScreenSafeArea();
    static void SetScreenSafeArea(ScreenRect safeArea);

    // The screen safe area; once the SDK is initialised and the advert facade exists, less
    // the banner's strip (at the top or bottom, as the banner style says).
    static ScreenRect GetBannerAdjustedSafeArea();
    // The same computation over given values. A Top banner moves the safe area's top down to
    // the banner's lower edge; a Bottom banner moves its bottom up to the banner's upper edge.
    // A zero rectangle leaves the area unchanged, and the result never extends beyond the
    // given safe area (its height never goes below zero).
    static ScreenRect Adjust(ScreenRect safeArea, AdRect banner, BannerPosition position);
};

}  // namespace Nuvio::Sdk::Ads
