/*
 * A routine started on enable wakes at each end of frame and turns any number of marks into one
 * manual render.
 */
#include "gameplay/world/CircleCamera.h"

#include "engine/TypeRegistration.h"

void CircleCamera::Fields(engine::FieldVisitor& _Visitor) { _Visitor.Field("m_Camera", m_Camera); }

void CircleCamera::Awake() {
    if (engine::Camera* camera = m_Camera.Get()) camera->SetEnabled(false);
}

void CircleCamera::OnEnable() { StartRoutine(RenderWhenMarked()); }

engine::Routine CircleCamera::RenderWhenMarked() {
    while (true) {
        co_await engine::WaitForEndOfFrame();
        if (!m_IsDirty) continue;
        // Cleared before Render, so a mark made during rendering holds for the next frame.
        m_IsDirty = false;
        if (engine::Camera* camera = m_Camera.Get()) camera->Render();
    }
}

OUTPOST_REGISTER_COMPONENT(CircleCamera)
