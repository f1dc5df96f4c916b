/*
 * Relays the engine's pause, focus and quit callbacks from one hidden scene object to three
 * process-wide events. Asking for an event requests that object first, so subscribing is enough to
 * start the relay.
 */
#include "sdk/ads/Analytics/ApplicationEvents.h"

namespace Nuvio::Sdk::MediationMax {
namespace {
struct Events {
    engine::Event<bool> paused;
    engine::Event<bool> focused;
    engine::Event<> quit;
};
Events& E() {
    // Allocated once and never deleted, so the events remain valid while other statics are
    // destroyed at exit.
    static auto* events = new Events();
    return *events;
}
}  // namespace

void ApplicationEvents::EnsureBroadcaster() {
    if (auto* broadcaster = OneSceneObject<ApplicationEventBroadcaster>::Instance())
        broadcaster->GetGameObject()->SetHideFlags(engine::HideFlags::HideAndDontSave);
}

engine::Event<bool>& ApplicationEvents::ApplicationPaused() {
    EnsureBroadcaster();
    return E().paused;
}
engine::Event<bool>& ApplicationEvents::ApplicationFocused() {
    EnsureBroadcaster();
    return E().focused;
}
engine::Event<>& ApplicationEvents::ApplicationQuit() {
    EnsureBroadcaster();
    return E().quit;
}

void ApplicationEvents::ApplicationEventBroadcaster::OnApplicationPause(bool paused) { E().paused.Invoke(paused); }
void ApplicationEvents::ApplicationEventBroadcaster::OnApplicationFocus(bool hasFocus) { E().focused.Invoke(hasFocus); }
void ApplicationEvents::ApplicationEventBroadcaster::OnApplicationQuit() {
    // Set before the event is raised, so quit handlers already see the flag.
    IsAppQuitting = true;
    E().quit.Invoke();
}

}  // namespace Nuvio::Sdk::MediationMax
