#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/ParticleSystem.h"
#include "framework/CustomPackages/LineRendererPlus.h"

// The ribbon between two consecutive planets of the map. A travelled link is opaque and
// carries its effect at the planet it leaves, turned towards the next one; a link still
// ahead is faint and has no effect.
class MetaPlanetLink : public engine::Behaviour {
public:
    static constexpr float c_ActiveOpacity = 1.0f;
    static constexpr float c_InactiveOpacity = 0.2f;

    // Designer-set.
    engine::Ref<CustomPackages::LineRendererPlus> m_LinkRenderer;
    engine::Ref<engine::MeshRenderer> m_LinkMeshRenderer;
    engine::Ref<engine::ParticleSystem> m_LinkEffect;

    // The ribbon from one world point to the other, travelled or not.
    void Init(const engine::Vector3& _FromPos, const engine::Vector3& _ToPos, bool _IsActiveLink);

    void Fields(engine::FieldVisitor& _Visitor) override;
};
