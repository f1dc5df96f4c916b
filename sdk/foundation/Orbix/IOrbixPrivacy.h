#pragma once

#include <functional>

#include "sdk/foundation/Orbix/Privacy/ConsentTypes.h"

namespace RavuvEvora::Orbix {

// The privacy operations of the SDK bridge.
class IOrbixPrivacy {
public:
    virtual ~IOrbixPrivacy() = default;
    virtual bool IsGdprProtectedRegion() = 0;
    virtual Privacy::ConsentStatus GetConsentStatus(Privacy::ConsentKind kind) = 0;
    virtual void ShowDataPrivacySettings(std::function<void()> onCompleted) = 0;
};

}  // namespace RavuvEvora::Orbix
