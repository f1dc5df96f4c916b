#pragma once

#include "engine/Event.h"

namespace engine {

// Application-wide state and events, for code that is not a component (components get
// OnApplicationPause/Focus/Quit).
class Application {
public:
    // True while an engine runtime exists.
    static bool IsPlaying();
    static bool IsFocused();
    static bool IsPaused();
    static bool IsQuitting();
    // Asks the running runtime to quit (see Runtime::Quit).
    static void Quit();

    // Raised after the components were told, with the new state.
    static Event<bool>& onFocusChanged();
    static Event<bool>& onPauseChanged();
    // Raised once when quitting, after OnApplicationQuit of the components.
    static Event<>& onQuitting();
};

}  // namespace engine
