#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Event.h"
#include "engine/Input/IInputSource.h"
#include "engine/Input/Touch.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class Runtime;

// The input state of one runtime, read through Input. It polls its source in the
// runtime's BeforeUpdate stage, once per frame.
class InputSystem {
public:
    static constexpr size_t c_KeySlots = 512;
    static constexpr int32_t c_MouseButtons = 3;

    explicit InputSystem(Runtime& runtime);
    // The running runtime's, made on first use; null without a runtime.
    static InputSystem* Current();

    std::shared_ptr<IInputSource> source;
    std::vector<InputEvent> pending;  // spread to the next frame
    std::vector<Touch> touches;
    std::vector<int32_t> ignoredFingers;  // extra fingers while multi-touch is off
    bool multiTouch = true;
    bool simulateMouse = true;
    bool mousePresent = false;
    Vector3 mousePosition;
    std::array<bool, c_MouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    bool touchMouseHeld = false, touchMouseDown = false, touchMouseUp = false;
    Vector2 scroll;
    std::bitset<c_KeySlots> keysHeld, keysDown, keysUp;

private:
    friend const InputSystem& IdleInput();
    InputSystem() = default;  // the idle state read without a runtime
    void Update();
    Subscription m_hook;
};

}  // namespace engine
