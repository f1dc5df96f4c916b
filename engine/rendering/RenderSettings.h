#pragma once

#include "engine/Color.h"
#include "engine/EnumNames.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
OUTPOST_ENUM_NAMES(FogMode, Linear, Exponential, ExponentialSquared)

// The look of the current runtime's world: fog and ambient light. Starts without fog,
// linear from 0 to 300 when turned on.
class RenderSettings {
public:
    struct Values {
        bool fog = false;
        FogMode fogMode = FogMode::Linear;
        Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
        float fogStartDistance = 0.0f;
        float fogEndDistance = 300.0f;
        float fogDensity = 0.01f;
        Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    };

    static bool Fog() { return Get().fog; }
    static void SetFog(bool fog) { Get().fog = fog; }
    static FogMode GetFogMode() { return Get().fogMode; }
    static void SetFogMode(FogMode mode) { Get().fogMode = mode; }
    static Color FogColor() { return Get().fogColor; }
    static void SetFogColor(const Color& color) { Get().fogColor = color; }
    static float FogStartDistance() { return Get().fogStartDistance; }
    static void SetFogStartDistance(float distance) { Get().fogStartDistance = distance; }
    static float FogEndDistance() { return Get().fogEndDistance; }
    static void SetFogEndDistance(float distance) { Get().fogEndDistance = distance; }
    static float FogDensity() { return Get().fogDensity; }
    static void SetFogDensity(float density) { Get().fogDensity = density; }
    static Color AmbientLight() { return Get().ambientLight; }
    static void SetAmbientLight(const Color& color) { Get().ambientLight = color; }

    // How much fog covers a point at `distance` from the camera (0 none, 1 full), by the
    // current mode.
    static float FogFactor(float distance);

    // The current runtime's values (a fallback set without a runtime).
    static Values& Get();
};

}  // namespace engine
