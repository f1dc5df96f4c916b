#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "engine/rendering/MeshRenderer.h"

// A hole in the fog at a point (a mission's target, a ship's landing place): its own
// material gets the centre, radius and edge thickness, and its disc is scaled to match.
class FogClearZone : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> m_Renderer;

    void Init(engine::Vector3 _Center, float _Radius, float _Thickness);

    void Fields(engine::FieldVisitor& _Visitor) override { _Visitor.Field("m_Renderer", m_Renderer); }
};
