#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/rendering/MeshRenderer.h"

// A bubble hole in the ground: each frame its material gets a height threshold that swings
// between the two ends of m_YRange, and its radius.
class Bubble : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> m_HoleRenderer;
    engine::Vector2 m_YRange{0.0f, 1.0f};
    float m_YSpeed = 1.0f;
    float m_Radius = 1.0f;

    void SetRadius(float _Radius) { m_Radius = _Radius; }
    void Update() override;

    void Fields(engine::FieldVisitor& _Visitor) override;
};
