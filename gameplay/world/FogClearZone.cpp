/*
 * Passes a circle to the fog material and sizes the disc to it; without a renderer, Init does
 * nothing.
 */
#include "gameplay/world/FogClearZone.h"

#include "engine/Material.h"
#include "engine/TypeRegistration.h"
#include "engine/Vector4.h"

void FogClearZone::Init(engine::Vector3 _Center, float _Radius, float _Thickness) {
    engine::MeshRenderer* renderer = m_Renderer.Get();
    if (!renderer) return;
    if (engine::Material* material = renderer->GetMaterial()) {
        material->SetVector("_Center", engine::Vector4(_Center.x, _Center.y, _Center.z, 0.0f));
        material->SetFloat("_Radius", _Radius);
        material->SetFloat("_Thickness", _Thickness);
    }
    // The scale is the diameter: radius 5 gives 10 by 10, which fits a mesh one unit wide.
    renderer->GetTransform()->SetLocalScale(engine::Vector3(2.0f * _Radius, 1.0f, 2.0f * _Radius));
}

OUTPOST_REGISTER_COMPONENT(FogClearZone)
