/*
 * Turns the arrow about the vertical axis towards the target, measured from this object's
 * position.
 */
#include "gameplay/player/TutoArrow.h"

#include "engine/Quaternion.h"
#include "engine/TypeRegistration.h"

void TutoArrow::Update() {
    engine::Transform* target = m_Target.Get();
    engine::Transform* arrow = m_ArrowTr.Get();
    if (!target || !arrow) return;
    engine::Vector3 dir = target->Position() - GetTransform()->Position();
    dir.y = 0.0f;
    // Directly above or below the target the flattened direction has no heading, so the arrow
    // keeps its rotation.
    if (dir.SqrMagnitude() > 1e-10f) arrow->SetRotation(engine::Quaternion::LookRotation(dir, engine::Vector3::Up()));
}

OUTPOST_REGISTER_COMPONENT(TutoArrow)
