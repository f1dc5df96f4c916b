/*
 * Runs the UI registration once; calls made while it is still running return at once instead of
 * recursing.
 */
#include "engine/BuiltinRegistration.h"

#include "engine/UI/UIRegistration.h"

namespace engine::detail {

void EnsureBuiltinRegistrations() {
    static bool running = false;
    static bool done = false;
    if (done || running) return;
    running = true;
    UI::RegisterComponents();
    done = true;
    running = false;
}

}  // namespace engine::detail
