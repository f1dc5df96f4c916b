/*
 * Keeps the display settings in one static state that the getters read and the setters overwrite;
 * width and height are held at 1 or more, dpi at 0 or more.
 */
#include "engine/Screen.h"

namespace engine {
namespace {

struct ScreenState {
    int32_t width = 1080;
    int32_t height = 1920;
    float dpi = 420.0f;
    Rect safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int32_t Screen::Width() { return State().width; }
int32_t Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
Rect Screen::SafeArea() { return State().safeArea; }

void Screen::SetResolution(int32_t width, int32_t height) {
    ScreenState& s = State();
    s.width = width < 1 ? 1 : width;
    s.height = height < 1 ? 1 : height;
    // The safe area falls back to the full screen, so a custom one must be set after the
    // resolution.
    s.safeArea = Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetSafeArea(const Rect& safeArea) { State().safeArea = safeArea; }
void Screen::SetDpi(float dpi) { State().dpi = dpi < 0.0f ? 0.0f : dpi; }
void Screen::Reset() { State() = ScreenState{}; }

}  // namespace engine
