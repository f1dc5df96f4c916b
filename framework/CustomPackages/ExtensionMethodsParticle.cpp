/*
 * Writes the colour into the particle system's main settings, replacing whatever start colour was
 * set there before.
 */
#include "framework/CustomPackages/ExtensionMethodsParticle.h"

#include "engine/rendering/ParticleSystem.h"

namespace CustomPackages {

void ExtensionMethodsParticle::SetColor(engine::ParticleSystem& _ParticleSystem, const engine::Color& _Color) {
    _ParticleSystem.Main().m_StartColor = _Color;
}

}  // namespace CustomPackages
