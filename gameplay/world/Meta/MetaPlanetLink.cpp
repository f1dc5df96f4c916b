/*
 * Lays out one link in a single Init call, which sets the ribbon, the effect and the mesh's
 * opacity in turn. Each part is handled on its own, so a missing one does not stop the others.
 */
#include "gameplay/world/Meta/MetaPlanetLink.h"

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/TypeRegistration.h"

void MetaPlanetLink::Init(const engine::Vector3& _FromPos, const engine::Vector3& _ToPos, bool _IsActiveLink) {
    if (CustomPackages::LineRendererPlus* ribbon = m_LinkRenderer.Get()) {
        // The ribbon's points live in the space of the object that draws it.
        engine::Transform* space = ribbon->GetTransform();
        // Generate takes no points, so they have to be stored before it is called.
        ribbon->m_Positions = {space->InverseTransformPoint(_FromPos), space->InverseTransformPoint(_ToPos)};
        ribbon->Generate();
    } else {
        engine::ContentLog::Error("MetaPlanetLink \"" + Name() + "\": m_LinkRenderer is not set");
    }
    if (engine::ParticleSystem* effect = m_LinkEffect.Get()) {
        engine::Transform* tr = effect->GetTransform();
        tr->SetPositionAndRotation(_FromPos, engine::Quaternion::LookRotation((_ToPos - _FromPos).Normalized(),
                                                                              engine::Vector3::Up()));
        effect->GetGameObject()->SetActive(_IsActiveLink);
    }
    if (engine::MeshRenderer* renderer = m_LinkMeshRenderer.Get()) {
        engine::Material* material = renderer->GetMaterial();
        engine::Color color = material->GetMainColor();
        // Only the alpha is replaced: the colour is read back first so that the material's tint
        // survives, and a repeated Init sets the alpha again instead of multiplying it.
        color.a = _IsActiveLink ? c_ActiveOpacity : c_InactiveOpacity;
        material->SetMainColor(color);
    }
}

void MetaPlanetLink::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_LinkRenderer", m_LinkRenderer);
    _Visitor.Field("m_LinkMeshRenderer", m_LinkMeshRenderer);
    _Visitor.Field("m_LinkEffect", m_LinkEffect);
}

OUTPOST_REGISTER_COMPONENT(MetaPlanetLink)
