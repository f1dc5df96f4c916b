#pragma once

#include "engine/Event.h"
#include "sdk/ads/Contract/OneSceneObject.h"

namespace Nuvio::Sdk::MediationMax {

// The application's pause, focus and quit notifications, published through a hidden
// persistent object that the first use of the class creates.
class ApplicationEvents {
public:
    static engine::Event<bool>& ApplicationPaused();
    static engine::Event<bool>& ApplicationFocused();
    static engine::Event<>& ApplicationQuit();

    class ApplicationEventBroadcaster final : public OneSceneObject<ApplicationEventBroadcaster> {
    public:
        void OnApplicationPause(bool paused) override;
        void OnApplicationFocus(bool hasFocus) override;
        void OnApplicationQuit() override;
    };

    // Makes sure the broadcaster lives (the first use of any event does it too).
    static void EnsureBroadcaster();
};

}  // namespace Nuvio::Sdk::MediationMax
