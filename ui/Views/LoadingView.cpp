/*
 * Puts the progress it is given on the bar's fill, limited to the valid range; without a bar
 * nothing happens.
 */
#include "ui/Views/LoadingView.h"

#include "engine/Mathf.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(LoadingView)

void LoadingView::SetProgression(float _Progression) {
    if (m_LoadingBar) m_LoadingBar->SetFillAmount(engine::Mathf::Clamp01(_Progression));
}

void LoadingView::Fields(engine::FieldVisitor& _Visitor) {
    View::Fields(_Visitor);
    _Visitor.Field("m_LoadingBar", m_LoadingBar);
}
