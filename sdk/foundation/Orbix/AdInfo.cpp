/*
 * Turns the advert enumerations and an AdInfo into text for display.
 */
#include "sdk/foundation/Orbix/AdInfo.h"

namespace RavuvEvora::Orbix {

const char* ToString(AdType type) {
    switch (type) {
        case AdType::Undefined: return "Undefined";
        case AdType::Video: return "Video";
        case AdType::RewardedVideo: return "RewardedVideo";
        case AdType::Playable: return "Playable";
        case AdType::Interstitial: return "Interstitial";
        case AdType::OfferWall: return "OfferWall";
        case AdType::Banner: return "Banner";
    }
    // Reached only by a number outside the enumeration: a value cast from 9 gives "Undefined".
    return "Undefined";
}

const char* ToString(AdPlacementType type) {
    switch (type) {
        case AdPlacementType::HighValue: return "HighValue";
        case AdPlacementType::Default: return "Default";
        case AdPlacementType::User: return "User";
    }
    // A value cast from 7 ends here and reads as "Default".
    return "Default";
}

std::string AdInfo::ToString() const {
    // The full qualification is needed because the member ToString hides the free functions. A
    // banner with placement "p1" gives "[Banner - p1 - Default]".
    return "[" + std::string(::RavuvEvora::Orbix::ToString(AdType)) + " - " + PlacementId + " - " +
           ::RavuvEvora::Orbix::ToString(AdPlacementType) + "]";
}

}  // namespace RavuvEvora::Orbix
