#pragma once

#include <cstdint>

#include "engine/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen in this frame. Positions are in screen pixels, origin at
// the bottom-left corner.
struct Touch {
    int32_t fingerId = 0;
    Vector2 position;
    // Where the finger first touched.
    Vector2 rawPosition;
    // Movement since the previous frame.
    Vector2 deltaPosition;
    // Seconds (unscaled) since the previous frame's sample of this finger.
    float deltaTime = 0.0f;
    int32_t tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
