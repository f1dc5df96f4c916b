#pragma once

#include "engine/Color.h"

namespace engine {
class ParticleSystem;
}

namespace CustomPackages {

// Operations on a particle system.
class ExtensionMethodsParticle {
public:
    // Sets the system's start colour to that one colour (a single-colour start, no gradient
    // or random range). Only this system: its children keep their colours.
    static void SetColor(engine::ParticleSystem& _ParticleSystem, const engine::Color& _Color);
};

}  // namespace CustomPackages
