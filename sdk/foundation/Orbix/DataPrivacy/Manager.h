#pragma once

#include <functional>

namespace RavuvEvora::Orbix::DataPrivacy {

// The data-privacy entry points of the settings screen and the save store.
class Manager {
public:
    static Manager& Instance();

    // False while the privacy service is not initialised; otherwise whether the region
    // requires consent management for advert tailoring. An answer obtained before the
    // service is initialised is provisional: do not store it (see IsPrivacyServiceInitialized).
    static bool IsGdprProtectedRegion();
    static bool IsPrivacyServiceInitialized();

    // When the privacy service is initialised, opens its consent-management screen for
    // advert tailoring and runs `onCompleted` when that closes; otherwise runs it at once.
    void ShowDataPrivacySettings(std::function<void()> onCompleted = {});
};

}  // namespace RavuvEvora::Orbix::DataPrivacy
