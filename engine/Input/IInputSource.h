#pragma once

#include <cstdint>
#include <vector>

#include "engine/Input/KeyCode.h"
#include "engine/Vector2.h"

namespace engine {

enum class InputEventType {
    TouchDown,    // id: finger
    TouchMove,    // id: finger
    TouchUp,      // id: finger
    TouchCancel,  // id: finger
    MouseMove,
    MouseDown,  // id: button (0 primary, 1 secondary, 2 middle)
    MouseUp,    // id: button
    Scroll,     // position: the scroll amount
    KeyDown,
    KeyUp,
};

// One raw event from a device, in the order it happened. Positions are screen pixels,
// origin at the bottom-left corner.
struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    int32_t id = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;
};

// Where input comes from: a window's mouse and keyboard, a device's touch screen, or a
// script. Input polls it once per frame, before Update.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    // Appends what happened since the previous poll.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
};

}  // namespace engine
