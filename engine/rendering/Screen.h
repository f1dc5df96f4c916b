#pragma once

#include <cstdint>

#include "engine/Rect.h"

namespace engine {

// The display, as settings: size in pixels, dots per inch and the safe area (the part not
// covered by notches and rounded corners; the whole screen unless set). Process-wide; a
// phone-sized portrait screen (1080 x 1920, 440 dpi) until set.
class Screen {
public:
    static int32_t Width();
    static int32_t Height();
    static float Dpi();
    static Rect SafeArea();

    // Sizes below 1 pixel are raised to 1.
    static void SetResolution(int32_t width, int32_t height);
    static void SetDpi(float dpi);
    // Clipped to the screen.
    static void SetSafeArea(const Rect& area);
    static void ResetSettings();
};

}  // namespace engine
