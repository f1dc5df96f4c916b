/*
 * Holds one process-wide set of display values behind S(), which is created on first use. Setters
 * correct sizes and dpi as they store them, while the safe area is stored as given and clipped on
 * each read.
 */
#include "engine/rendering/Screen.h"

#include <algorithm>

namespace engine {
namespace {

struct Settings {
    int32_t width = 1080;
    int32_t height = 1920;
    float dpi = 440.0f;
    bool hasSafeArea = false;
    Rect safeArea;
};

Settings& S() {
    static Settings settings;
    return settings;
}

}  // namespace

int32_t Screen::Width() { return S().width; }
int32_t Screen::Height() { return S().height; }
float Screen::Dpi() { return S().dpi; }

// Clipping on read keeps the area valid after a later SetResolution. On a 1080 wide screen, an
// area from x 1000 to 1500 reads as 1000 to 1080.
Rect Screen::SafeArea() {
    const Settings& s = S();
    Rect full(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
    if (!s.hasSafeArea) return full;
    float x0 = std::clamp(s.safeArea.XMin(), 0.0f, full.width), x1 = std::clamp(s.safeArea.XMax(), 0.0f, full.width);
    float y0 = std::clamp(s.safeArea.YMin(), 0.0f, full.height), y1 = std::clamp(s.safeArea.YMax(), 0.0f, full.height);
    // An area whose edges are reversed collapses to zero size instead of a negative one.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void Screen::SetResolution(int32_t width, int32_t height) {
    S().width = std::max(1, width);
    S().height = std::max(1, height);
}

void Screen::SetDpi(float dpi) { S().dpi = dpi > 0.0f ? dpi : 0.0f; }

void Screen::SetSafeArea(const Rect& area) {
    S().safeArea = area;
    S().hasSafeArea = true;
}

void Screen::ResetSettings() { S() = Settings{}; }

}  // namespace engine
