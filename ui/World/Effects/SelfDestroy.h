#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"

// Destroys its object on the first frame more than m_Delay seconds (game time) after its
// creation.
class SelfDestroy : public engine::Behaviour {
public:
    float m_Delay = 1.0f;
    float m_Time = 0.0f;

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
