#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Input/IInputSource.h"
#include "engine/Input/KeyCode.h"
#include "engine/Input/Touch.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

// This frame's touches, mouse and keys, read from anywhere on the main thread.
//
// Once per frame, before Update (the runtime's BeforeUpdate stage), Input polls its source
// and turns the raw events into per-frame state: a finger that went down is a Began touch
// for exactly one frame, then Moved or Stationary, then Ended (or Canceled) for one frame
// before it disappears. A press and a release of the same finger, button or key that arrive
// in one poll are spread over two frames so that neither is lost. With multi-touch off only
// the first finger is seen. With mouse simulation on (the default) the first finger also
// drives mouse button 0 and the mouse position, as on a phone.
//
// The state belongs to the running runtime (an InputSystem, made on first use); without
// one nothing is pressed.
class Input {
public:
    static int32_t TouchCount();
    // Out of range: an error and a default touch.
    static Touch GetTouch(int32_t index);
    static const std::vector<Touch>& Touches();
    static bool TouchSupported() { return true; }
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static bool SimulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool simulate);

    // Pixels, origin bottom-left; z is 0.
    static Vector3 MousePosition();
    // Whether a real mouse has reported anything (simulated touches do not count).
    static bool MousePresent();
    // Button 0 primary, 1 secondary, 2 middle. GetMouseButton: held now.
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    static Vector2 MouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    static bool AnyKeyDown();

    // The source polled each frame (a window, or a script); null for none. Needs a running
    // runtime.
    static void SetSource(std::shared_ptr<IInputSource> source);
    static IInputSource* Source();

    // Order of Input's BeforeUpdate hook: it runs before other hooks of that stage.
    static constexpr int32_t c_HookOrder = -1000;

};

}  // namespace engine
