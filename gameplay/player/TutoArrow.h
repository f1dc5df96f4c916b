#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

// An arrow on the ground that turns towards its target every frame.
class TutoArrow : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> m_ArrowTr;
    engine::Ref<engine::Transform> m_Target;

    void SetTarget(engine::Transform* _Target) { m_Target = _Target; }

    void Update() override;
    void Fields(engine::FieldVisitor& _Visitor) override { _Visitor.Field("m_ArrowTr", m_ArrowTr); }
};
