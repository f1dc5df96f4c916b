#pragma once

#include <functional>

#include "sdk/foundation/Orbix/Privacy/ConsentTypes.h"

namespace RavuvEvora::Orbix::Privacy {

// A source of consent answers and of the screen that manages them.
class IConsentProvider {
public:
    virtual ~IConsentProvider() = default;
    virtual bool IsConsentApplicable(ConsentKind kind) = 0;
    virtual ConsentStatus GetConsentStatus(ConsentKind kind) = 0;
    virtual bool IsConsentManagementAvailable(ConsentKind kind) = 0;
    // Opens the consent-management screen; `onClosed` runs when it closes.
    virtual void ShowConsentManagement(ConsentKind kind, std::function<void()> onClosed) = 0;
};

}  // namespace RavuvEvora::Orbix::Privacy
