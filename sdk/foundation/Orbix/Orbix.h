#pragma once

#include <memory>

#include "sdk/foundation/Ads/IAdverts.h"
#include "sdk/foundation/Orbix/IOrbixAds.h"
#include "sdk/foundation/Orbix/IOrbixAnalytics.h"
#include "sdk/foundation/Orbix/IOrbixInitialization.h"
#include "sdk/foundation/Orbix/IOrbixPrivacy.h"

namespace RavuvEvora::Orbix {

class NuvioBridge;

// The SDK's static entry points.
class Orbix {
public:
    // The advert facade; null until the SDK's second initialisation phase has built it.
    static std::shared_ptr<Nuvio::Sdk::Ads::IAdverts> Ads();
    static void SetAds(std::shared_ptr<Nuvio::Sdk::Ads::IAdverts> ads);

    // The bridge object behind each interface.
    static IOrbixAds& Instance();
    static IOrbixAnalytics& Analytics();
    static IOrbixInitialization& Initialization();
    static IOrbixPrivacy& Privacy();
    static NuvioBridge& Bridge();
};

}  // namespace RavuvEvora::Orbix
