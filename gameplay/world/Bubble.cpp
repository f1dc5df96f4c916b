/*
 * Moves the height threshold of a hole's material up and down with game time and passes on its
 * radius.
 */
#include "gameplay/world/Bubble.h"

#include <cmath>

#include "engine/Material.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"

void Bubble::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_HoleRenderer", m_HoleRenderer);
    _Visitor.Field("m_YRange", m_YRange);
    _Visitor.Field("m_YSpeed", m_YSpeed);
    _Visitor.Field("m_Radius", m_Radius);
}

void Bubble::Update() {
    engine::MeshRenderer* renderer = m_HoleRenderer.Get();
    engine::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (!material) return;
    // Brings the sine from -1..1 to 0..1: at sine 0 the swing is 0.5, so a range of 2 to 6 gives
    // 4.
    float swing = engine::Mathf::Clamp01((std::sin(engine::Time::GameTime() * m_YSpeed) + 1.0f) * 0.5f);
    material->SetFloat("_YThreshold", m_YRange.x + (m_YRange.y - m_YRange.x) * swing);
    material->SetFloat("_Radius", m_Radius);
}

OUTPOST_REGISTER_COMPONENT(Bubble)
