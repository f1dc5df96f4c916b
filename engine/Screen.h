#pragma once

#include <cstdint>

#include "engine/Rect.h"

namespace engine {

// The display the game draws to, in pixels, origin at the bottom-left corner. Headless it
// is a setting (a portrait phone by default); a window sets it from its size.
class Screen {
public:
    static int32_t Width();
    static int32_t Height();
    // Dots per inch; 0 when unknown.
    static float Dpi();
    // The part of the screen free of notches and rounded corners, in pixels.
    static Rect SafeArea();

    // Sizes below 1 pixel count as 1. The safe area becomes the whole screen.
    static void SetResolution(int32_t width, int32_t height);
    static void SetSafeArea(const Rect& safeArea);
    static void SetDpi(float dpi);
    // Back to the defaults (1080 x 1920, 420 dpi, no insets).
    static void Reset();
};

}  // namespace engine
